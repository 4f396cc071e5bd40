#pragma once
// The editing window's layout as a pure model in twips: the window's inner size, the two
// splitters and the video's source size in; every control's rectangle out. The window applies
// the rectangles as absolute geometry (twips / twips per pixel).

#include <QRect>
#include <QSize>

namespace zm::maker {

struct EditorGeometry {
    QRect pnlVideo{60, 120, 3855, 6255};
    QRect picVideoBack{120, 480, 3615, 2775};  // in pnlVideo
    QRect videoArea;                           // ActiveMovie1 and picVideo, in picVideoBack
    QRect pnlControl{120, 3360, 3735, 495};    // in pnlVideo
    QRect pnlPlaySpeed{120, 3900, 3735, 615};  // in pnlVideo
    QRect ImgMainSplit{3960, 120, 150, 6105};
    QRect PicMainSplit{3960, 120, 72, 6240};
    QRect pnlObject{4560, 120, 6615, 6255};
    QRect lblObject{60, 120, 975, 255};        // in pnlObject
    QRect lvwObject{60, 360, 2775, 4335};
    QRect imgSplitter{2640, 120, 90, 4785};
    QRect picSplitter{2760, 120, 72, 4800};
    QRect lblKeyFrame{2880, 120, 1815, 255};
    QRect lvwKeyFrame{2880, 360, 1815, 4335};
};

class EditorLayout {
public:
    // Twips per pixel across and down (15 in tests).
    EditorLayout(int twipsX, int twipsY) : tx_(twipsX), ty_(twipsY) {}

    // The window was resized to an inner size (twips): the panes' minimum sizes, then the main
    // splitter's layout at its present place.
    void resize(EditorGeometry& g, QSize inner, QSize videoSource) const;
    // Lays the window out for a main splitter at x; returns x as raised to its minimum.
    int MainSizeControls(EditorGeometry& g, int x, int innerWidth, QSize videoSource) const;
    // Lays the object pane out for a list splitter at x (pnlObject's coordinates).
    void SizeControls(EditorGeometry& g, int x) const;
    // Fits the picture into the video pane at the video's aspect ratio (4:3 without a video,
    // or when the video tells no source width).
    void CalcVideoDisplaySize(EditorGeometry& g, QSize videoSource) const;
    // Where a splitter's drag bar stops while dragged to pos (twips).
    static int listSplitterBar(int pos, int paneWidth);
    int mainSplitterBar(int pos, int innerWidth) const;

private:
    int tx_, ty_;
};

}  // namespace zm::maker
