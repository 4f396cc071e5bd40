#pragma once
// MultiPanels without its windows: the frame, the tray inside it and the panels in the tray, in
// twips, and the slide from one panel to another that the timer drives step by step. The frame
// shrinks or grows to the new panel while the caption scrolls from the old title to the new.

#include "platform/ui/Twips.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace zm::controls {

struct Extent {
    double width = 0;
    double height = 0;
    bool operator==(const Extent&) const = default;
};

struct PanelState {
    TwipsRect rect;  // in the tray
    bool visible = false;
    QString title;
};

// Mid(text, start, length) with start and length each plus 0.1 and rounded half to even, as the
// scrolling caption takes its part; a start below 1 counts as 1, a negative length as 0.
QString captionPart(const QString& text, double start, double length);

class SlideModel {
public:
    static constexpr double kTrayLeft = 30;
    static constexpr double kTrayTop = 180;
    static constexpr double kFrameSides = 60;       // frame width beyond the tray
    static constexpr double kFrameCaption = 225;    // frame height beyond the tray
    static constexpr double kEmptyFrameHeight = 120;
    static constexpr double kMinTrayHeight = 15;

    // Settings.
    std::int16_t direction = 0;  // 0 down, 1 up, 2 right, 3 left
    int steps = 1;               // timer steps a slide takes, at least 1
    bool widthUniform = true;
    bool heightUniform = true;

    // The control took this size: the frame fills it, the tray fills the frame, uniform panels fill the tray.
    void resize(double width, double height);
    void addPanel(double width, double height, const QString& title);
    // Shows panel `index` (0: none) at once, ending any slide; false for an index outside 0 to the panel count.
    bool showPanel(int index);
    // Starts a slide to panel `index` (0: none); false, changing nothing, for an index outside 0 to
    // the panel count or the one already selected.
    bool select(int index);
    // One step of the running slide; nothing when none runs.
    void step();
    bool sliding() const { return counter_ >= 0; }
    void endSlide() { counter_ = -1; }

    int selected() const { return selected_; }
    void setSelected(int index) { selected_ = index; }
    int panelCount() const { return static_cast<int>(panels_.size()); }
    const std::vector<PanelState>& panels() const { return panels_; }
    const Extent& frame() const { return frame_; }
    void setFrameHeight(double h) { frame_.height = h; }
    TwipsRect trayRect() const { return {kTrayLeft, kTrayTop, tray_.width, tray_.height}; }
    const QString& caption() const { return caption_; }
    void setCaption(const QString& c) { caption_ = c; }

private:
    PanelState* panel(int index) { return index >= 1 && index <= panelCount() ? &panels_[std::size_t(index - 1)] : nullptr; }
    void startCaption(const QString& oldTitle, const QString& newTitle, int s);
    void showOnly(int index);

    Extent frame_;
    Extent tray_;
    std::vector<PanelState> panels_;
    QString caption_;
    int selected_ = 0;

    // The running slide.
    int counter_ = -1;
    int slideSteps_ = 1;
    int oldIndex_ = 0;
    int newIndex_ = 0;
    float topStep_ = 0;
    float leftStep_ = 0;
    float heightStep_ = 0;
    float widthStep_ = 0;
    QString captionText_;
    double captionStart_ = 0;
    double captionLength_ = 0;
    float startStep_ = 0;
    float lengthStep_ = 0;
};

}  // namespace zm::controls
