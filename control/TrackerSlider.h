#pragma once
// The tracker: a horizontal slider that tells the user moving it (scrolled) from a settled value
// (changed: the release of a drag, a step, or a value put by the program).

#include <QSlider>

namespace zm::control {

class TrackerSlider : public QSlider {
    Q_OBJECT
public:
    explicit TrackerSlider(QWidget* parent = nullptr);

signals:
    void scrolled();
    void changed();
};

}  // namespace zm::control
