/*
 * Builds the control's window as a group box with a plain tray widget inside it. It hands resize
 * events to the owner's callback, and present turns a SlideModel's twips geometry into pixel
 * geometry for the frame, the tray and each panel the host handed over.
 */
#include "widgets/fieldbox/MultiPanelsView.h"

#include "widgets/fieldbox/SlideModel.h"

#include <QGroupBox>

namespace zm::controls {

MultiPanelsView::MultiPanelsView(QWidget* parent) : QWidget(parent)
{
    frame_ = new QGroupBox(QStringLiteral("Panel Frame"), this);
    tray_ = new QWidget(frame_);
}

QWidget* MultiPanelsView::frame() const { return frame_; }

void MultiPanelsView::resizeEvent(QResizeEvent*)
{
    if (resized_) resized_();
}

void MultiPanelsView::present(const SlideModel& model, const std::vector<QPointer<QWidget>>& panels)
{
    const double tpp = twipsPerPixel();
    frame_->setGeometry(toPixels(TwipsRect{0, 0, model.frame().width, model.frame().height}, tpp));
    frame_->setTitle(model.caption());
    tray_->setGeometry(toPixels(model.trayRect(), tpp));
    const auto& states = model.panels();
    // Stops at the shorter of the two lists, so a widget without a state or a state without a
    // widget is left alone; a QPointer whose panel was destroyed reads null and is skipped.
    for (std::size_t i = 0; i < panels.size() && i < states.size(); ++i) {
        QWidget* w = panels[i];
        if (!w) continue;
        w->setGeometry(toPixels(states[i].rect, tpp));
        w->setVisible(states[i].visible);
    }
}

}  // namespace zm::controls
