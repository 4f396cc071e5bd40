// Local videos are played only from regular files, by every name form of a local file, and the
// file played is the one looked at: the check and the open are one, so a path swapped for a FIFO
// in between is never read, and no open waits for a FIFO's writer.

#include "tests/platform/media/MediaTestSupport.h"

#include "platform/automation/ErrorInfo.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zm::test {
namespace {

using mediagen::ClipSpec;
using mediagen::Container;
using Clock = std::chrono::steady_clock;

// The name forms of one local path.
std::vector<QString> nameForms(const QString& path)
{
    const QString encoded = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).mid(7);  // the path, %-encoded
    return {path, QStringLiteral("file://") + encoded, QStringLiteral("file://localhost") + encoded,
            QStringLiteral("FILE://LOCALHOST") + encoded, QStringLiteral("file:") + encoded};
}

// Rescues a reader blocked in the open of a FIFO (a writer comes) once an open has lasted far
// beyond any bound, so a test that would hang fails instead.
class FifoRescue {
public:
    explicit FifoRescue(QByteArray fifo) : fifo_(std::move(fifo)), thread_([this] { watch(); }) {}
    ~FifoRescue()
    {
        done_ = true;
        thread_.join();
    }
    void opening(bool on) { since_ = on ? Clock::now().time_since_epoch().count() : 0; }
    bool rescued() const { return rescued_; }

private:
    void watch()
    {
        while (!done_) {
            const auto since = since_.load();
            if (since != 0 && Clock::now().time_since_epoch().count() - since > std::chrono::nanoseconds(std::chrono::seconds(5)).count()) {
                const int fd = ::open(fifo_.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    rescued_ = true;
                    ::close(fd);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    QByteArray fifo_;
    std::atomic<bool> done_{false};
    std::atomic<bool> rescued_{false};
    std::atomic<Clock::rep> since_{0};
    std::thread thread_;
};

QString clip()
{
    ClipSpec clipSpec;
    clipSpec.container = Container::AviMjpeg;
    clipSpec.frames = 10;
    return clipPath(clipSpec);
}

TEST(LocalFile, EveryNameFormOfAFifoOrDeviceIsRefusedAtOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("a fifo.avi"));
    ASSERT_EQ(0, ::mkfifo(QFile::encodeName(fifo).constData(), 0600));
    FifoRescue rescue(QFile::encodeName(fifo));
    for (const QString& target : {fifo, QStringLiteral("/dev/zero"), dir.path()}) {
        for (const QString& name : nameForms(target)) {
            SCOPED_TRACE(name.toStdString());
            rescue.opening(true);
            OpenGraph g(name);
            rescue.opening(false);
            EXPECT_EQ(VFW_E_UNKNOWN_FILE_TYPE, g.result());
            EXPECT_FALSE(takeErrorInfo(g.result()).description.isEmpty());
            std::int32_t code = 0;
            LONG_PTR p1 = 0, p2 = 0;
            EXPECT_EQ(S_OK, g.as<IMediaEvent>()->GetEvent(&code, &p1, &p2, 0));
            EXPECT_EQ(EC_ERRORABORT, code);
        }
    }
    EXPECT_FALSE(rescue.rescued()) << "an open waited for a writer";
    // The same forms of a regular file play it.
    const QString avi = clip();
    for (const QString& name : nameForms(avi)) {
        OpenGraph g(name);
        EXPECT_EQ(S_OK, g.result()) << name.toStdString();
        EXPECT_TRUE(g.waitPresented());
        EXPECT_EQ(0, g.shownNumber()) << name.toStdString();
    }
}

// The path flips between the clip and a FIFO every 0.2 ms while it is opened again and again:
// each open plays the clip or refuses the FIFO, at once.
TEST(LocalFile, APathSwappedForAFifoWhileOpeningIsNeverRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray regular = QFile::encodeName(dir.filePath(QStringLiteral("regular.avi")));
    const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("fifo.avi")));
    const QByteArray flipped = QFile::encodeName(dir.filePath(QStringLiteral("flipped.avi")));
    const QByteArray staged = QFile::encodeName(dir.filePath(QStringLiteral("staged")));
    ASSERT_TRUE(QFile::copy(clip(), QFile::decodeName(regular)));
    ASSERT_EQ(0, ::mkfifo(fifo.constData(), 0600));
    ASSERT_EQ(0, ::link(regular.constData(), flipped.constData()));
    std::atomic<bool> stop{false};
    std::atomic<int> flips{0};
    // Each flip renames a fresh link over the path, so the path always names one or the other.
    std::thread flipper([&] {
        for (bool toFifo = true; !stop; toFifo = !toFifo) {
            ::unlink(staged.constData());
            if (::link(toFifo ? fifo.constData() : regular.constData(), staged.constData()) == 0 &&
                ::rename(staged.constData(), flipped.constData()) == 0)
                ++flips;
            for (const auto next = Clock::now() + std::chrono::microseconds(200); Clock::now() < next;) std::this_thread::yield();
        }
    });
    FifoRescue rescue(fifo);
    int played = 0, refused = 0;
    const QString name = QStringLiteral("file://localhost") + QUrl::fromLocalFile(QFile::decodeName(flipped)).path(QUrl::FullyEncoded);
    for (int i = 0; i < 300; ++i) {
        rescue.opening(true);
        const auto start = Clock::now();
        OpenGraph g(i % 2 ? name : QFile::decodeName(flipped));
        const auto took = Clock::now() - start;
        rescue.opening(false);
        EXPECT_LT(took, std::chrono::milliseconds(1500)) << "open " << i;
        if (g.result() == VFW_E_UNKNOWN_FILE_TYPE) {
            ++refused;
            continue;
        }
        ASSERT_EQ(S_OK, g.result()) << "open " << i << ": " << std::hex << g.result();
        ++played;
        EXPECT_TRUE(g.waitPresented());
        EXPECT_EQ(0, g.shownNumber()) << "open " << i;
    }
    stop = true;
    flipper.join();
    EXPECT_FALSE(rescue.rescued()) << "an open waited for a writer";
    EXPECT_GT(played, 0);
    EXPECT_GT(refused, 0);
    std::cout << played << " opens played the clip, " << refused << " refused the FIFO\n";
}

}  // namespace
}  // namespace zm::test
