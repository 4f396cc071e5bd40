// The play-control panes of the editing window: the pure layout of their contents, and the real
// window's captions and controls, none on another, at the window's own and smallest sizes.

#include "maker/editor/PlayControlLayout.h"
#include "tests/maker/EditorTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSlider>

using namespace zm::maker;

namespace {

// Pairs each control of the speed pane with its rectangle and a name, so that a failure message
// says which control is at fault.
std::vector<std::pair<const char*, QRect>> speedPaneRects(const PlayControlGeometry& g)
{
    return {{"Play Speed:", g.lblPlaySpeed}, {"speed slider", g.sldPlaySpeed}, {"Slow", g.Label3}, {"Fast", g.Label2},
            {"Track", g.btnTracer}, {"Go to Frame:", g.Label1}, {"frame box", g.txtFrame}, {"Refresh", g.RefreshCommand}};
}

std::vector<std::pair<const char*, QRect>> controlPaneRects(const PlayControlGeometry& g)
{
    return {{"Play", g.btnPlay[0]}, {"Back", g.btnPlay[1]}, {"Step", g.btnPlay[2]}, {"position slider", g.sldVideoPosition}};
}

// Checks that each rectangle lies wholly inside a pane whose top-left corner is the origin. It
// then compares each pair once, i against every later j, for overlap.
void expectApartAndInside(const std::vector<std::pair<const char*, QRect>>& rects, QSize pane)
{
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_TRUE(QRect(QPoint(0, 0), pane).contains(rects[i].second)) << rects[i].first;
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(rects[i].second.intersects(rects[j].second)) << rects[i].first << " and " << rects[j].first;
    }
}

// With the design font everything fits: 4 + 3 × 49 + 2 + 2 + 4 + 86 + 4 = 249, so the three
// buttons and the position slider fill the given width exactly.
TEST(PlayControlLayout, CaptionsThatFitKeepTheDesignWidth)
{
    PlayControlTexts t;
    t.play = {28, 33, 31};
    t.playSpeed = 70;
    t.slow = 30;
    t.fast = 27;
    t.goToFrame = 78;
    t.track = 35;
    t.refresh = 48;
    t.lineHeight = 15;
    const PlayControlGeometry g = layPlayControls(QSize(249, 33), 41, t);
    EXPECT_EQ(g.pnlControl, QSize(249, 33));
    EXPECT_EQ(g.btnPlay[0], QRect(4, 4, 49, 24));
    EXPECT_EQ(g.btnPlay[1], QRect(55, 4, 49, 24));
    EXPECT_EQ(g.btnPlay[2], QRect(106, 4, 49, 24));
    EXPECT_EQ(g.sldVideoPosition, QRect(159, 4, 86, 24));
    // Three rows: the speed slider, its two ends' captions, the frame box.
    EXPECT_EQ(g.pnlPlaySpeed, QSize(249, 69));
    // Both caption columns take the wider of the two captions, which is 78 for "Go to Frame:"
    // rather than 70 for "Play Speed:", so the slider and the frame box both start at 86.
    EXPECT_EQ(g.lblPlaySpeed, QRect(4, 2, 78, 24));
    EXPECT_EQ(g.sldPlaySpeed, QRect(86, 2, 91, 24));
    EXPECT_EQ(g.btnTracer, QRect(181, 2, 64, 24));
    // The end captions use the row from 26 (2 + 24) at line height 15. "Fast" ends at 150 + 27 − 1
    // = 176, which is also the slider's last pixel, 86 + 91 − 1.
    EXPECT_EQ(g.Label3, QRect(86, 26, 30, 15));
    EXPECT_EQ(g.Label2, QRect(150, 26, 27, 15));
    // The frame row starts at 43 = 26 + 15 + 2, and the pane's height 69 is 43 + 24 + 2.
    EXPECT_EQ(g.Label1, QRect(4, 43, 78, 24));
    EXPECT_EQ(g.txtFrame, QRect(86, 43, 91, 24));
    EXPECT_EQ(g.RefreshCommand, QRect(181, 43, 64, 24));
}

