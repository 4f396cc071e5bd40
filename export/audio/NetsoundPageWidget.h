#pragma once
// The widget of the audio renderer's property page "Real Media Property": the output file with
// its "..." button, title, author, copyright, the audio quality choice and the two play flags.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace zm::netsound {

class NetsoundPageWidget : public QWidget {
    Q_OBJECT
public:
    explicit NetsoundPageWidget(QWidget* parent = nullptr);

    QLineEdit* fileEdit() const { return file_; }
    QLineEdit* titleEdit() const { return title_; }
    QLineEdit* authorEdit() const { return author_; }
    QLineEdit* copyrightEdit() const { return copyright_; }
    QComboBox* codecBox() const { return codec_; }
    QCheckBox* perfectPlayBox() const { return perfectPlay_; }
    QCheckBox* selectiveRecordBox() const { return selectiveRecord_; }
    QPushButton* browseButton() const { return browse_; }

signals:
    // Any command of the page: typing, a choice, a check box, the "..." button.
    void changed();
    void browseClicked();

private:
    QLineEdit* file_;
    QLineEdit* title_;
    QLineEdit* author_;
    QLineEdit* copyright_;
    QComboBox* codec_;
    QCheckBox* perfectPlay_;
    QCheckBox* selectiveRecord_;
    QPushButton* browse_;
};

}  // namespace zm::netsound
