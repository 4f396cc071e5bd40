#pragma once
// MultiPanels' own window: the captioned frame and the tray that the panels live in. It shows a
// SlideModel; it tells its owner when the control is resized.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QGroupBox;

namespace zm::controls {

class SlideModel;

class MultiPanelsView : public QWidget {
public:
    explicit MultiPanelsView(QWidget* parent = nullptr);

    void setResized(std::function<void()> f) { resized_ = std::move(f); }
    void detach() { resized_ = nullptr; }

    QWidget* frame() const;
    QWidget* tray() const { return tray_; }
    // Places the frame, the tray and each panel (panels[i] is panel i + 1) as the model says.
    void present(const SlideModel& model, const std::vector<QPointer<QWidget>>& panels);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    std::function<void()> resized_;
    QGroupBox* frame_;
    QWidget* tray_;
};

}  // namespace zm::controls
