// The Track command follows an object that moves the same distance on the screen each frame
// whatever the video's own size: clips of 320, 640 and 1280 pixels across in the window's
// default pane, the square a fifteenth of the picture wide and moving 4.65 pane pixels a frame.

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

class TrackingReach : public zmtest::EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (!zmtest::allComponentsRegistered()) ZM_MISSING() << "the hotspot editor or tracker is not built";
    }

    // Tracks the square from its first frame through the real window and answers how many frames
    // after it were followed onto the square (within `tolerance` video pixels) before the first miss.
    int framesFollowed(const zmtest::MovingSquare& clip, int tolerance)
    {
        const QString path = zmtest::movingSquareClip(clip);
        EXPECT_FALSE(path.isEmpty());
        if (path.isEmpty()) return -1;
        EditingWindow* w = newWindow();
        w->popup = [](QMenu&) {};
        EXPECT_TRUE(openVideo(*w, path));
        const Canvas* c = w->ActiveMovie1()->canvas();
        // The default pane: the same on-screen speed for every clip.
        EXPECT_NEAR(c->width(), 248, 4);

        const QString name = drawLinkedHotspot(*frame, *w, clip.at(1));
        EXPECT_FALSE(name.isEmpty());
        EXPECT_TRUE(w->ZelEdit()->SelectedHotspot() && w->ZelEdit()->SelectedHotspot()->LinkedToObject());

        ScriptedPrompts prompts;
        prompts.answer(vbOK);
        prompts.answer(vbYes);
        w->btnTracer()->click();
        const auto object = w->zmfile()->GetObjectByName(name);
        EXPECT_TRUE(object);
        if (!object) return -1;
        int followed = 0;
        for (std::int32_t f = 2; f <= clip.frames; ++f, ++followed) {
            const auto key = object->GetKeyFrameByTime(f);
            if (!key) break;
            const QRect truth = clip.at(f);
            const double dx = (key->X1() + key->X2()) / 2.0 - (truth.left() + truth.right()) / 2.0;
            const double dy = (key->Y1() + key->Y2()) / 2.0 - (truth.top() + truth.bottom()) / 2.0;
            if (std::abs(dx) > tolerance || std::abs(dy) > tolerance) break;
        }
        int found = 0;
        while (found + 2 <= clip.frames && object->GetKeyFrameByTime(found + 2)) ++found;
        std::printf("[ reach    ] %s: %d of %d frames followed (%d outlines before Track End)\n", qPrintable(clip.fileName()), followed,
                    clip.frames - 1, found);
        w->zmfile()->SetChanged(false);
        w->parentWidget()->close();
        return followed;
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
        EXPECT_EQ(framesFollowed(clip, scale), clip.frames - 1);
    }
}

// A program stream's pictures come in groups with B pictures: right after a step the position can
// read the time of the picture decoding started from, which must not end the run.
TEST_F(TrackingReach, AnObjectInAnMpeg2ProgramStreamIsFollowedToTheEnd)
{
    zmtest::MovingSquare clip;
    clip.width = 720;
    clip.height = 480;
    clip.frames = 50;
    clip.side = 48;
    clip.step = 12;
    clip.left = 16;
    clip.programStream = true;
    EXPECT_EQ(framesFollowed(clip, 3), clip.frames - 1);
}

}  // namespace
