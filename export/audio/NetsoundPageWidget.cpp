/*
 * Builds the page's controls at fixed rectangles given in dialog units, converted to pixels
 * through a base unit taken from the widget's font; no layout manager is used. User commands on
 * any control emit changed. The "..." button emits changed and then browseClicked, in the order
 * the two connections were made.
 */
#include "export/audio/NetsoundPageWidget.h"

#include "platform/ui/DialogUnits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zm::netsound {

namespace {

// A static caption with its rectangle in dialog units: x, y, width, height.
struct Label {
    const char* text;
    QRect dlu;
};

constexpr Label kLabels[] = {
    {"Output File:", {7, 10, 34, 8}}, {"Title:", {7, 24, 16, 9}}, {"Author:", {7, 40, 22, 8}}, {"Copyright:", {7, 55, 31, 8}}};

}  // namespace

NetsoundPageWidget::NetsoundPageWidget(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Real Media Property"));
    // The dialog's base width is the font's mean letter width, as the dialog units were laid out
    // by, widened when a label's text would not fit its place in this font; check boxes keep
    // their own width rather than cutting their captions.
    const QFontMetrics metrics(font());
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The width of 52 letters divided by 26 is twice the mean width, and adding 1 before halving
    // rounds it, e.g. 364 pixels gives 14, then (14 + 1) / 2 = 7.
    int baseX = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    // A rounded-up division giving the smallest base width at which the label's units, four to a
    // base width, hold its text, e.g. "Output File:" 130 pixels wide in 34 units gives (520 + 33)
    // / 34 = 16.
    for (const Label& l : kLabels) baseX = qMax(baseX, (metrics.horizontalAdvance(QString::fromLatin1(l.text)) * 4 + l.dlu.width() - 1) / l.dlu.width());
    // qMax keeps both bases at least 1, so no rectangle collapses to zero.
    const pipeline::DialogUnits units{qMax(1, baseX), qMax(1, metrics.height())};
    auto place = [&](QWidget* w, QRect dlu) {
        QRect r = units.toPixels(dlu);
        if (qobject_cast<QCheckBox*>(w)) r.setWidth(qMax(r.width(), w->sizeHint().width()));
        w->setGeometry(r);
    };
    // The page is 241 by 120 dialog units.
    resize(units.toPixels({0, 0, 241, 120}).size());

    for (const Label& l : kLabels) place(new QLabel(QString::fromLatin1(l.text), this), l.dlu);
    auto edit = [&](const char* name, QRect dlu) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        place(e, dlu);
        // textEdited fires only for user typing, not for setText, so filling the edits emits
        // nothing.
        connect(e, &QLineEdit::textEdited, this, &NetsoundPageWidget::changed);
        return e;
    };
    file_ = edit("outputFile", {41, 7, 102, 14});
    browse_ = new QPushButton(QStringLiteral("..."), this);
    browse_->setObjectName(QStringLiteral("browse"));
    place(browse_, {144, 8, 12, 12});
    title_ = edit("title", {41, 22, 102, 14});
    author_ = edit("author", {41, 37, 102, 14});
    copyright_ = edit("copyright", {41, 52, 102, 14});

    // The group box is only a frame; the combo box is a sibling placed inside its area, not its
    // child.
    place(new QGroupBox(QStringLiteral("Audio Quality"), this), {151, 24, 83, 37});
    // A drop-down combo box: its text can be typed as well as chosen.
    codec_ = new QComboBox(this);
    codec_->setObjectName(QStringLiteral("audioQuality"));
    codec_->setEditable(true);
    // Typed text is not added to the list; Apply matches it against the items.
    codec_->setInsertPolicy(QComboBox::NoInsert);
    const QRect box = units.toPixels({154, 37, 76, 59});
    // Only the box's x, y and width come from the rectangle; the height is the combo's own size
    // hint.
    codec_->setGeometry(box.x(), box.y(), box.width(), codec_->sizeHint().height());

    perfectPlay_ = new QCheckBox(QStringLiteral("Perfect Play"), this);
    perfectPlay_->setObjectName(QStringLiteral("perfectPlay"));
    place(perfectPlay_, {36, 83, 52, 10});
    selectiveRecord_ = new QCheckBox(QStringLiteral("Selective Record"), this);
    selectiveRecord_->setObjectName(QStringLiteral("selectiveRecord"));
    place(selectiveRecord_, {128, 82, 68, 10});

    connect(browse_, &QPushButton::clicked, this, &NetsoundPageWidget::changed);
    connect(browse_, &QPushButton::clicked, this, &NetsoundPageWidget::browseClicked);
    // activated fires only on a user's choice, not on setCurrentIndex.
    connect(codec_, &QComboBox::activated, this, &NetsoundPageWidget::changed);
    connect(codec_->lineEdit(), &QLineEdit::textEdited, this, &NetsoundPageWidget::changed);
    connect(perfectPlay_, &QCheckBox::clicked, this, &NetsoundPageWidget::changed);
    connect(selectiveRecord_, &QCheckBox::clicked, this, &NetsoundPageWidget::changed);
}

}  // namespace zm::netsound
