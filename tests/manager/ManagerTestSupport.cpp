/*
 * Builds the fixture that every manager test runs in. SetUp generates the clip, copies it into the
 * temporary folder as clip.avi, shows a 320 x 240 host window, registers its handle and creates
 * the manager through the class registry, with a sink that records each event into events_. Tests
 * then call openCued, which sets the owner, writes and opens a content file naming clip.avi, waits
 * for a frame, seeks back to the start and clears the recorded events. The input helpers send real
 * QTest events to the host window and run the pump after each one. TearDown disconnects the sink
 * before it releases the manager.
 */
#include "tests/manager/ManagerTestSupport.h"

#include "platform/automation/ClassRegistry.h"
#include "platform/system/Pump.h"
#include "platform/ui/WindowHandles.h"
#include "tools/mediagen/ClipGenerator.h"
#include "tests/support/TestNeeds.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QFile>

using namespace zm;

namespace zmtest {

namespace {

// Asks the clip generator for a 160 x 120 motion JPEG AVI with this many frames; on failure the
// path is empty and the generator's error text goes to the warning log.
QString clipOf(int frames)
{
    mediagen::ClipSpec clipSpec;
    clipSpec.container = mediagen::Container::AviMjpeg;
    clipSpec.frames = frames;
    clipSpec.width = 160;
    clipSpec.height = 120;
    QString error;
    const QString path = mediagen::ClipGenerator::ensure(clipSpec, &error);
    if (path.isEmpty()) qWarning("clip: %s", qPrintable(error));
    return path;
}

}  // namespace

QString managerClip() { return clipOf(100); }
QString shortClip() { return clipOf(50); }

// Polls `done` every 10 ms through WaitLoop and returns whatever the loop reports for this
// deadline.
bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    WaitLoop loop;
    loop.setPollInterval(10);
    return loop.wait(timeoutMs, done);
}

void ManagerHost::SetUp()
{
    clip_ = managerClip();
    if (clip_.isEmpty()) ZM_MISSING() << "no test clip on this machine";
    // contentWithObjects names the video as the bare "clip.avi", so a copy has to sit beside the
    // content files in the same folder.
    QFile::copy(clip_, dir_.filePath(QStringLiteral("clip.avi")));
    // Twice the clip's 160 x 120, so every point the tests press in the host is two video pixels
    // per pixel.
    host_.resize(320, 240);
    host_.show();
    // This handle is what setOwner later hands to put_VideoWndOwner.
    hostHandle_ = WindowHandles::registerWidget(&host_);
    if (!createManager()) ZM_MISSING() << "the manager library is not built";
}

void ManagerHost::TearDown()
{
    // Disconnecting first means no event the manager raises while it is released reaches a sink
    // whose fixture is being torn down.
    connection_.disconnect();
    man_.reset();
    Pump::run();
}

bool ManagerHost::createManager()
{
    man_ = ClassRegistry::create<manager::_ZelmarinMan>(QString::fromLatin1(manager::ProgID_ZelmarinMan));
    if (!man_) return false;
    manager::ZelmarinManEventHandlers none;
    // The record is stored before onEvent_ runs, so the callback sees it as events_.back() and may
    // read the earlier ones too.
    auto sink = EventSink::create([this](DispId id, Args& args) {
        events_.push_back({id, args});
        if (onEvent_) onEvent_(events_.back());
    });
    connection_ = EventConnection(man_.get(), manager::DIID___ZelmarinMan, sink.get());
    return connection_.connected();
}

void ManagerHost::setOwner()
{
    // put_VideoWndOwner takes a pointer, so the member is copied into a local first.
    std::int32_t h = hostHandle_;
    ASSERT_EQ(man_->put_VideoWndOwner(&h), S_OK);
}

QString ManagerHost::contentWithObjects(const std::vector<ObjectSpec>& objects, const QString& name)
{
    ContentSpec contentSpec;
    contentSpec.videoUrl = QStringLiteral("clip.avi");
    // With no objects the ContentSpec keeps its own default object list.
    if (!objects.empty()) contentSpec.objects = objects;
    const QString path = dir_.filePath(name);
    EXPECT_TRUE(writeContent(path, contentSpec));
    return path;
}

