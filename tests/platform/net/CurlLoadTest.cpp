// A process that links the transfer layer loads libcurl only for its first transfer (its own test
// program, so that no earlier transfer has loaded it).

#include "platform/net/Transfer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace zm::net;

namespace {

bool curlLoaded() { return ::dlopen("libcurl.so.4", RTLD_LAZY | RTLD_NOLOAD) != nullptr; }

}  // namespace

TEST(CurlLoad, LibcurlIsLoadedByTheFirstTransfer)
{
    EXPECT_FALSE(curlLoaded());
    QTemporaryDir dir;
    TransferSettings settings;
    settings.timeoutMs = 30000;
    // Nothing listens on port 1 of the loopback: refused at once, after libcurl was loaded.
    const TransferResult r = Transfer::fetchToFile(QStringLiteral("http://127.0.0.1:1/none"), dir.filePath(QStringLiteral("none")), settings);
    EXPECT_EQ(r.status, TransferStatus::Failed);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(curlLoaded());
}
