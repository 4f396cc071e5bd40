/*
 * Serves scripted HTTP replies to tests from a worker object moved to a private QThread. The
 * constructor blocks until the worker listens on a port the system picks on 127.0.0.1. Each
 * connection gathers bytes until the header block ends. The worker then asks the owner for that
 * path's reply, which counts the request, and writes a status, headers and a body that may be
 * delayed, trimmed to a range or cut short. Routes and counts are shared with the test's thread
 * under mutex_. The destructor deletes the worker on its own thread before stopping that thread.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <QFile>
#include <QHostAddress>
#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>

namespace zmtest {

// Lives on the server thread. All socket and timer work happens there.
class LoopbackHttpServer::Worker : public QObject {
public:
    explicit Worker(LoopbackHttpServer* owner) : owner_(owner) {}

    // Port 0 lets the system choose a free port. On failure this returns 0, which listening()
    // reports as false.
    quint16 listen()
    {
        server_ = new QTcpServer(this);
        if (!server_->listen(QHostAddress::LocalHost, 0)) return 0;
        // One signal can stand for several pending connections, so the loop drains them all.
        connect(server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_->nextPendingConnection()) serve(socket);
        });
        return server_->serverPort();
    }

private:
    void serve(QTcpSocket* socket)
    {
        // Holds the request text read so far. The lambda keeps a shared copy, and the value is
        // emptied once the request is answered, so later reads on the same socket are ignored.
        auto request = std::make_shared<std::optional<QByteArray>>(QByteArray());
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] {
            if (!*request) return;  // answered already
            QByteArray& text = **request;
            text.append(socket->readAll());
            // Only a complete header block is parsed. Any request body is never read.
            if (!text.contains("\r\n\r\n")) return;
            // The path is the second token of the request line, e.g. "GET /a.zmf HTTP/1.1" gives
            // "/a.zmf". A shorter line gives an empty path.
            const QList<QByteArray> line = text.left(text.indexOf("\r\n")).split(' ');
            const QString path = line.size() >= 2 ? QString::fromLatin1(line[1]) : QString();
            const std::optional<ByteRange> range = rangeOf(text);
            request->reset();
            // The request is counted here, before any delay, so requests() sees it even while the
            // answer is pending.
            const Reply reply = owner_->replyFor(path);
            // The timer's context is the socket, so an answer whose socket is gone before the
            // delay ends is never sent.
            if (reply.delayMs > 0)
                QTimer::singleShot(reply.delayMs, socket, [socket, reply, range] { answer(socket, reply, range); });
            else
                answer(socket, reply, range);
        });
    }

    // A request's "Range: bytes=first-[last]", as media sources send it to seek.
    struct ByteRange {
        qint64 first = 0;
        qint64 last = -1;  // -1: to the end
    };
    // Takes the first "Range:" header, matched in any case. The 13 skipped characters are "range:
    // bytes=". "bytes=100-" gives 100 to the end, and "bytes=100-199" gives 100 to 199. A suffix
    // form like "bytes=-500" or a list like "0-1,5-6" fails to parse and counts as no range.
    static std::optional<ByteRange> rangeOf(const QByteArray& request)
    {
        for (const QByteArray& header : request.split('\n')) {
            const QByteArray h = header.trimmed();
            if (!h.toLower().startsWith("range: bytes=")) continue;
            const QList<QByteArray> ends = h.mid(13).split('-');
            bool ok = false;
            ByteRange r;
            r.first = ends.value(0).toLongLong(&ok);
            if (!ok) return std::nullopt;
            if (ends.size() > 1 && !ends[1].isEmpty()) r.last = ends[1].toLongLong(&ok);
            return ok ? std::optional<ByteRange>(r) : std::nullopt;
        }
        return std::nullopt;
    }

    static void answer(QTcpSocket* socket, const Reply& reply, const std::optional<ByteRange>& range)
    {
        QByteArray body = reply.body;
        // The file is read at answer time. If it cannot be opened, the reply's own body is sent.
        if (!reply.file.isEmpty()) {
            QFile f(reply.file);
            if (f.open(QIODevice::ReadOnly)) body = f.readAll();
        }
        const qint64 size = body.size();
        int status = reply.status;
        qint64 first = 0;  // the offset in the whole body of what is sent
        QByteArray contentRange;
        // Ranges apply only to replies scripted as 200. Redirects and errors ignore a Range
        // header.
        const bool whole = status == 200;
        if (whole && range) {
            switch (reply.ranges) {
            case Ranges::Served:
            case Ranges::ServedQuietly:
                if (range->first >= size) {
                    status = 416;
                    body.clear();
                    contentRange = "Content-Range: bytes */" + QByteArray::number(size) + "\r\n";
                    break;
                }
                {
                    // Clamps the end. For a size of 1000, "bytes=500-" or "500-5000" gives "bytes
                    // 500-999/1000", 500 bytes and status 206.
                    const qint64 last = range->last < 0 || range->last >= size ? size - 1 : range->last;
                    contentRange = "Content-Range: bytes " + QByteArray::number(range->first) + '-' + QByteArray::number(last) + '/'
                                   + QByteArray::number(size) + "\r\n";
                    body = body.mid(range->first, last - range->first + 1);
                    first = range->first;
                    status = 206;
                }
                break;
            case Ranges::WrongRange:
                // Sends the whole body labelled as "0-(size-1)", whatever range was asked.
                contentRange = "Content-Range: bytes 0-" + QByteArray::number(size - 1) + '/' + QByteArray::number(size) + "\r\n";
                status = 206;
                break;
            // Unlike the Served case, this 416 carries no Content-Range.
            case Ranges::Unsatisfiable:
                status = 416;
                body.clear();
                break;
            case Ranges::Unanswered: return;  // the socket stays open, unanswered, until the server ends
            case Ranges::None:
            case Ranges::Ignored: break;
            }
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + " Reply\r\n";
        if (!reply.location.isEmpty()) head += "Location: " + reply.location + "\r\n";
        head += contentRange;
        // ServedQuietly and None never advertise "Accept-Ranges". The header also goes only on
        // replies scripted as 200, even when the answer became 206 or 416.
        const bool offered = reply.ranges == Ranges::Served || reply.ranges == Ranges::Ignored || reply.ranges == Ranges::WrongRange
                             || reply.ranges == Ranges::Unsatisfiable || reply.ranges == Ranges::Unanswered;
        if (offered && whole) head += "Accept-Ranges: bytes\r\n";
        // Content-Length is the full length of the part before any cut, so a cut reply leaves the
        // client short of bytes it was promised.
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
        socket->write(head);
        // Cut short: the bytes from the cut on never come.
        if (reply.cutAt >= 0) body = body.left(std::max<qint64>(reply.cutAt - first, 0));
        // cutAt counts from the start of the whole body, so subtracting first maps it into the
        // part. With range 500-999, cutAt 700 keeps 200 bytes, and cutAt 300 keeps none.
        socket->write(body);
        socket->disconnectFromHost();
    }

    LoopbackHttpServer* owner_;
    QTcpServer* server_ = nullptr;
};