void ManagerHost::openContent(QString name) { ASSERT_EQ(man_->put_ZMFileName(&name), S_OK); }

void ManagerHost::openVideo(QString name) { ASSERT_EQ(man_->put_VideoFileName(&name), S_OK); }

bool ManagerHost::frameShown()
{
    // The default wait is 5 s; success means the registered host has a non-null frame.
    return waitFor([this] { return !WindowHandles::frameOf(hostHandle_).isNull(); });
}

std::vector<std::int16_t> ManagerHost::errors() const
{
    std::vector<std::int16_t> codes;
    // The first argument of each Error event is its code; the codes keep the order in which they
    // arrived.
    for (const auto& e : eventsOf(manager::ManEventId::Error)) codes.push_back(e.args.at(0).asInteger());
    return codes;
}

std::vector<RaisedEvent> ManagerHost::eventsOf(DispId id) const
{
    std::vector<RaisedEvent> out;
    for (const auto& e : events_)
        if (e.id == id) out.push_back(e);
    return out;
}

manager::ZmStatus ManagerHost::status()
{
    // The call's result is not checked, so zmNotReady is returned whenever get_Status leaves the
    // value untouched.
    manager::ZmStatus s = manager::zmNotReady;
    man_->get_Status(&s);
    return s;
}

}  // namespace zmtest

namespace zmtest {

void ManagerHost::openCued(const std::vector<ObjectSpec>& objects)
{
    setOwner();
    openContent(contentWithObjects(objects));
    // Fails the test at once if opening the content raised any error event.
    ASSERT_TRUE(errors().empty());
    ASSERT_TRUE(frameShown());
    cueStart();
    // The bottom right corner is past the video's last pixel (QPoint(0, 0) would mean the
    // window's centre to QTest).
    moveTo(QPoint(host_.width() - 1, host_.height() - 1));
    clearEvents();
}

void ManagerHost::cueStart()
{
    // The cache key of the frame on screen before the seek; a different key means a new frame was
    // painted.
    const qint64 before = WindowHandles::frameOf(hostHandle_).cacheKey();
    std::int32_t start = 0;
    man_->put_Position(&start);
    // The wait's result is ignored: a seek that paints nothing new only costs the 2 s time-out.
    waitFor([&] { return WindowHandles::frameOf(hostHandle_).cacheKey() != before; }, 2000);
    Pump::run();
}

QWidget* ManagerHost::videoBox() const
{
    // Returns the first descendant whose class name ends in "VideoBox", or nullptr when there is
    // none.
    for (QWidget* w : host_.findChildren<QWidget*>())
        if (QLatin1String(w->metaObject()->className()).endsWith(QLatin1String("VideoBox"))) return w;
    return nullptr;
}

QWidget* ManagerHost::subWindow() const
{
    // Returns nullptr until the manager has created a widget whose class name ends in
    // "SubWindowBox".
    for (QWidget* w : host_.findChildren<QWidget*>())
        if (QLatin1String(w->metaObject()->className()).endsWith(QLatin1String("SubWindowBox"))) return w;
    return nullptr;
}

void ManagerHost::moveTo(QPoint p)
{
    QTest::mouseMove(host_.windowHandle(), p);
    Pump::run();
}

void ManagerHost::press(QPoint p, Qt::MouseButton button)
{
    QTest::mousePress(host_.windowHandle(), button, Qt::NoModifier, p);
    Pump::run();
}

void ManagerHost::release(QPoint p, Qt::MouseButton button)
{
    QTest::mouseRelease(host_.windowHandle(), button, Qt::NoModifier, p);
    Pump::run();
}

void ManagerHost::click(QPoint p, Qt::MouseButton button)
{
    // Press and release land on the same point, and each one runs the pump, so the manager has
    // handled the press before the release arrives.
    press(p, button);
    release(p, button);
}

}  // namespace zmtest
