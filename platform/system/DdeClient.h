#pragma once
// The DDE conversation the browser hand-off asks a running browser for. Linux has no DDE server:
// the process-wide client answers "no server" to every request unless a test installs a fake.

#include <QString>

namespace zm {

class DdeClient {
public:
    enum class Result { NoServer, Done, Failed };
    // The form toolkit's error for "no conversation open", which tells that no browser answered.
    static constexpr int kNoConversation = 293;

    virtual ~DdeClient() = default;
    // Requests `item` of `service`|`topic`; on Failed, `error` and `description` tell why.
    virtual Result request(const QString& service, const QString& topic, const QString& item, int* error, QString* description) = 0;

    // The installed client, else the one that finds no server.
    static DdeClient& current();
    static void install(DdeClient* client);  // not owned; nullptr restores the default
};

}  // namespace zm
