#pragma once
// The control's "Controls" property page: which panes and panel parts show, and the window mode.

#include "control/ControlPage.h"

#include <QComboBox>

#include <QPointer>
#include <array>

class QCheckBox;
class QComboBox;

namespace zm::control {

class ZMControlsPage : public ControlPage {
public:
    HRESULT Activate(QWidget* parent, QWidget** page) override;
    HRESULT Apply() override;

    // ShowEffectBar, ShowTracker, ShowPositionControls, ShowIndicator, ShowDescription, ShowControls.
    std::array<QPointer<QCheckBox>, 6> checks;
    QPointer<QComboBox> cboVideoWndMode;

private:
    bool made() const override { return cboVideoWndMode; }
    void selectionChanged() override;
};

}  // namespace zm::control
