/*
 * Keeps one process-wide client pointer. current() returns it when set, otherwise a static stub
 * whose every request reports NoServer with kNoConversation and an empty description.
 */
#include "platform/system/DdeClient.h"

namespace zm {

namespace {

class NoServerDde : public DdeClient {
public:
    Result request(const QString&, const QString&, const QString&, int* error, QString* description) override
    {
        if (error) *error = kNoConversation;
        if (description) description->clear();
        return Result::NoServer;
    }
};

DdeClient* installed = nullptr;

}  // namespace

DdeClient& DdeClient::current()
{
    static NoServerDde none;
    return installed ? *installed : none;
}

void DdeClient::install(DdeClient* client) { installed = client; }

}  // namespace zm
