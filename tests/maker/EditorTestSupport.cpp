/*
 * Helpers that drive an editing window the way a user would. SetUp installs the editing window
 * into the frame the base fixture builds, and newWindow opens one through File New. openClip
 * generates an MJPEG AVI clip and waits until the display has loaded that very file; shownFrame
 * then reads the frame number back from the bar code painted on the canvas. The pointer helpers
 * turn video-pixel coordinates into canvas widget pixels and send press, move and release events.
 * drawLinkedHotspot builds on drawRectangle and press. Every canvas helper reads the display's
 * canvas, so a video must be open before any of them is called.
 */
#include "tests/maker/EditorTestSupport.h"

#include "platform/ui/Canvas.h"
#include "tools/mediagen/ClipGenerator.h"
#include "tools/mediagen/FrameCode.h"

#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QTest>

using namespace zm;
using namespace zm::maker;

namespace zmtest {

void EditorFixture::SetUp()
{
    // The base SetUp runs first because install needs the frame it creates.
    FrameFixture::SetUp();
    EditingWindow::install(*frame);
}

EditingWindow* EditorFixture::newWindow()
{
    frame->FileNewProc();
    // File New adds the new document last, so the last opened form is the one just made.
    return static_cast<EditingWindow*>(frame->OpenedForms().back());
}

bool EditorFixture::openVideo(EditingWindow& w, const QString& path)
{
    w.OpenVideoProc(path);
    // The wait also compares the file name, so a window that still holds an earlier video is not
    // taken as loaded. The limit is 15 s.
    return QTest::qWaitFor([&] { return w.videoLoaded() && w.ActiveMovie1()->FileName() == path; }, 15000);
}

bool EditorFixture::openClip(EditingWindow& w, int frames)
{
    mediagen::ClipSpec clipSpec;
    clipSpec.container = mediagen::Container::AviMjpeg;
    clipSpec.frames = frames;
    QString error;
    // ensure returns the path of the generated clip, or an empty path with `error` filled in.
    const QString path = mediagen::ClipGenerator::ensure(clipSpec, &error);
    if (path.isEmpty()) {
        ADD_FAILURE() << error.toStdString();
        return false;
    }
    return openVideo(w, path);
}

int EditorFixture::shownFrame(EditingWindow& w)
{
    Canvas* c = w.ActiveMovie1()->canvas();
    if (!c) return -1;
    const int code = mediagen::FrameCode::read(c->shownFrame());
    // The bar code holds a 0-based number, and the editor counts from 1. For example, code 0 means
    // frame 1. A negative read means the code could not be read.
    return code < 0 ? -1 : code + 1;
}

QPoint EditorFixture::widgetPoint(EditingWindow& w, QPoint video)
{
    Canvas* c = w.ActiveMovie1()->canvas();
    const QPointF p = c->toPixels(video.x(), video.y());
    // toPixels gives fractional widget coordinates; rounding picks the nearest pixel.
    return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
}

void EditorFixture::press(EditingWindow& w, QPoint at, Qt::MouseButton button)
{
    Canvas* c = w.ActiveMovie1()->canvas();
    // A press and a release at the same point make one click.
    QTest::mousePress(c, button, Qt::NoModifier, widgetPoint(w, at));
    QTest::mouseRelease(c, button, Qt::NoModifier, widgetPoint(w, at));
}

void EditorFixture::drawRectangle(FrameWindow& frame, EditingWindow& w, QPoint from, QPoint to)
{
    Canvas* c = w.ActiveMovie1()->canvas();
    // The window's subwindow is made active first, so that the frame's tool button acts on this
    // window. Tool 3 must select shape 1.
    frame.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w.parentWidget()));
    frame.toolButton(3)->click();
    EXPECT_EQ(w.ZelEdit()->CurShape(), 1);
    // A move sent to the canvas, not QTest::mouseMove: on an X server that warps the real pointer,
    // whose own motion event then comes at some later turn of the event loop, at the corner.
    QMouseEvent hover(QEvent::MouseMove, widgetPoint(w, from), c->mapToGlobal(widgetPoint(w, from)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(c, &hover);
    // The press starts the drag, the moves with the left button held pass through the midpoint to
    // the far corner, and the release there finishes the rectangle.
    QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, widgetPoint(w, from));
    const QPoint mid = (from + to) / 2;
    for (QPoint p : {mid, to}) {
        QMouseEvent move(QEvent::MouseMove, widgetPoint(w, p), c->mapToGlobal(widgetPoint(w, p)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(c, &move);
    }
    QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, widgetPoint(w, to));
}

QString EditorFixture::drawLinkedHotspot(FrameWindow& frame, EditingWindow& w, const QRect& box)
{
    drawRectangle(frame, w, box.topLeft(), box.bottomRight());
    // The right click at the box's centre raises the hotspot menu. Its submenus are then searched
    // by their exact text.
    press(w, box.center(), Qt::RightButton);
    QAction* newObject = nullptr;
    for (QAction* a : w.hotspotMenu()->actions())
        if (a->menu())
            for (QAction* item : a->menu()->actions())
                if (item->text() == "New Object ...") newObject = item;
    if (!newObject) return {};
    newObject->trigger();
    // The name is read straight after the trigger, while the new object is the selected row. The
    // left click that follows then lands on the hotspot.
    const QString name = w.selectedObjectName();
    press(w, box.center());
    return name;
}

}  // namespace zmtest
