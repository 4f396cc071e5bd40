#pragma once
// ComboText's own window: the caption label, the line under it, the arrow picture and the
// drop-down list over them. It reports what happens to its owner through callbacks.

#include "platform/automation/Dispatch.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;

namespace zm::controls {

class ComboTextView : public QWidget {
public:
    struct Callbacks {
        std::function<void()> captionClicked;  // a click (press and release) on the enabled caption
        std::function<void()> listClosed;      // the dropped list closed, however
        std::function<void()> listChosen;      // the user chose an entry
        std::function<void(DispId, Args&)> mouse;  // MouseDown / MouseMove / MouseUp of the caption
    };

    explicit ComboTextView(QWidget* parent = nullptr);

    void setCallbacks(Callbacks c) { callbacks_ = std::move(c); }
    void detach() { callbacks_ = {}; }

    QLabel* caption() const { return caption_; }
    QComboBox* list() const { return list_; }
    bool listShown() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void applyLayout();
    bool captionMouse(QWidget* from, QEvent* e);

    Callbacks callbacks_;
    QLabel* caption_;
    QFrame* line_;
    QLabel* arrow_;
    QComboBox* list_;
    QWidget* popup_;
    bool leftPressed_ = false;  // a left press on the caption waits for its release
};

}  // namespace zm::controls
