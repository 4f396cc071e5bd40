/*
 * Probes byte-range support with one libcurl request for the resource from byte kFirst on, over
 * HTTP or HTTPS with redirects followed. onHeader keeps the Content-Range of the final response in
 * an Answer, and onBody stops the transfer at the first body bytes. servesRanges then needs a 206
 * status and a Content-Range that answersFrom accepts for that same start.
 */
#include "platform/net/RangeProbe.h"

#include "platform/net/CurlLibrary.h"

#include <QByteArray>

#include <memory>

namespace zm::net {

namespace {

// The start byte asked for. Because it is above 0, a reply starting at byte 0 does not count as a
// match.
constexpr qint64 kFirst = 1;

struct Answer {
    QByteArray contentRange;  // of the last response (redirects come first)
};

size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto* answer = static_cast<Answer*>(user);
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    // Each status line begins a new response's head, so after redirects only the last response's
    // Content-Range is kept.
    if (line.startsWith("HTTP/")) answer->contentRange.clear();
    const qsizetype colon = line.indexOf(':');
    if (colon > 0 && line.left(colon).trimmed().compare("Content-Range", Qt::CaseInsensitive) == 0)
        answer->contentRange = line.mid(colon + 1).trimmed();
    return size * count;
}

// The head is all the probe needs: the first bytes of the body end the transfer.
size_t onBody(char*, size_t, size_t, void*) { return 0; }

}  // namespace

bool RangeProbe::answersFrom(const QByteArray& contentRange, qint64 first)
{
    // "bytes first-last/length", the length possibly "*".
    const QByteArray value = contentRange.trimmed();
    if (!value.toLower().startsWith("bytes ")) return false;
    const QByteArray range = value.mid(6).trimmed();
    const qsizetype dash = range.indexOf('-'), slash = range.indexOf('/');
    if (dash <= 0 || slash <= dash) return false;
    bool okFirst = false, okLast = false;
    const qint64 from = range.left(dash).toLongLong(&okFirst);
    const qint64 last = range.mid(dash + 1, slash - dash - 1).toLongLong(&okLast);
    return okFirst && okLast && from == first && last >= from;
}

bool RangeProbe::servesRanges(const QString& url, int timeoutMs)
{
    const CurlLibrary* lib = CurlLibrary::get(nullptr);
    if (!lib) return false;
    // The handle is freed through the library's own cleanup on every return path.
    const std::unique_ptr<CURL, void (*)(CURL*)> curl(lib->easyInit(), lib->easyCleanup);
    if (!curl) return false;
    CURL* h = curl.get();
    const QByteArray address = url.toUtf8();
    const QByteArray range = QByteArray::number(kFirst) + '-';
    Answer answer;
    lib->easySetopt(h, CURLOPT_URL, address.constData());
    lib->easySetopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    lib->easySetopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    lib->easySetopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    lib->easySetopt(h, CURLOPT_MAXREDIRS, 10L);
    lib->easySetopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    lib->easySetopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    lib->easySetopt(h, CURLOPT_TIMEOUT_MS, long(timeoutMs));
    lib->easySetopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(timeoutMs));
    lib->easySetopt(h, CURLOPT_NOSIGNAL, 1L);
    lib->easySetopt(h, CURLOPT_RANGE, range.constData());
    lib->easySetopt(h, CURLOPT_HEADERFUNCTION, &onHeader);
    lib->easySetopt(h, CURLOPT_HEADERDATA, &answer);
    lib->easySetopt(h, CURLOPT_WRITEFUNCTION, &onBody);
    const CURLcode code = lib->easyPerform(h);
    long status = 0;
    lib->easyGetinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // A body cut short by us, or an empty one, still had its head.
    const bool answered = code == CURLE_OK || code == CURLE_WRITE_ERROR;
    return answered && status == 206 && answersFrom(answer.contentRange, kFirst);
}

}  // namespace zm::net