TEST(PlayControlLayout, NothingOverlapsAndWideCaptionsWidenThePanes)
{
    struct Case {
        const char* name;
        PlayControlTexts texts;
        int width;  // of both panes
    };
    // Scales every design caption width by one factor but sets the line height on its own, so
    // growth in width and in height can be checked apart.
    const auto texts = [](int scale, int line) {
        PlayControlTexts t;
        t.play = {28 * scale, 33 * scale, 31 * scale};
        t.playSpeed = 70 * scale;
        t.slow = 30 * scale;
        t.fast = 27 * scale;
        t.goToFrame = 78 * scale;
        t.track = 35 * scale;
        t.refresh = 48 * scale;
        t.lineHeight = line;
        return t;
    };
    PlayControlTexts wideButtons = texts(1, 15);
    // A button wider than the design takes its caption plus 16 (60 + 16 = 76) and the slider keeps
    // 60. In the double font, 156 is 2 × 78 and 112 is 2 × 48 + 16.
    wideButtons.play = {60, 60, 60};  // 3 x 76 + 4 + 4 + 60 + 4 + 4
    for (const Case& c : {Case{"design font", texts(1, 15), 249}, Case{"double font", texts(2, 30), 4 + 156 + 4 + 118 + 4 + 112 + 4},
                          Case{"wide buttons", wideButtons, 304}, Case{"tall lines", texts(1, 30), 249}}) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same design size 249 × 33 and 41, so any width other than 249
        // comes from the captions alone.
        const PlayControlGeometry g = layPlayControls(QSize(249, 33), 41, c.texts);
        EXPECT_EQ(g.pnlControl.width(), c.width);
        EXPECT_EQ(g.pnlPlaySpeed.width(), c.width);
        expectApartAndInside(controlPaneRects(g), g.pnlControl);
        expectApartAndInside(speedPaneRects(g), g.pnlPlaySpeed);
        // Every caption has its text's room; the sliders keep a usable length.
        EXPECT_GE(g.lblPlaySpeed.width(), c.texts.playSpeed);
        EXPECT_GE(g.Label1.width(), c.texts.goToFrame);
        EXPECT_GE(g.Label2.height(), c.texts.lineHeight);
        for (int i = 0; i < 3; ++i) EXPECT_GT(g.btnPlay[std::size_t(i)].width(), c.texts.play[std::size_t(i)]);
        EXPECT_GT(g.btnTracer.width(), c.texts.track);
        EXPECT_GT(g.RefreshCommand.width(), c.texts.refresh);
        EXPECT_GE(g.sldVideoPosition.width(), 60);
        EXPECT_GE(g.sldPlaySpeed.width(), 60);
        // "Slow" under the slider's low end, "Fast" under its high end.
        EXPECT_EQ(g.Label3.left(), g.sldPlaySpeed.left());
        EXPECT_EQ(g.Label2.right(), g.sldPlaySpeed.right());
        // QRect::bottom() is the slider's last pixel, so + 1 puts "Slow" on the very next row.
        EXPECT_EQ(g.Label3.top(), g.sldPlaySpeed.bottom() + 1);
        EXPECT_GE(g.pnlControl.height(), 33);
        EXPECT_GE(g.pnlPlaySpeed.height(), 41);
    }
}

class PlayControls : public zmtest::EditorFixture {};

// The play-control panes' captions and controls in the window's coordinates.
std::vector<std::pair<QString, QWidget*>> paneWidgets(EditingWindow& w)
{
    // Play, Back, Step, the two sliders, Track and the frame box come from the window's accessors.
    // Refresh and the four captions have none, so they are found by their text.
    std::vector<std::pair<QString, QWidget*>> list = {
        {"Play", w.btnPlay(0)},           {"Back", w.btnPlay(1)},       {"Step", w.btnPlay(2)}, {"position slider", w.sldVideoPosition()},
        {"speed slider", w.sldPlaySpeed()}, {"Track", w.btnTracer()}, {"frame box", w.txtFrame()}};
    // Every button reading "Refresh" is added, so a missing or doubled one shows up as a wrong
    // count in expectPaneLaidOut.
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == "Refresh") list.emplace_back("Refresh", b);
    for (const char* text : {"Play Speed:", "Slow", "Fast", "Go to Frame:"}) {
        QLabel* found = nullptr;
        int count = 0;
        for (QLabel* l : w.findChildren<QLabel*>())
            if (l->text() == text) {
                found = l;
                ++count;
            }
        // Each caption must be unique; if there are several, the last one found is still checked.
        EXPECT_EQ(count, 1) << text;
        if (found) list.emplace_back(QString::fromLatin1(text), found);
    }
    return list;
}

void expectPaneLaidOut(EditingWindow& w)
{
    const auto widgets = paneWidgets(w);
    // Seven accessor widgets, one Refresh button and four captions make 12.
    EXPECT_EQ(widgets.size(), 12u);
    // The widgets sit in different parent panes, so each one is mapped into the window's
    // coordinates before they are compared.
    const auto inWindow = [&w](QWidget* c) { return QRect(c->mapTo(&w, QPoint(0, 0)), c->size()); };
    const QRect picture = inWindow(w.ActiveMovie1());
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const auto& [name, widget] = widgets[i];
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(widget->isVisibleTo(&w));
        // geometry() is in the parent's coordinates, so this checks that the widget is not clipped
        // by its own pane.
        EXPECT_TRUE(widget->parentWidget()->rect().contains(widget->geometry()));
        EXPECT_FALSE(inWindow(widget).intersects(picture));
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // The label must hold its text at the font it really uses, not at the made-up widths
            // of the layout tests above.
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
            EXPECT_GE(label->height(), label->fontMetrics().height());
        }
        for (std::size_t j = i + 1; j < widgets.size(); ++j)
            EXPECT_FALSE(inWindow(widget).intersects(inWindow(widgets[j].second))) << "and " << widgets[j].first.toStdString();
    }
}

// Checks one window four times: before and after a clip is opened, at the smallest size its
// sub-window allows, and maximised.
TEST_F(PlayControls, NoCaptionOrControlLiesOnAnotherAtTheOwnAndSmallestSizes)
{
    frame->resize(1100, 800);
    frame->DefaultWindowState = 0;
    EditingWindow* w = newWindow();
    // The editing window lives inside an MDI sub-window, so sizing is done on that frame.
    auto* sub = static_cast<QMdiSubWindow*>(w->parentWidget());
    {
        SCOPED_TRACE("own size, no video");
        expectPaneLaidOut(*w);
    }
    // ASSERT ends the test here if no clip opens, since the later states are meant to have the
    // video loaded.
    ASSERT_TRUE(openClip(*w));
    {
        SCOPED_TRACE("own size, a video");
        expectPaneLaidOut(*w);
    }
    sub->resize(1, 1);  // as small as the window can be made
    // The sub-window's minimum size stops the shrink. Being under 300 shows the resize did take
    // effect, so the next check really runs cramped.
    EXPECT_LT(sub->width(), 300);
    {
        SCOPED_TRACE("smallest size");
        expectPaneLaidOut(*w);
    }
    sub->showMaximized();
    {
        SCOPED_TRACE("maximised");
        expectPaneLaidOut(*w);
    }
}

}  // namespace
