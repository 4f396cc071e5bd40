#pragma once
// The tracker: a horizontal slider that tells the user moving it (scrolled) from a settled value
// (changed: the release of a drag, or a value put by the program). A key or page step does both.

#include <QSlider>

namespace zm::control {

class TrackerSlider : public QSlider {
    Q_OBJECT
public:
    explicit TrackerSlider(QWidget* parent = nullptr);

signals:
    void scrolled();
    void changed();

private:
    bool stepping_ = false;
};

}  // namespace zm::control
