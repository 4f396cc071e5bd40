/*
 * Drives one player session offscreen and narrates it to a text stream. run records launcher
 * commands instead of starting them and keeps a ScriptedPrompts whose boxes it prints. It loads
 * and shows the window and prints every control event through a sink. It then opens the content
 * file, plays until about 1.8 s and pauses, moves the pointer onto the ball and clicks it, waiting
 * on the window's status text and hand-off. Recorded prompts and commands are printed before the
 * exit code is worked out, and the launcher is reset at the end.
 */
#include "player/demo/DemoTour.h"

#include "interfaces/Zelmarin.h"
#include "platform/system/Pump.h"
#include "platform/system/ScriptedPrompts.h"
#include "platform/system/BrowserHandoff.h"
#include "player/shell/PlayerWindow.h"
#include "platform/demo/DemoScene.h"

#include <QLineEdit>
#include <QTest>

namespace zm::player {

namespace {

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    // Polls done every 10 ms until it holds or timeoutMs passes.
    WaitLoop loop;
    loop.setPollInterval(10);
    return loop.wait(timeoutMs, done);
}

QString eventName(DispId id)
{
    switch (id) {
    case ZelmarinEvent::Click: return QStringLiteral("Click");
    case ZelmarinEvent::MouseDown: return QStringLiteral("MouseDown");
    case ZelmarinEvent::MouseUp: return QStringLiteral("MouseUp");
    case ZelmarinEvent::Error: return QStringLiteral("Error");
    case ZelmarinEvent::HotSpotClicked: return QStringLiteral("HotSpotClicked");
    case ZelmarinEvent::LinkToHTML: return QStringLiteral("LinkToHTML");
    case ZelmarinEvent::MouseOverHotSpot: return QStringLiteral("MouseOverHotSpot");
    case ZelmarinEvent::MouseLeaveHotSpot: return QStringLiteral("MouseLeaveHotSpot");
    case ZelmarinEvent::OpenComplete: return QStringLiteral("OpenComplete");
    case ZelmarinEvent::StateChanged: return QStringLiteral("StateChanged");
    case ZelmarinEvent::WndModeChanged: return QStringLiteral("WndModeChanged");
    // An id that is none of the named events prints as its number, for example 42 gives "event
    // 42".
    default: return QStringLiteral("event %1").arg(id);
    }
}

QString argsText(const Args& args)
{
    QStringList parts;
    // Each argument is quoted and the results are joined by commas, so the arguments a and b print
    // as "a", "b".
    for (const Variant& v : args) parts << QLatin1Char('"') + v.asString() + QLatin1Char('"');
    return parts.join(QStringLiteral(", "));
}

}  // namespace

DemoTour::DemoTour(QString contentFile, QString screenshot, QTextStream& out)
    : contentFile_(std::move(contentFile)), screenshot_(std::move(screenshot)), out_(out)
{
}

