// The Track command follows an object that moves the same distance on the screen each frame
// whatever the video's own size: clips of 320, 640 and 1280 pixels across in the window's
// default pane, the square a fifteenth of the picture wide and moving 4.65 pane pixels a frame.

#include "platform/system/ScriptedPrompts.h"
#include "platform/ui/Canvas.h"
#include "tests/maker/EditorTestSupport.h"
#include "tests/maker/MovingSquareClip.h"

#include <QMenu>
#include <QPushButton>

#include <cmath>

using namespace zm;
using namespace zm::maker;

namespace {

class TrackingReach : public zmtest::EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (!zmtest::allComponentsRegistered()) GTEST_SKIP() << "the hotspot editor or tracker is not built";
    }
};

TEST_F(TrackingReach, AnObjectAsFastOnTheScreenIsFollowedAtEveryVideoSize)
{
    for (const int scale : {1, 2, 4}) {
        zmtest::MovingSquare clip;
        clip.width = 320 * scale;
        clip.height = 240 * scale;
        clip.frames = 45;
        clip.side = 24 * scale;
        clip.step = 6 * scale;
        clip.left = 8 * scale;
        SCOPED_TRACE(clip.width);
        const QString path = zmtest::movingSquareClip(clip);
        ASSERT_FALSE(path.isEmpty());
        EditingWindow* w = newWindow();
        w->popup = [](QMenu&) {};
        ASSERT_TRUE(openVideo(*w, path));
        const Canvas* c = w->ActiveMovie1()->canvas();
        // The default pane: the same on-screen speed for every clip.
        ASSERT_NEAR(c->width(), 248, 4);

        const QRect start = clip.at(1);
        const QString name = drawLinkedHotspot(*frame, *w, start);
        ASSERT_FALSE(name.isEmpty());
        ASSERT_TRUE(w->ZelEdit()->SelectedHotspot() && w->ZelEdit()->SelectedHotspot()->LinkedToObject());

        ScriptedPrompts prompts;
        prompts.answer(vbOK);
        prompts.answer(vbYes);
        w->btnTracer()->click();
        const auto object = w->zmfile()->GetObjectByName(name);
        ASSERT_TRUE(object);
        // Frames followed: the outlines found from the frame after the start, each on the square.
        int followed = 0;
        for (std::int32_t f = 2; f <= clip.frames; ++f, ++followed) {
            const auto key = object->GetKeyFrameByTime(f);
            if (!key) break;
            const QRect truth = clip.at(f);
            const double dx = (key->X1() + key->X2()) / 2.0 - (truth.left() + truth.right()) / 2.0;
            const double dy = (key->Y1() + key->Y2()) / 2.0 - (truth.top() + truth.bottom()) / 2.0;
            if (std::abs(dx) > scale || std::abs(dy) > scale) break;
        }
        int found = 0;
        while (found + 2 <= clip.frames && object->GetKeyFrameByTime(found + 2)) ++found;
        std::printf("[ reach    ] %d px: %d of %d frames followed (%d outlines before Track End)\n", clip.width, followed, clip.frames - 1, found);
        EXPECT_EQ(followed, clip.frames - 1);
        w->zmfile()->SetChanged(false);
        w->parentWidget()->close();
    }
}

}  // namespace
