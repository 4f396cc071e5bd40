#pragma once
// The tolerance dialog of the key-frame Refine command: a slider from 1 to 20 pixels that starts
// at 5 at every showing, and a diagram of a middle key frame raised by the tolerance.

#include <QDialog>

class QLabel;
class QSlider;

namespace zm::maker {

// The diagram in twips: the middle marker's top and the height the two lines meet it at.
struct ToleranceDiagram {
    int middleTop = 0;
    int lineY = 0;
};
ToleranceDiagram toleranceDiagram(std::int16_t tolerance);

class ToleranceDialog : public QDialog {
    Q_OBJECT
public:
    // `tolerance` is the program's one value; the dialog sets it to 5 as it loads.
    ToleranceDialog(std::int16_t& tolerance, QWidget* parent = nullptr);

    QSlider* Slider1 = nullptr;
    QLabel* valueLabel = nullptr;

private:
    void sliderChanged(int value);

    std::int16_t& tolerance_;
    QWidget* diagram_ = nullptr;
};

}  // namespace zm::maker
