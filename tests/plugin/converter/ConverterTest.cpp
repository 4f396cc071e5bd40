// The converter over the real viewing control and playback manager, offscreen: created by its
// ProgID and driven by dispatch identifiers as the plug-in drives it, with its notifications
// recorded by a subclassed plug-in window.

#include "interfaces/Zelmarin.h"
#include "interfaces/ZelmarinMan.h"
#include "interfaces/ZmNetsPI.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/system/CodePage.h"
#include "platform/system/PathModel.h"
#include "platform/system/Pump.h"
#include "platform/system/ScriptedPrompts.h"
#include "platform/ui/WindowHandles.h"
#include "platform/ui/WindowMessages.h"
#include "tests/control/ControlMedia.h"
#include "tests/support/TestNeeds.h"

#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <gtest/gtest.h>

using namespace zm;
using namespace zmtest;
namespace D = ZmTrojanDispId;

namespace {

// Size of the test clip. The hover test scales points given in video coordinates by these numbers.
constexpr int kWidth = 160, kHeight = 120;

// Polls every 10 ms until done returns true or the timeout passes. Returns whether done became
// true.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000)
{
    WaitLoop loop;
    loop.setPollInterval(10);
    return loop.wait(timeoutMs, done);
}

// A kWmUser message as a plug-in window heard it: the window handle, wParam as the code, and
// lParam as text converted from the code page.
struct Notification {
    int window;
    std::intptr_t code;
    QString text;
    bool operator==(const Notification&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Notification& n)
{
    return os << n.window << ':' << n.code << ":\"" << n.text.toStdString() << '"';
}

// A plug-in window: a shown widget whose procedure records every PluginNotification.
struct PluginWindow {
    // The widget is shown so mouse tests can reach it. The log must outlive this window, because
    // the procedure appends to it.
    explicit PluginWindow(std::vector<Notification>& log)
    {
        widget.resize(500, 400);
        widget.show();
        handle = WindowHandles::registerWidget(&widget);
        previous = WindowMessages::subclass(handle, [this, &log](int w, unsigned message, std::intptr_t wp, std::intptr_t lp) {
            // lParam is read as a zero-terminated byte string. Every message, recorded or not,
            // goes on to the previous procedure.
            if (message == kWmUser) log.push_back({w, wp, CodePage::toUnicode(QByteArray(reinterpret_cast<const char*>(lp)))});
            return previous(w, message, wp, lp);
        });
    }
    QWidget widget;
    int handle = 0;
    WindowProcedure previous;
};

class ConverterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skips the test when the manager class or a clip is not available, instead of failing.
        if (!ClassRegistry::find(QString::fromLatin1(manager::ProgID_ZelmarinMan))) ZM_MISSING() << "the manager library is not built";
        clip = controlClip(kWidth, kHeight, 100);
        if (clip.isEmpty()) ZM_MISSING() << "no test clip on this machine";
        // Clears the scripted prompts, so boxes() only lists messages shown during this test.
        prompts().clear();
        converter = ClassRegistry::create<IDispatch>(QString::fromLatin1(kZmTrojanProgId));
        ASSERT_TRUE(converter);
    }
    void TearDown() override
    {
        // The converter is released before the pump runs, so work the release leaves queued is
        // handled inside this test.
        converter.reset();
        Pump::run();
    }

    // Assumes the installed prompts object is a ScriptedPrompts.
    static ScriptedPrompts& prompts() { return *static_cast<ScriptedPrompts*>(Prompts::installedPrompts()); }

    HRESULT put(DispId id, const Variant& value) { return putProperty(converter.get(), id, value); }
    Variant get(DispId id)
    {
        Variant v;
        EXPECT_EQ(getProperty(converter.get(), id, v), S_OK) << id;
        return v;
    }
    // A content file over the clip in `folder` (made as needed); its path.
    QString content(const QString& folder, const QString& name, ContentSpec wanted = {})
    {
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString path = contentBeside(folder, clip, name, std::move(wanted));
        EXPECT_FALSE(path.isEmpty());
        return path;
    }
    // Puts FileName and waits until the plug-in window whose notifications go to `heard` is told
    // that the open completed.
    bool open(const QString& name) { return open(name, log); }
    bool open(const QString& name, const std::vector<Notification>& heard)
    {
        // Only notifications after this index count, so an OpenComplete left over from an earlier
        // open cannot end the wait. Returns false if the put fails or no OpenComplete arrives
        // within the timeout.
        const std::size_t before = heard.size();
        if (failed(put(D::FileName, Variant(name)))) return false;
        return waitFor([&] {
            for (std::size_t i = before; i < heard.size(); ++i)
                if (heard[i].code == PluginNotify::OpenComplete) return true;
            return false;
        });
    }
    // The control's window inside a plug-in window.
    static QWidget* controlIn(QWidget& window)
    {
        const auto children = window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        return children.isEmpty() ? nullptr : children.front();
    }
    QStringList boxes() const
    {
        QStringList out;
        for (const auto& b : prompts().shown()) out << b.text;
        return out;
    }

