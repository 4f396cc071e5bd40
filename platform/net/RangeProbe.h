#pragma once
// Whether a web server serves byte ranges, found by asking it for one. The "Accept-Ranges"
// header tells nothing for sure: it is optional, and some servers send it and then answer a
// range with the whole resource, with another range, or not at all.

#include <QString>

namespace zm::net {

class RangeProbe {
public:
    // Asks for the resource from its second byte on: true only for a 206 answer whose
    // Content-Range starts at that byte. Nothing more than the answer's head is read; a server
    // that has not answered within timeoutMs serves no ranges.
    static bool servesRanges(const QString& url, int timeoutMs);
    // Whether a Content-Range value ("bytes 1-99/100") answers a range asked from `first` on.
    static bool answersFrom(const QByteArray& contentRange, qint64 first);
};

}  // namespace zm::net
