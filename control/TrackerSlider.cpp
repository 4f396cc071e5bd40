#include "control/TrackerSlider.h"

#include <utility>

namespace zm::control {

TrackerSlider::TrackerSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setTracking(true);
    // A key or page step moves and settles at once: it scrolls, then changes.
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
        stepping_ = action != SliderNoAction && action != SliderMove;
    });
    connect(this, &QSlider::valueChanged, this, [this] {
        const bool stepped = std::exchange(stepping_, false);
        if (isSliderDown()) {
            emit scrolled();
            return;
        }
        if (stepped) emit scrolled();
        emit changed();
    });
    connect(this, &QSlider::sliderReleased, this, [this] { emit changed(); });
}

}  // namespace zm::control
