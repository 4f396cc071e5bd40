#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests, in a thread of its own so that a transfer
// that blocks the test's thread is still answered. Each path gets a scripted reply: a status,
// a body (bytes or a file), a redirect, a delay before the answer. A request for a range of a
// whole reply gets that part (206), as from a web server, unless the reply says otherwise.

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

#include <memory>

class QThread;

namespace zmtest {

class LoopbackHttpServer {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        QString file;          // served instead of body when set
        QByteArray location;   // for a redirect
        int delayMs = 0;       // before the status line is sent
        bool byteRanges = true; // false: ranges are ignored and never offered, as by simple servers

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
        static Reply fromFile(const QString& path, bool byteRanges = true)
        {
            Reply r;
            r.file = path;
            r.byteRanges = byteRanges;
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
