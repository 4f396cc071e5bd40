#pragma once
// The contents of the editing window's two play-control panes as a pure layout in pixels: what
// the captions need in, every control's rectangle (in its pane) and the panes' sizes out.
// The play control pane holds the play, back and step buttons and the position slider. The
// play-speed pane holds three rows: "Play Speed:", the speed slider and Track; "Slow" and "Fast"
// under the slider's ends; "Go to Frame:", the frame box and Refresh. Both panes keep their
// design width unless their captions need more.

#include <QRect>

#include <array>

namespace zm::maker {

// Widths in pixels that the captions' texts take, and the height of a line of text.
struct PlayControlTexts {
    std::array<int, 3> play{};  // "Play", "Back", "Step"
    int playSpeed = 0;          // "Play Speed:"
    int slow = 0;
    int fast = 0;
    int goToFrame = 0;          // "Go to Frame:"
    int track = 0;
    int refresh = 0;
    int lineHeight = 0;
};

struct PlayControlGeometry {
    QSize pnlControl;
    std::array<QRect, 3> btnPlay;
    QRect sldVideoPosition;
    QSize pnlPlaySpeed;
    QRect lblPlaySpeed;  // "Play Speed:"
    QRect sldPlaySpeed;
    QRect Label3;        // "Slow", under the slider's low end
    QRect Label2;        // "Fast", under its high end
    QRect btnTracer;
    QRect Label1;        // "Go to Frame:"
    QRect txtFrame;
    QRect RefreshCommand;
};

// `control`: the play control pane's design size in pixels; the play-speed pane shares its width
// and is at least `speedHeight` high.
PlayControlGeometry layPlayControls(QSize control, int speedHeight, const PlayControlTexts& texts);

}  // namespace zm::maker
