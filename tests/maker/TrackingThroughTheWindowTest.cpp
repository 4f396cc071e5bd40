// Tracking through the editing window as an author does it, on a clip larger than the pane shows
// it: a square drawn with the pointer, linked to a new object through the hotspot menu and
// tracked with the Track button keeps its outline on the square for 100 frames, and each outline
// found is drawn over the next frame while the run goes on.

#include "platform/system/ScriptedPrompts.h"
#include "platform/ui/Canvas.h"
#include "tests/maker/EditorTestSupport.h"
#include "tests/maker/MovingSquareClip.h"
#include "tests/support/TestNeeds.h"

#include <QMenu>
#include <QPushButton>

#include <cmath>

using namespace zm;
using namespace zm::maker;

namespace {

class TrackingThroughTheWindow : public zmtest::EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (!zmtest::allComponentsRegistered()) ZM_MISSING() << "the hotspot editor or tracker is not built";
    }
};

// Whether the surface shows a drawn line along the column `x` (canvas pixels, give or take two)
// over most of the rows from `top` to `bottom`.
bool columnDrawn(const Canvas& c, int x, int top, int bottom)
{
    const QImage shown = c.image(), frame = c.shownFrame();
    int rows = 0, drawn = 0;
    for (int y = top; y <= bottom; ++y, ++rows)
        for (int dx = -2; dx <= 2; ++dx)
            if (x + dx >= 0 && x + dx < shown.width() && shown.pixel(x + dx, y) != frame.pixel(x + dx, y)) {
                ++drawn;
                break;
            }
    return rows > 0 && drawn * 10 >= rows * 8;
}

// Whether the outline of `box` (video pixels) is drawn on the canvas: its left and right sides.
bool outlineShown(const Canvas& c, const QRect& box)
{
    const QPointF tl = c.toPixels(box.left(), box.top()), br = c.toPixels(box.right(), box.bottom());
    const int top = int(std::lround(tl.y())) + 3, bottom = int(std::lround(br.y())) - 3;
    return columnDrawn(c, int(std::lround(tl.x())), top, bottom) && columnDrawn(c, int(std::lround(br.x())), top, bottom);
}

TEST_F(TrackingThroughTheWindow, TheOutlineStaysOnAFastSquareForAHundredFramesAndIsShownAsTheRunGoes)
{
    struct Case {
        const char* what;
        int step, stepY, left, top;
    };
    // 640 x 480 shown at the window's default size (about 250 pixels across); five pixels a frame.
    const Case cases[] = {
        {"right and down", 5, 1, 8, 248},
        {"left and up", -5, -1, 584, 347},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        zmtest::MovingSquare clip;
        clip.width = 640;
        clip.height = 480;
        clip.frames = 101;
        clip.side = 48;
        clip.step = k.step;
        clip.stepY = k.stepY;
        clip.left = k.left;
        clip.top = k.top;
        const QString path = zmtest::movingSquareClip(clip);
        ASSERT_FALSE(path.isEmpty());
        EditingWindow* w = newWindow();
        w->popup = [](QMenu&) {};
        ASSERT_TRUE(openVideo(*w, path));
        Canvas* c = w->ActiveMovie1()->canvas();
        ASSERT_LT(c->width(), clip.width / 2);

        // Drawn with the pointer, linked to a new object through the hotspot menu, selected.
        const QRect start = clip.at(1);
        const QString name = drawLinkedHotspot(*frame, *w, start);
        ASSERT_FALSE(name.isEmpty());
        ASSERT_TRUE(w->ZelEdit()->SelectedHotspot() && w->ZelEdit()->SelectedHotspot()->LinkedToObject());

        // While the run goes on, each outline found is shown over the frame after it.
        std::vector<std::int32_t> progress, shownOver, unseen;
        QObject::connect(w, &EditingWindow::trackProgress, w, [&](std::int32_t at) {
            progress.push_back(at);
            if (at >= clip.frames) return;
            shownOver.push_back(shownFrame(*w) - at);
            // Looked for once the square is clear of the outline drawn at the start (it stays).
            if (!clip.at(at).adjusted(-12, -12, 12, 12).intersects(start) && !outlineShown(*c, clip.at(at))) unseen.push_back(at);
        });
        ScriptedPrompts prompts;
        prompts.answer(vbOK);
        prompts.answer(vbYes);
        w->btnTracer()->click();
        EXPECT_EQ(prompts.texts(), QStringList({"Track End", "Add to keyframe list?"}));
        EXPECT_EQ(progress.size(), 100u);
        EXPECT_EQ(std::count(shownOver.begin(), shownOver.end(), 1), std::ptrdiff_t(shownOver.size()));
        EXPECT_TRUE(unseen.empty()) << "not shown over the next frame: " << unseen.size() << " outlines, the first of frame "
                                    << (unseen.empty() ? 0 : unseen.front());

        const auto object = w->zmfile()->GetObjectByName(name);
        ASSERT_TRUE(object);
        int off = 0;
        for (std::int32_t f = 2; f <= clip.frames; ++f) {
            const auto key = object->GetKeyFrameByTime(f);
            ASSERT_TRUE(key) << f;
            const QRect truth = clip.at(f);
            const double dx = (key->X1() + key->X2()) / 2.0 - (truth.left() + truth.right()) / 2.0;
            const double dy = (key->Y1() + key->Y2()) / 2.0 - (truth.top() + truth.bottom()) / 2.0;
            if (std::abs(dx) > 2 || std::abs(dy) > 2) {
                if (off++ < 5) ADD_FAILURE() << "frame " << f << ": the outline's centre is off by (" << dx << ", " << dy << ")";
            }
        }
        EXPECT_EQ(off, 0);
        EXPECT_TRUE(object->GetKeyFrameByTime(clip.frames)->IsEndFrame());
        w->zmfile()->SetChanged(false);
        w->parentWidget()->close();
    }
}

}  // namespace