    QString clip;
    QTemporaryDir dir;
    // Declared before window, whose procedure refers to it. Members are destroyed in reverse
    // order, so the converter goes first, then the window, then the log.
    std::vector<Notification> log;
    PluginWindow window{log};
    ComPtr<IDispatch> converter;
};

TEST_F(ConverterTest, MembersReachTheControlByTheirIdentifiers)
{
    // Effects start off; every flag reads back what was put, by the plug-in's identifiers.
    EXPECT_FALSE(get(D::EnableEffects).asBoolean());
    const DispId flags[] = {D::AllowChangeEffect, D::AutoRewind, D::AutoStart, D::EnableEffects, D::LoopPlay, D::PauseOnClick,
                            D::ShowControls, D::ShowDescription, D::ShowEffectBar, D::ShowIndicator, D::ShowPosBar, D::ShowTracker};
    for (DispId id : flags) {
        const bool was = get(id).asBoolean();
        EXPECT_EQ(put(id, Variant(!was)), S_OK) << id;
        EXPECT_EQ(get(id).asBoolean(), !was) << id;
    }
    EXPECT_EQ(put(D::ControlWidth, Variant(std::int32_t(420))), S_OK);
    EXPECT_EQ(put(D::ControlHeight, Variant(std::int32_t(330))), S_OK);
    EXPECT_EQ(get(D::ControlWidth).asLong(), 420);
    EXPECT_EQ(get(D::ControlHeight).asLong(), 330);
    // Before any owner is put, WndOwner reads 0.
    EXPECT_EQ(get(D::WndOwner).asLong(), 0);
    // The video source follows the file-URL rule too; an empty one is ignored.
    const QString source = dir.filePath(QStringLiteral("my clip.avi"));
    // A file URL with an encoded space reads back as the local path.
    EXPECT_EQ(put(D::VideoSource, Variant(QString::fromLatin1(QUrl::fromLocalFile(source).toEncoded()))), S_OK);
    EXPECT_EQ(get(D::VideoSource).asString(), source);
    // An empty source leaves the earlier one in place.
    EXPECT_EQ(put(D::VideoSource, Variant(QString())), S_OK);
    EXPECT_EQ(get(D::VideoSource).asString(), source);
    Args none;
    EXPECT_EQ(invoke(converter.get(), D::Refresh, InvokeKind::Method, none, nullptr), S_OK);
    EXPECT_EQ(invoke(converter.get(), D::MediaClear, InvokeKind::Method, none, nullptr), S_OK);
    EXPECT_TRUE(log.empty());  // no window yet: nothing was sent anywhere
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
}

TEST_F(ConverterTest, FileUrlsOpenAsPathsAndAnEmptyNameKeepsTheContent)
{
    // Drive D and the share root are mapped into the temporary directory, so the file URLs below
    // resolve to real content files.
    PathModel::setDriveRoot(QLatin1Char('D'), dir.filePath(QStringLiteral("drive-d")));
    PathModel::setShareRoot(dir.filePath(QStringLiteral("shares")));
    content(dir.filePath(QStringLiteral("drive-d/clips")), QStringLiteral("x.zmf"));
    content(dir.filePath(QStringLiteral("shares/server/share")), QStringLiteral("a.zmf"));
    const QString spaced = content(dir.filePath(QStringLiteral("my clips")), QStringLiteral("a b.zmf"));
    ASSERT_EQ(put(D::WndOwner, Variant(std::int32_t(window.handle))), S_OK);

    const struct {
        QString url, name;
    } cases[] = {
        {QStringLiteral("file:///D|/clips/x.zmf"), QStringLiteral("D:\\clips\\x.zmf")},
        {QStringLiteral("file:////server/share/a.zmf"), QStringLiteral("\\\\server\\share\\a.zmf")},
        {QStringLiteral("file://\\\\server\\share\\a.zmf"), QStringLiteral("\\\\server\\share\\a.zmf")},
        {QString::fromLatin1(QUrl::fromLocalFile(spaced).toEncoded()), spaced},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(open(c.url)) << c.url.toStdString();
        EXPECT_EQ(get(D::FileName).asString(), c.name);
    }
    EXPECT_TRUE(spaced.contains(QStringLiteral("my clips/a b.zmf")));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();

    // An empty FileName keeps the open content and sends no notification.
    const std::size_t heard = log.size();
    EXPECT_EQ(put(D::FileName, Variant(QString())), S_OK);
    Pump::run();
    EXPECT_EQ(get(D::FileName).asString(), spaced);
    EXPECT_EQ(log.size(), heard);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
}

