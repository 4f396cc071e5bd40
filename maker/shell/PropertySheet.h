#pragma once
// The object property sheet: the action, description and effect of one hotspot object, written
// straight into the object. A save that changes the object marks its document changed, so a
// close after a save still asks before dropping the author's later work.

#include "interfaces/zmData.h"

#include <QDialog>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace zm::maker {

class FrameWindow;

class PropertySheet : public QDialog {
    Q_OBJECT
public:
    explicit PropertySheet(FrameWindow& frame);

    void ReadProperties(ComPtr<zmdata::_cZmFile> zmfile, ComPtr<zmdata::_cObject> objectx);
    void SaveProperties();

    // Event handlers of the sheet's controls, public as the sheet's members are.
    void cboAction_Click();
    void OptEffect_Click(int index);
    void btnBrowse_Click();
    void btnImport_Click();

    int currentAction() const { return currentAction_; }
    std::int32_t currentEffect() const { return currentEffect_; }

    QTabWidget* SSTab1 = nullptr;
    QComboBox* cboAction = nullptr;
    QGroupBox* fraURL = nullptr;
    QLabel* lblURL = nullptr;
    QLineEdit* txtURL = nullptr;
    QPushButton* btnBrowse = nullptr;
    QPushButton* btnImport = nullptr;
    QLabel* lblFrame = nullptr;
    QLineEdit* txtFrame = nullptr;
    QGroupBox* FraRange = nullptr;
    std::array<QLabel*, 2> lblSelection{};
    std::array<QLineEdit*, 2> txtSelection{};
    QLabel* lblDisplayTime = nullptr;
    QLineEdit* txtDisplayTime = nullptr;
    QGroupBox* fraPosition = nullptr;
    std::array<QLineEdit*, 4> txtPosition{};
    QPlainTextEdit* txtDescription = nullptr;
    std::array<QRadioButton*, 9> OptEffect{};
    QLabel* PicPreview = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdApply = nullptr;

private:
    QWidget* buildActionTab();
    QWidget* buildDescriptionTab();
    QWidget* buildEffectTab();
    void saveFields();

    FrameWindow& frame_;
    ComPtr<zmdata::_cZmFile> file_;
    ComPtr<zmdata::_cObject> object_;
    int currentAction_ = 0;
    std::int32_t currentEffect_ = 0;
};

}  // namespace zm::maker
