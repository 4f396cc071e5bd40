#pragma once
// What a stream from a web server changes: its waits are short, and it counts as seekable only
// when its server answered a range request as asked (asked while the stream prerolls).
//
// Threads: the user-interface thread only; the range probe runs on a thread of its own and is
// joined in awaitProbe(). No lock.

#include <QString>

#include <future>

namespace zm {

class WebStream {
public:
    // A new stream: for a web address the server is asked for a range.
    void open(const QString& uri);
    // The probe's answer (at the end of the preroll).
    void awaitProbe();
    bool isWeb() const { return web_; }
    bool seekable(bool sourceSeekable) const { return sourceSeekable && (!web_ || rangesServed_); }
    // A wait of up to `ms`, bounded for a web stream: a server that stalls must not hold the
    // user-interface thread.
    int waitBound(int ms) const;

private:
    bool web_ = false;
    bool rangesServed_ = false;
    std::future<bool> ranges_;
};

}  // namespace zm
