#pragma once
// "Create Test Page": writes the HTML test page of the active document, puts its file URL on the
// clipboard and closes.

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zm::maker {

class NewTestPage : public QDialog {
    Q_OBJECT
public:
    // `paneSize`: the video pane of the active editing window, in pixels.
    NewTestPage(const QString& zmfname, bool keepDefault, const QString& pagePath, QSize paneSize, QWidget* parent = nullptr);

    void Command1_Click();  // Browse
    // Writes the page. False after "File Error." (the dialog stays open).
    bool Command2_Click();

    QLineEdit* FNameText = nullptr;
    QPushButton* Command1 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    std::array<QCheckBox*, 8> Check{};  // Check1 .. Check8
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;

private:
    QString zmfname_;
    QSize pane_;
};

}  // namespace zm::maker
