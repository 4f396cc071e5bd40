#pragma once
// The control's "General" property page: playing options and the file to open.

#include "control/ControlPage.h"

#include <QLineEdit>

#include <QPointer>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zm::control {

class ZMGeneralPage : public ControlPage {
public:
    HRESULT Activate(QWidget* parent, QWidget** page) override;
    HRESULT Apply() override;

    // The page's controls, by their names.
    std::array<QPointer<QCheckBox>, 6> checks;  // AutoStart, AutoRewind, LoopPlay, PauseOnClick, AutoLoadHTML, AllowChangeEffect
    QPointer<QGroupBox> fraLocation;
    QPointer<QRadioButton> optLocal;
    QPointer<QRadioButton> optURL;
    QPointer<QLineEdit> txtFileName;
    QPointer<QPushButton> btnBrowse;
    void browse();

private:
    bool made() const override { return txtFileName; }
    void selectionChanged() override;
    void chooseLocal(bool local);

    QString appliedName_;
};

}  // namespace zm::control
