#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests, in a thread of its own so that a transfer
// that blocks the test's thread is still answered. Each path gets a scripted reply: a status,
// a body (bytes or a file), a redirect, a delay before the answer. A request for a range of a
// whole reply gets that part (206), as from a web server, unless the reply's range mode says
// otherwise (the ways servers get ranges wrong); a reply may also be cut short mid-stream.

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

#include <memory>

class QThread;

namespace zmtest {

class LoopbackHttpServer {
public:
    // How a whole reply answers a request for a range.
    enum class Ranges {
        Served,          // 206 with the part, "Accept-Ranges: bytes" offered
        ServedQuietly,   // 206 with the part, no "Accept-Ranges" (the header is optional)
        None,            // the whole resource (200), no header: a simple server
        Ignored,         // "Accept-Ranges: bytes" offered, and still the whole resource (200)
        WrongRange,      // 206 with the whole resource, as another range than asked
        Unsatisfiable,   // 416 to every range
        Unanswered,      // a range request gets no answer; the connection stays open
    };

    struct Reply {
        int status = 200;
        QByteArray body;
        QString file;          // served instead of body when set
        QByteArray location;   // for a redirect
        int delayMs = 0;       // before the status line is sent
        Ranges ranges = Ranges::Served;
        qint64 cutAt = -1;      // >= 0: no byte at or past this offset of the body is sent; the connection closes

        static Reply bytes(int status, QByteArray body, int delayMs = 0)
        {
            Reply r;
            r.status = status;
            r.body = std::move(body);
            r.delayMs = delayMs;
            return r;
        }
        static Reply redirect(const QString& to)
        {
            Reply r;
            r.status = 302;
            r.location = to.toUtf8();
            return r;
        }
        static Reply fromFile(const QString& path, Ranges ranges = Ranges::Served, qint64 cutAt = -1)
        {
            Reply r;
            r.file = path;
            r.ranges = ranges;
            r.cutAt = cutAt;
            return r;
        }
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool listening() const { return port_ != 0; }
    void route(const QString& path, Reply reply);
    // "http://127.0.0.1:<port>" followed by the path.
    QString url(const QString& path) const;
    int requests(const QString& path) const;

    // Used by the server thread.
    Reply replyFor(const QString& path);

private:
    std::unique_ptr<QThread> thread_;
    class Worker;
    Worker* worker_ = nullptr;
    quint16 port_ = 0;
    mutable QMutex mutex_;
    QHash<QString, Reply> routes_;
    QHash<QString, int> counts_;
};

}  // namespace zmtest
