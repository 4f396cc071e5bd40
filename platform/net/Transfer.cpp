/*
 * Runs one libcurl easy transfer into a QSaveFile. fetchToFile checks the scheme, gets the
 * library, opens the save file and sets protocols, redirects, TLS checks, time-outs and size
 * limits before performing. writeBody passes each chunk through a Sink that counts bytes against
 * the cap and records why it stopped. statusOf then folds the curl code, the Sink flags and the
 * response code into one TransferStatus. Only Ok commits the save file; any other outcome cancels
 * it.
 */
#include "platform/net/Transfer.h"

#include "platform/net/CurlLibrary.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

#include <memory>

namespace zm::net {

namespace {

// Shared by fetchToFile and writeBody through CURLOPT_WRITEDATA. Its flags tell statusOf which
// cause made writeBody return 0.
struct Sink {
    QSaveFile* file = nullptr;
    std::int64_t cap = 0;
    std::int64_t written = 0;
    bool overCap = false;
    bool writeFailed = false;
};

size_t writeBody(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const auto n = static_cast<std::int64_t>(size * count);
    // The cap is checked before writing, so a chunk that would pass it is not stored at all.
    // Example: with cap 100 and 90 already written, a 20-byte chunk stops the transfer.
    if (sink->written + n > sink->cap) {
        sink->overCap = true;
        return 0;  // aborts the transfer
    }
    if (sink->file->write(data, n) != n) {
        sink->writeFailed = true;
        return 0;
    }
    sink->written += n;
    return size_t(n);
}

using CurlHandle = std::unique_ptr<CURL, void (*)(CURL*)>;

TransferStatus statusOf(CURLcode code, const Sink& sink, long response)
{
    // The Sink's own stops come first, since curl reports them only as a write error.
    if (sink.overCap || code == CURLE_FILESIZE_EXCEEDED) return TransferStatus::TooLarge;
    if (sink.writeFailed) return TransferStatus::WriteFailed;
    if (code == CURLE_OPERATION_TIMEDOUT) return TransferStatus::TimedOut;
    if (response >= 400 || code == CURLE_HTTP_RETURNED_ERROR) return TransferStatus::HttpError;
    return code == CURLE_OK ? TransferStatus::Ok : TransferStatus::Failed;
}

}  // namespace

TransferSettings TransferSettings::fromStore()
{
    TransferSettings s;
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zelmarin"), QStringLiteral("zmNet"));
    // Values are stored as whole seconds and megabytes. Zero, negative or unreadable ones (toInt
    // gives 0) keep the defaults. Example: MaxMegabytes 5 gives 5 << 20 = 5242880 bytes.
    const int seconds = store.value(QStringLiteral("TimeoutSeconds"), s.timeoutMs / 1000).toInt();
    const qint64 megabytes = store.value(QStringLiteral("MaxMegabytes"), qint64(s.maxBytes >> 20)).toLongLong();
    if (seconds > 0) s.timeoutMs = seconds * 1000;
    if (megabytes > 0) s.maxBytes = megabytes << 20;
    return s;
}

bool Transfer::isTransferable(const QString& url)
{
    const QString lower = url.left(8).toLower();
    return lower.startsWith(QLatin1String("http://")) || lower.startsWith(QLatin1String("https://")) || lower.startsWith(QLatin1String("ftp://"));
}

TransferResult Transfer::fetchToFile(const QString& url, const QString& targetPath, const TransferSettings& settings)
{
    TransferResult result;
    if (!isTransferable(url)) {
        result.error = QStringLiteral("Not a transferable address");
        return result;
    }
    const CurlLibrary* lib = CurlLibrary::get(&result.error);
    if (!lib) return result;
    CurlHandle curl(lib->easyInit(), lib->easyCleanup);
    if (!curl) {
        result.error = QStringLiteral("Transfer could not start");
        return result;
    }
    QSaveFile file(targetPath);
    if (!file.open(QIODevice::WriteOnly)) {
        result.status = TransferStatus::WriteFailed;
        result.error = file.errorString();
        return result;
    }
    Sink sink{&file, settings.maxBytes};
    const QByteArray address = url.toUtf8();
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* h = curl.get();
    lib->easySetopt(h, CURLOPT_URL, address.constData());
    lib->easySetopt(h, CURLOPT_PROTOCOLS_STR, "http,https,ftp");
    lib->easySetopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https,ftp");
    lib->easySetopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    lib->easySetopt(h, CURLOPT_MAXREDIRS, long(settings.maxRedirects));
    lib->easySetopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    lib->easySetopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    lib->easySetopt(h, CURLOPT_TIMEOUT_MS, long(settings.timeoutMs));
    lib->easySetopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(settings.timeoutMs));
    // curl can refuse an announced size before any body arrives; writeBody applies the same cap to
    // the bytes that actually arrive.
    lib->easySetopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(settings.maxBytes));
    lib->easySetopt(h, CURLOPT_FAILONERROR, 1L);
    lib->easySetopt(h, CURLOPT_NOSIGNAL, 1L);
    lib->easySetopt(h, CURLOPT_WRITEFUNCTION, &writeBody);
    lib->easySetopt(h, CURLOPT_WRITEDATA, &sink);
    lib->easySetopt(h, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode code = lib->easyPerform(h);
    lib->easyGetinfo(h, CURLINFO_RESPONSE_CODE, &result.responseCode);
    result.bytes = sink.written;
    result.status = statusOf(code, sink, result.responseCode);
    if (!result.ok()) {
        // curl's error buffer is used when it was filled; otherwise the generic text for the code.
        result.error = QString::fromUtf8(errorText[0] ? errorText : lib->easyStrerror(code));
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        result.status = TransferStatus::WriteFailed;
        result.error = file.errorString();
        return result;
    }
    result.localPath = QFileInfo(targetPath).absoluteFilePath();
    return result;
}

}  // namespace zm::net
