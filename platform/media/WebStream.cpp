/*
 * Records whether a URI is an http or https address, starts a range probe on its own thread for
 * one, and bounds the waits of such streams.
 */
#include "platform/media/WebStream.h"

#include "platform/net/RangeProbe.h"

#include <algorithm>

namespace zm {

namespace {

constexpr int kWebWaitMs = 900;
constexpr int kRangeProbeMs = 800;

bool isWebAddress(const QString& uri)
{
    return uri.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) || uri.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

}  // namespace

void WebStream::open(const QString& uri)
{
    web_ = isWebAddress(uri);
    rangesServed_ = false;
    // A probe whose future is still pending is waited for when it is replaced here, as futures
    // from std::async do.
    if (web_) ranges_ = std::async(std::launch::async, [uri] { return net::RangeProbe::servesRanges(uri, kRangeProbeMs); });
}

void WebStream::awaitProbe()
{
    if (ranges_.valid()) rangesServed_ = ranges_.get();
}

int WebStream::waitBound(int ms) const
{
    return web_ ? std::min(ms, kWebWaitMs) : ms;
}

}  // namespace zm
