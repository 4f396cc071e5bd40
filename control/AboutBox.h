#pragma once
// frmAbout: the control's About box, shown modally by AboutBox.

#include <QDialog>

namespace zm::control {

class AboutBox : public QDialog {
public:
    explicit AboutBox(QWidget* owner = nullptr);
};

}  // namespace zm::control
