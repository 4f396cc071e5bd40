#pragma once
// The widget of the effects filter's property page "Special Effects": one radio button per
// effect choice (identifiers 1002 to 1011), the timing values and the content file.

#include <QWidget>

class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace zm::pipeline {

class EffectsPageWidget : public QWidget {
    Q_OBJECT
public:
    explicit EffectsPageWidget(QWidget* parent = nullptr);

    QButtonGroup* effects() const { return effects_; }
    QLineEdit* startEdit() const { return start_; }
    QLineEdit* lengthEdit() const { return length_; }
    QLineEdit* contentEdit() const { return content_; }
    QPushButton* browseButton() const { return browse_; }

signals:
    // Any command of the page: a radio button, an edit, the "..." button.
    void changed();
    void browseClicked();

private:
    QButtonGroup* effects_;
    QLineEdit* start_;
    QLineEdit* length_;
    QLineEdit* content_;
    QPushButton* browse_;
};

}  // namespace zm::pipeline
