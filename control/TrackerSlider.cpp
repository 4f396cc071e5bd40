#include "control/TrackerSlider.h"

namespace zm::control {

TrackerSlider::TrackerSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setTracking(true);
    connect(this, &QSlider::valueChanged, this, [this] {
        if (isSliderDown()) emit scrolled();
        else emit changed();
    });
    connect(this, &QSlider::sliderReleased, this, [this] { emit changed(); });
}

}  // namespace zm::control
