#include "export/audio/NetsoundPageWidget.h"

#include "pipeline/filter/DialogUnits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zm::netsound {

NetsoundPageWidget::NetsoundPageWidget(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Real Media Property"));
    const QFontMetrics metrics(font());
    const pipeline::DialogUnits units{qMax(1, metrics.averageCharWidth()), qMax(1, metrics.height())};
    auto place = [&](QWidget* w, QRect dlu) { w->setGeometry(units.toPixels(dlu)); };
    resize(units.toPixels({0, 0, 241, 120}).size());

    auto label = [&](const char* text, QRect dlu) { place(new QLabel(QString::fromLatin1(text), this), dlu); };
    auto edit = [&](const char* name, QRect dlu) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        place(e, dlu);
        connect(e, &QLineEdit::textEdited, this, &NetsoundPageWidget::changed);
        return e;
    };
    label("Output File:", {7, 10, 34, 8});
    file_ = edit("outputFile", {41, 7, 102, 14});
    browse_ = new QPushButton(QStringLiteral("..."), this);
    browse_->setObjectName(QStringLiteral("browse"));
    place(browse_, {144, 8, 12, 12});
    label("Title:", {7, 24, 16, 9});
    title_ = edit("title", {41, 22, 102, 14});
    label("Author:", {7, 40, 22, 8});
    author_ = edit("author", {41, 37, 102, 14});
    label("Copyright:", {7, 55, 31, 8});
    copyright_ = edit("copyright", {41, 52, 102, 14});

    place(new QGroupBox(QStringLiteral("Audio Quality"), this), {151, 24, 83, 37});
    // A drop-down combo box: its text can be typed as well as chosen.
    codec_ = new QComboBox(this);
    codec_->setObjectName(QStringLiteral("audioQuality"));
    codec_->setEditable(true);
    codec_->setInsertPolicy(QComboBox::NoInsert);
    const QRect box = units.toPixels({154, 37, 76, 59});
    codec_->setGeometry(box.x(), box.y(), box.width(), codec_->sizeHint().height());

    perfectPlay_ = new QCheckBox(QStringLiteral("Perfect Play"), this);
    perfectPlay_->setObjectName(QStringLiteral("perfectPlay"));
    place(perfectPlay_, {36, 83, 52, 10});
    selectiveRecord_ = new QCheckBox(QStringLiteral("Selective Record"), this);
    selectiveRecord_->setObjectName(QStringLiteral("selectiveRecord"));
    place(selectiveRecord_, {128, 82, 68, 10});

    connect(browse_, &QPushButton::clicked, this, &NetsoundPageWidget::changed);
    connect(browse_, &QPushButton::clicked, this, &NetsoundPageWidget::browseClicked);
    connect(codec_, &QComboBox::activated, this, &NetsoundPageWidget::changed);
    connect(codec_->lineEdit(), &QLineEdit::textEdited, this, &NetsoundPageWidget::changed);
    connect(perfectPlay_, &QCheckBox::clicked, this, &NetsoundPageWidget::changed);
    connect(selectiveRecord_, &QCheckBox::clicked, this, &NetsoundPageWidget::changed);
}

}  // namespace zm::netsound