int DemoTour::run()
{
    ScriptedPrompts prompts;  // no one can answer a box offscreen: they are printed instead
    QStringList launched;
    // The launcher records each command as the program and its arguments joined by spaces, then
    // reports success, so the hand-off completes without starting anything.
    BrowserHandoff::setLauncher([&](const ProgramLauncher::Command& c, QString*) {
        launched << c.program + QLatin1Char(' ') + c.arguments.join(QLatin1Char(' '));
        return true;  // without a display a browser is not started
    });
    PlayerWindow window;
    if (!window.load()) return 1;
    window.show();
    int events = 0;
    auto sink = EventSink::create([&](DispId id, Args& a) {
        ++events;
        out_ << "  event " << eventName(id) << (a.empty() ? QString() : QStringLiteral("(") + argsText(a) + QLatin1Char(')')) << "\n";
        out_.flush();
    });
    EventConnection connection(window.control(), kZelmarinEvents, sink.get());

    out_ << "zmPlayer opens " << contentFile_ << "\n";
    QString name = contentFile_;
    window.openContentFile(name);
    // Any open wait state other than 1 counts as failure; the prompts shown so far are printed as
    // the explanation.
    if (window.openWaitState() != 1) {
        out_ << "the content file did not open\n";
        for (const auto& b : prompts.shown()) out_ << "  message: " << b.text << "\n";
        return 1;
    }
    putProperty(window.control(), ZelmarinDispId::EnableHotSpotEffects, Variant(true));
    out_ << "effects on; playing\n";
    Args none;
    invoke(window.control(), ZelmarinDispId::MediaRun, InvokeKind::Method, none, nullptr);
    auto position = [&] {
        Variant v;
        getProperty(window.control(), ZelmarinDispId::MediaPosition, v);
        return v.asLong();
    };
    // The result of the wait is not checked: after 15 s the tour pauses wherever playback has got
    // to.
    waitFor([&] { return position() >= 1800; }, 15000);
    invoke(window.control(), ZelmarinDispId::MediaPause, InvokeKind::Method, none, nullptr);
    Pump::run();
    // Converts milliseconds to a 1-based frame number. At 10 frames a second, 1850 ms gives 18 +
    // 1, which is frame 19.
    const int frame = position() * demo::DemoScene::kRate / 1000 + 1;
    out_ << "paused at " << position() << " ms (frame " << frame << ")\n";

    // The ball's centre in that frame, as a point of the player's window.
    QWidget* pane = window.controlWidget()->findChild<QWidget*>(QStringLiteral("picVideo"));
    if (QWidget* shown = pane->childAt(pane->rect().center())) pane = shown;  // the manager's video canvas
    const QPoint ball = demo::DemoScene::box(0, frame).center();
    // Video pixels are scaled to the pane's size: a ball at (160,120) in a 320×240 picture lands
    // at (320,240) in a 640×480 pane.
    const QPoint inPane(ball.x() * pane->width() / demo::DemoScene::kWidth, ball.y() * pane->height() / demo::DemoScene::kHeight);
    const QPoint at = pane->mapTo(&window, inPane);
    out_ << "pointer moves onto the ball at video pixel (" << ball.x() << "," << ball.y() << ")\n";
    // Starting from a point just inside the pane makes the move onto the ball a motion over the
    // video, not a jump from outside it.
    QTest::mouseMove(window.windowHandle(), pane->mapTo(&window, QPoint(2, 2)));
    Pump::run();
    QTest::mouseMove(window.windowHandle(), at);
    // The hover counts as seen as soon as the status line shows any text.
    const bool hovered = waitFor([&] { return !window.statusText().isEmpty(); }, 3000);
    auto* description = window.controlWidget()->findChild<QLineEdit*>(QStringLiteral("txtDescription"));
    out_ << "  status line: \"" << window.statusText() << "\"\n";
    out_ << "  description box: \"" << (description ? description->text() : QString()) << "\"\n";
    const QPixmap shot = window.grab();
    const bool saved = shot.save(screenshot_, "PNG");
    out_ << "screenshot " << (saved ? screenshot_ : QStringLiteral("could not be written")) << "\n";

    out_ << "click on the ball\n";
    // Press and release are sent separately, with events pumped in between, so the press is
    // handled before the release arrives.
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    Pump::run();
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    waitFor([&] { return !window.lastHandOff().isEmpty(); }, 3000);
    out_ << "action: the link goes to the browser hand-off: " << window.lastHandOff() << "\n";
    for (const QString& l : launched) out_ << "  default browser command (not started without a display): " << l << "\n";
    for (const auto& b : prompts.shown()) out_ << "  message: " << b.text << "\n";
    out_.flush();
    window.close();
    BrowserHandoff::setLauncher({});
    // Success needs the hover, a written screenshot and a recorded hand-off; the description box
    // is printed but not checked.
    return hovered && saved && !window.lastHandOff().isEmpty() ? 0 : 1;
}

}  // namespace zm::player
