/*
 * Implements the tolerance dialog and its diagram. Geometry stays in design units of 15 twips per
 * pixel and is converted only when drawing. The diagram widget holds a reference to the same
 * tolerance the dialog writes. Each slider change therefore stores the value, rewrites the label
 * and repaints the diagram from it. toleranceDiagram turns the tolerance into the raised middle
 * marker's top and the height at which the two lines meet it.
 */
#include "maker/shell/ToleranceDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>

#include <cmath>

namespace zm::maker {

namespace {
constexpr int kMarker = 384;
constexpr int kTwipsPerPixel = 15;
constexpr int kBeforeTop = 2280;
constexpr int kAfterTop = 3060;
constexpr int kLeft = 1248;
constexpr int kMiddle = 2508;
constexpr int kRight = 3768;
constexpr int kOriginTop = 2100;  // the diagram's top in the design

QRect px(int left, int top, int w, int h)
{
    // Integer division truncates; for example, 1248 twips becomes 83 pixels.
    return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, w / kTwipsPerPixel, h / kTwipsPerPixel);
}
QPoint px(int x, int y)
{
    return QPoint(x / kTwipsPerPixel, y / kTwipsPerPixel);
}
}  // namespace

// The "Before" and "After" rows, drawn in the dialog's design coordinates shifted to the widget.
class DiagramView : public QWidget {
public:
    DiagramView(const std::int16_t& tolerance, QWidget* parent) : QWidget(parent), tolerance_(tolerance)
    {
        // The width is 4300/15 = 286 pixels. The height is (3060 + 384 + 120 - 2100)/15 = 97
        // pixels, from the diagram's top to just below the After row.
        setFixedSize(4300 / kTwipsPerPixel, (kAfterTop + kMarker + 120 - kOriginTop) / kTwipsPerPixel);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Shifts up by 2100/15 = 140 pixels so that design height 2100 lands at the widget's top.
        p.translate(0, -kOriginTop / kTwipsPerPixel);
        p.setPen(palette().color(QPalette::WindowText));
        const ToleranceDiagram d = toleranceDiagram(tolerance_);
        p.drawText(px(120, kBeforeTop + 300), QStringLiteral("Before"));
        p.drawText(px(120, kAfterTop + 300), QStringLiteral("After"));
        // The outer markers are drawn in both rows; only the middle marker moves.
        for (int left : {kLeft, kRight}) {
            p.drawEllipse(px(left, kBeforeTop, kMarker, kMarker));
            p.drawEllipse(px(left, kAfterTop, kMarker, kMarker));
        }
        p.drawEllipse(px(kMiddle, d.middleTop, kMarker, kMarker));
        p.drawLine(px(1728, 2460), px(2388, d.lineY));
        p.drawLine(px(2988, d.lineY), px(3708, 2460));
        p.drawLine(px(1728, 3240), px(3708, 3240));
    }

private:
    const std::int16_t& tolerance_;
};

ToleranceDiagram toleranceDiagram(std::int16_t tolerance)
{
    ToleranceDiagram d;
    // The tolerance is subtracted from the twip height as it stands. Example: tolerance 5 gives
    // middleTop 2275.
    d.middleTop = kBeforeTop - tolerance;
    // Half the marker is 192, so tolerance 5 gives a lineY of 2467.
    d.lineY = int(std::nearbyint(d.middleTop + kMarker / 2.0));
    return d;
}

ToleranceDialog::ToleranceDialog(std::int16_t& tolerance, QWidget* parent) : QDialog(parent), tolerance_(tolerance)
{
    setWindowTitle(QStringLiteral("Tolerance"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Tolerance")), 0, 0);
    Slider1 = new QSlider(Qt::Horizontal, this);
    Slider1->setRange(1, 20);
    Slider1->setSingleStep(1);
    Slider1->setPageStep(5);
    Slider1->setTickInterval(1);
    Slider1->setTickPosition(QSlider::TicksBelow);
    layout->addWidget(Slider1, 0, 1);
    valueLabel = new QLabel(this);
    layout->addWidget(valueLabel, 0, 2);
    auto* text = new QLabel(QStringLiteral(
        "When you use Refine command in the object's right-click menu to remove redundent KeyFrames, the KeyFrames which would cause an "
        "error less than Tolorance if removed will be deleted from KeyFrames list."));
    text->setWordWrap(true);
    layout->addWidget(text, 1, 0, 1, 3);
    // The diagram is created before the slider is set, so the first change already repaints it.
    diagram_ = new DiagramView(tolerance_, this);
    layout->addWidget(diagram_, 2, 0, 1, 3);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    layout->addWidget(ok, 3, 2);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(Slider1, &QSlider::valueChanged, this, &ToleranceDialog::sliderChanged);
    // Every loading starts at 5, whatever was chosen the time before.
    Slider1->setValue(5);
    // The explicit call sets the shared value and the label even if setValue emits no change.
    sliderChanged(5);
}

void ToleranceDialog::sliderChanged(int value)
{
    // The slider's range of 1 to 20 always fits the 16-bit value.
    tolerance_ = static_cast<std::int16_t>(value);
    valueLabel->setText(QString::number(tolerance_) + QStringLiteral(" pixels"));
    if (diagram_) diagram_->update();
}

}  // namespace zm::maker
