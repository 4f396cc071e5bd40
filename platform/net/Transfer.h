#pragma once
// Whole-resource transfers over HTTP, HTTPS and FTP through libcurl's easy interface, run
// synchronously on the calling thread. Redirects are followed up to a limit, TLS peers are
// verified, a reply with status 400 or above is a failure, and every transfer has a time-out
// and a size cap. The bytes go to a file through a temporary name that is renamed only when
// the whole transfer succeeded, so a failure never leaves a partial or stale file behind.

#include <QString>

#include <cstdint>

namespace zm::net {

struct TransferSettings {
    int timeoutMs = 60000;
    std::int64_t maxBytes = std::int64_t(1) << 30;
    int maxRedirects = 10;

    // From the settings store (organisation "Zelmarin", application "zmNet": "TimeoutSeconds",
    // "MaxMegabytes"), with the defaults above.
    static TransferSettings fromStore();
};

enum class TransferStatus {
    Ok,
    Failed,       // connection, protocol or TLS failure
    TimedOut,
    TooLarge,     // over the size cap
    HttpError,    // status 400 or above
    BadName,      // no usable local name in the address
    WriteFailed,  // the bytes arrived but could not be stored
};

struct TransferResult {
    TransferStatus status = TransferStatus::Failed;
    long responseCode = 0;
    std::int64_t bytes = 0;
    QString localPath;  // set when status is Ok
    QString error;
    bool ok() const { return status == TransferStatus::Ok; }
};

class Transfer {
public:
    // Fetches `url` into `targetPath` (replaced as a whole only on success).
    static TransferResult fetchToFile(const QString& url, const QString& targetPath, const TransferSettings& settings);
    // Whether the address is one this layer transfers (http, https, ftp; any case).
    static bool isTransferable(const QString& url);
};

}  // namespace zm::net