TEST_F(ConverterTest, WindowModeTakesOnlyTheThreeModes)
{
    ASSERT_EQ(put(D::WndOwner, Variant(std::int32_t(window.handle))), S_OK);
    ASSERT_TRUE(open(content(dir.path(), QStringLiteral("c.zmf"))));
    // The mode after open is 1. Putting 3 or -1 returns S_OK and leaves it at 1.
    EXPECT_EQ(get(D::WindowMode).asInteger(), 1);
    for (std::int16_t ignored : {std::int16_t(3), std::int16_t(-1)}) {
        EXPECT_EQ(put(D::WindowMode, Variant(ignored)), S_OK);
        EXPECT_EQ(get(D::WindowMode).asInteger(), 1) << ignored;
    }
    // The mode change lays the control out around the video and puts it back in the corner.
    QWidget* control = controlIn(window.widget);
    ASSERT_TRUE(control);
    // Moved off the corner, so the test can see mode 0 move it back to (0, 0).
    control->move(25, 35);
    EXPECT_EQ(put(D::WindowMode, Variant(std::int16_t(0))), S_OK);
    EXPECT_EQ(get(D::WindowMode).asInteger(), 0);
    EXPECT_EQ(control->pos(), QPoint(0, 0));
    // In mode 0 the control is at least 240 wide, and ControlWidth reports that width.
    EXPECT_GE(control->width(), 240);
    EXPECT_EQ(get(D::ControlWidth).asLong(), control->width());
}

TEST_F(ConverterTest, WndOwnerMovesTheControlIntoTheLastWindowNamed)
{
    std::vector<Notification> otherLog;
    PluginWindow other(otherLog);
    ASSERT_EQ(put(D::WndOwner, Variant(std::int32_t(window.handle))), S_OK);
    QPointer<QWidget> control = controlIn(window.widget);
    ASSERT_TRUE(control);
    EXPECT_TRUE(control->isVisible());

    ASSERT_EQ(put(D::WndOwner, Variant(std::int32_t(other.handle))), S_OK);
    EXPECT_EQ(get(D::WndOwner).asLong(), other.handle);
    EXPECT_EQ(control->parentWidget(), &other.widget);
    EXPECT_TRUE(control->isVisible());
    EXPECT_EQ(controlIn(window.widget), nullptr);

    // Notifications follow the window last named.
    ASSERT_TRUE(open(content(dir.path(), QStringLiteral("c.zmf")), otherLog));
    EXPECT_TRUE(log.empty());
    // Only the window named last hears OpenComplete, as code -3 with text "0".
    EXPECT_EQ(otherLog, std::vector<Notification>({{other.handle, -3, QStringLiteral("0")}}));

    // A handle that names no window is kept, but the control stays where it is.
    ASSERT_EQ(put(D::WndOwner, Variant(std::int32_t(0))), S_OK);
    EXPECT_EQ(get(D::WndOwner).asLong(), 0);
    EXPECT_EQ(control->parentWidget(), &other.widget);

    // Letting the converter go ends the control and its window.
    converter.reset();
    // The QPointer becomes null once the widget is deleted. That deletion may come later, so the
    // test waits for it.
    EXPECT_TRUE(waitFor([&] { return control.isNull(); }));
}

TEST_F(ConverterTest, OpenCompletePutsTheControlInTheCornerAndTellsThePluginWindow)
{
    ASSERT_EQ(put(D::WndOwner, Variant(std::int32_t(window.handle))), S_OK);
    QWidget* control = controlIn(window.widget);
    ASSERT_TRUE(control);
    control->move(30, 40);
    ASSERT_TRUE(open(content(dir.path(), QStringLiteral("c.zmf"))));
    EXPECT_EQ(control->pos(), QPoint(0, 0));
    EXPECT_EQ(log, std::vector<Notification>({{window.handle, -3, QStringLiteral("0")}}));
}

