#include "platform/net/Transfer.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace zm::net {

namespace {

void initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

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

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

TransferStatus statusOf(CURLcode code, const Sink& sink, long response)
{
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
    initialiseCurl();
    CurlHandle curl(curl_easy_init(), &curl_easy_cleanup);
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
    curl_easy_setopt(h, CURLOPT_URL, address.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https,ftp");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https,ftp");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, long(settings.maxRedirects));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(settings.timeoutMs));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(settings.timeoutMs));
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(settings.maxBytes));
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &writeBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode code = curl_easy_perform(h);
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.responseCode);
    result.bytes = sink.written;
    result.status = statusOf(code, sink, result.responseCode);
    if (!result.ok()) {
        result.error = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code));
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
