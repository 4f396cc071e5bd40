#pragma once
// The editing-window tests' fixture: a frame whose documents are editing windows, generated
// clips opened in them and the frame number read back from the canvas.

#include "maker/editor/EditingWindow.h"
#include "maker/editor/VideoDisplay.h"
#include "tests/maker/MakerTestSupport.h"

#include <functional>

namespace zmtest {

// A clock whose waits pass at once; `onSleep` may end a hold (it gets the milliseconds asked).
class FakeHoldClock : public zm::maker::HoldClock {
public:
    void sleep(int ms, const std::function<bool()>& stop) override
    {
        sleeps.push_back(ms);
        if (onSleep && !stop()) onSleep(ms);
    }
    std::vector<int> sleeps;
    std::function<void(int)> onSleep;
};

class EditorFixture : public FrameFixture {
protected:
    void SetUp() override;
    // A new untitled editing window.
    zm::maker::EditingWindow* newWindow();
    // Opens a generated bar-coded clip (MJPEG in AVI, 25 frames a second) and waits until it has.
    bool openClip(zm::maker::EditingWindow& w, int frames = 40);
    bool openVideo(zm::maker::EditingWindow& w, const QString& path);

public:
    // The frame number read from the canvas (1-based), -1 when unreadable.
    static int shownFrame(zm::maker::EditingWindow& w);
    // Chooses the frame's rectangle tool and draws with real pointer events (video pixels).
    static void drawRectangle(zm::maker::FrameWindow& frame, zm::maker::EditingWindow& w, QPoint from, QPoint to);
    static void press(zm::maker::EditingWindow& w, QPoint at, Qt::MouseButton button = Qt::LeftButton);
    // Draws `box` (video pixels) with the pointer, links it to a new object through the hotspot
    // menu and selects it; the object's name, empty when the menu has no "New Object ...".
    static QString drawLinkedHotspot(zm::maker::FrameWindow& frame, zm::maker::EditingWindow& w, const QRect& box);
    static QPoint widgetPoint(zm::maker::EditingWindow& w, QPoint video);
};

}  // namespace zmtest