// The blocking queued call waits for listen() to run on the worker's thread, so port_ is set
// before the constructor returns.
LoopbackHttpServer::LoopbackHttpServer() : thread_(std::make_unique<QThread>())
{
    worker_ = new Worker(this);
    worker_->moveToThread(thread_.get());
    thread_->start();
    QMetaObject::invokeMethod(worker_, [this] { port_ = worker_->listen(); }, Qt::BlockingQueuedConnection);
}

// The worker and its server and sockets, which are its children, are deleted on their own thread.
// Open connections, including unanswered ones, close with them.
LoopbackHttpServer::~LoopbackHttpServer()
{
    QMetaObject::invokeMethod(worker_, [this] { delete worker_; }, Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
}

// A path routed twice keeps only the later reply. Routes may change while the server runs.
void LoopbackHttpServer::route(const QString& path, Reply reply)
{
    QMutexLocker lock(&mutex_);
    routes_.insert(path, std::move(reply));
}

QString LoopbackHttpServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
}

// Counts requests whose headers arrived, unrouted 404s included. A path never asked for gives 0.
int LoopbackHttpServer::requests(const QString& path) const
{
    QMutexLocker lock(&mutex_);
    return counts_.value(path);
}

// Returns a copy, so the lock is released before the worker builds the answer. An unrouted path
// gets 404 "not found", whose status makes any Range header ignored.
LoopbackHttpServer::Reply LoopbackHttpServer::replyFor(const QString& path)
{
    QMutexLocker lock(&mutex_);
    counts_[path] += 1;
    const auto it = routes_.constFind(path);
    if (it != routes_.constEnd()) return *it;
    Reply missing;
    missing.status = 404;
    missing.body = "not found";
    return missing;
}

}  // namespace zmtest
