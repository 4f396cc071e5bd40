// Only regular files are opened as videos and pictures: a FIFO (which would hold the open until
// a writer came) or a device named by a content file's video, a linked video or a linked picture
// fails at once with the open's error.

#include "tests/manager/ManagerTestSupport.h"

#include <QFile>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zm;
using namespace zm::manager;
using namespace zmtest;

namespace {

// A FIFO (made here, removed at the end) that a reader blocked in its open cannot hold for ever:
// after a generous grace period a writer comes and goes, so a test that would hang fails
// instead, and says so.
class GuardedFifo {
public:
    explicit GuardedFifo(const QString& path) : path_(QFile::encodeName(path))
    {
        made_ = ::mkfifo(path_.constData(), 0600) == 0;
        if (made_) watchdog_ = std::thread([this] { watch(); });
    }
    ~GuardedFifo()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        if (watchdog_.joinable()) watchdog_.join();
        ::unlink(path_.constData());
    }
    GuardedFifo(const GuardedFifo&) = delete;
    GuardedFifo& operator=(const GuardedFifo&) = delete;

    bool made() const { return made_; }
    // A reader had to be let go by a writer.
    bool released() const { return released_; }

private:
    void watch()
    {
        std::unique_lock lock(mutex_);
        if (changed_.wait_for(lock, std::chrono::seconds(20), [this] { return done_; })) return;
        while (!done_) {
            // Succeeds only while a reader has the FIFO open (or waits in its open).
            const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                released_ = true;
                ::close(fd);
            }
            changed_.wait_for(lock, std::chrono::milliseconds(100), [this] { return done_; });
        }
    }

    QByteArray path_;
    bool made_ = false;
    std::atomic<bool> released_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    std::thread watchdog_;
};

enum class Open { ContentVideo, PlainVideo, SourceName, LinkedVideo, LinkedSound, LinkedPicture };

class SpecialFileTest : public ManagerHost {};

// The name forms of one local path.
std::vector<QString> nameForms(const QString& path)
{
    const QString encoded = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).mid(7);  // the path, %-encoded
    return {path, QStringLiteral("file://") + encoded, QStringLiteral("file://localhost") + encoded, QStringLiteral("file:") + encoded};
}

}  // namespace

TEST_F(SpecialFileTest, OnlyRegularFilesAreOpenedAsVideosAndPictures)
{
    const QString fifo = dir_.filePath(QStringLiteral("fifo"));
    struct Case {
        QString name;
        Open open;
        QString target;  // fifo: a FIFO made for the case
        std::int16_t error;
    };
    std::vector<Case> cases = {
        {"content video, FIFO", Open::ContentVideo, fifo, ManError::NoVideoSource},
        {"content video, device", Open::ContentVideo, QStringLiteral("/dev/zero"), ManError::NoVideoSource},
        {"linked video, device", Open::LinkedVideo, QStringLiteral("/dev/zero"), ManError::LinkedVideo},
        {"linked picture, device", Open::LinkedPicture, QStringLiteral("/dev/zero"), ManError::LinkedPicture},
        {"linked picture, folder", Open::LinkedPicture, dir_.path(), ManError::LinkedPicture},
    };
    // Every name form of a FIFO, for every open that takes a name as it stands.
    const struct {
        const char* what;
        Open open;
        std::int16_t error;
    } opens[] = {
        {"plain video", Open::PlainVideo, ManError::GraphCreate},   {"video source name", Open::SourceName, ManError::NoVideoSource},
        {"linked video", Open::LinkedVideo, ManError::LinkedVideo}, {"linked sound", Open::LinkedSound, ManError::LinkedAudio},
        {"linked picture", Open::LinkedPicture, ManError::LinkedPicture},
    };
    for (const auto& o : opens)
        for (const QString& name : nameForms(fifo))
            cases.push_back({QStringLiteral("%1, FIFO as %2").arg(QLatin1String(o.what), name), o.open, name, o.error});
    setOwner();
    const QString content = contentWithObjects({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        std::optional<GuardedFifo> guard;
        if (c.target.contains(QLatin1String("fifo"))) {
            guard.emplace(fifo);
            ASSERT_TRUE(guard->made());
        }
        if (c.open == Open::ContentVideo) {
            ContentSpec written;
            written.videoUrl = c.target;
            const QString special = dir_.filePath(QStringLiteral("special.zmf"));
            ASSERT_TRUE(writeContent(special, written));
            openContent(special);
            EXPECT_EQ(status(), zmNotReady);
        } else if (c.open == Open::PlainVideo) {
            openVideo(c.target);
            EXPECT_EQ(status(), zmNotReady);
        } else if (c.open == Open::SourceName) {
            QString name = c.target;
            ASSERT_EQ(S_OK, man_->put_VideoSourceName(name));
            openContent(content);
            EXPECT_EQ(status(), zmNotReady);
        } else {
            ObjectSpec o;
            o.name = QStringLiteral("link");
            o.box = QRect(20, 20, 40, 40);
            o.action = c.open == Open::LinkedVideo ? 3 : c.open == Open::LinkedSound ? 4 : 5;
            o.link = c.target;
            ASSERT_NO_FATAL_FAILURE(openCued({o}));
            click(QPoint(60, 60));
            EXPECT_FALSE(subWindow() && subWindow()->isVisible());
        }
        EXPECT_EQ(errors(), std::vector<std::int16_t>{c.error});
        if (guard) {
            EXPECT_FALSE(guard->released()) << "the open waited for a writer";
        }
        clearEvents();
    }
}