TEST_F(ConverterTest, HoverLeaveAndClickReachThePluginWindow)
{
    ContentSpec wanted;
    // A jump with action 7, a link to a web page in frame "main", and a local page path.
    wanted.objects = {
        {QStringLiteral("jump"), QRect(10, 10, 30, 30), 7, QStringLiteral("00050")},
        {QStringLiteral("door"), QRect(100, 10, 30, 30), 1, QStringLiteral("http://example.org/door.html")},
        {QStringLiteral("page"), QRect(100, 70, 30, 30), 1, QStringLiteral("/srv/pages/a b.htm")},
    };
    wanted.objects[1].frame = QStringLiteral("main");
    const QString file = content(dir.path(), QStringLiteral("c.zmf"), wanted);
    ASSERT_EQ(put(D::WndOwner, Variant(std::int32_t(window.handle))), S_OK);
    ASSERT_EQ(put(D::ControlWidth, Variant(std::int32_t(480))), S_OK);
    ASSERT_EQ(put(D::ControlHeight, Variant(std::int32_t(380))), S_OK);
    ASSERT_EQ(put(D::AutoStart, Variant(true)), S_OK);
    ASSERT_TRUE(open(file));
    QWidget* pane = window.widget.findChild<QWidget*>(QStringLiteral("picVideo"));
    ASSERT_TRUE(pane);
    // Scales a video point to pane pixels, then maps it into the window. For example, (25, 25) on
    // a 320 by 240 pane becomes (50, 50) inside the pane.
    const auto at = [&](QPoint video) {
        return pane->mapTo(&window.widget, QPoint(video.x() * pane->width() / kWidth, video.y() * pane->height() / kHeight));
    };
    const auto moveTo = [&](QPoint video) {
        QTest::mouseMove(window.widget.windowHandle(), at(video));
        Pump::run();
    };
    const auto heard = [&](std::intptr_t code) {
        return waitFor([&] { return std::any_of(log.begin(), log.end(), [&](const Notification& n) { return n.code == code; }); });
    };
    const auto click = [&](QPoint video) {
        QTest::mousePress(window.widget.windowHandle(), Qt::LeftButton, Qt::NoModifier, at(video));
        Pump::run();
        QTest::mouseRelease(window.widget.windowHandle(), Qt::LeftButton, Qt::NoModifier, at(video));
        Pump::run();
    };
    // Drops the OpenComplete and anything else sent while opening.
    log.clear();

    // The code is the action type and the text the link the control reports (none for a jump).
    moveTo(QPoint(70, 100));
    moveTo(QPoint(25, 25));
    ASSERT_TRUE(heard(actJump));
    moveTo(QPoint(70, 100));
    ASSERT_TRUE(heard(PluginNotify::LeaveHotSpot));
    moveTo(QPoint(115, 25));
    ASSERT_TRUE(heard(actLinkToHTML));
    // A jump reports its action type 7 with no text. Leaving reports -1 with "0". The web link
    // reports 1 with its URL.
    EXPECT_EQ(log, std::vector<Notification>({{window.handle, 7, QString()},
                                              {window.handle, -1, QStringLiteral("0")},
                                              {window.handle, 1, QStringLiteral("http://example.org/door.html")}}));

    log.clear();
    click(QPoint(115, 25));
    ASSERT_TRUE(heard(PluginNotify::OpenLink));
    click(QPoint(115, 85));
    // Waits until both clicks have produced an open-link (-2) notification.
    ASSERT_TRUE(waitFor([&] { return std::count_if(log.begin(), log.end(), [](const Notification& n) { return n.code == -2; }) == 2; }));
    std::vector<Notification> links;
    std::copy_if(log.begin(), log.end(), std::back_inserter(links), [](const Notification& n) { return n.code == -2; });
    // Text is "url;frame". The local page becomes a file URL with %20 for the space and an empty
    // frame.
    EXPECT_EQ(links, std::vector<Notification>({{window.handle, -2, QStringLiteral("http://example.org/door.html;main")},
                                                {window.handle, -2, QStringLiteral("file:///srv/pages/a%20b.htm;")}}));
    // The control did not try to navigate itself (it has no page to navigate: that would be error 2007).
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
}

}  // namespace
