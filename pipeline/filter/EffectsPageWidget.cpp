/*
 * Builds the "Special Effects" page's controls at rectangles given in dialog units, converted to
 * pixels from the widget font's average character width and height. The radio buttons join one
 * exclusive button group under their identifiers, so the group's checked id and its button lookup
 * use those same numbers. Clicking a radio button, typing in an edit or pressing the browse button
 * emits changed, and the browse button then also emits browseClicked.
 */
#include "pipeline/filter/EffectsPageWidget.h"

#include "platform/ui/DialogUnits.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zm::pipeline {

namespace {

struct RadioSpec {
    int id;
    const char* caption;
    QRect dlu;
};

constexpr RadioSpec kRadios[] = {
    {1002, "No Effects", {5, 25, 47, 10}}, {1003, "WhiteLine", {5, 40, 44, 9}}, {1004, "HighLight", {5, 55, 44, 9}},
    {1005, "Darken", {5, 70, 41, 11}},     {1006, "Grey", {5, 85, 44, 11}},     {1007, "XOR", {60, 25, 41, 10}},
    {1008, "Red", {60, 40, 41, 9}},        {1009, "Green", {60, 55, 41, 9}},    {1010, "Blue", {60, 70, 41, 9}},
    {1011, "FileDefine", {60, 85, 48, 9}},
};

}  // namespace

EffectsPageWidget::EffectsPageWidget(QWidget* parent) : QWidget(parent), effects_(new QButtonGroup(this))
{
    setWindowTitle(QStringLiteral("Special Effects"));
    const QFontMetrics metrics(font());
    // qMax keeps both bases at least 1, so a font that reports zero width or height never hands
    // the conversion a zero base.
    const DialogUnits units{qMax(1, metrics.averageCharWidth()), qMax(1, metrics.height())};
    auto place = [&](QWidget* w, QRect dlu) { w->setGeometry(units.toPixels(dlu)); };
    resize(units.toPixels({0, 0, 233, 113}).size());

    place(new QGroupBox(QStringLiteral("Special Effect"), this), {4, 10, 115, 95});
    for (const RadioSpec& r : kRadios) {
        auto* button = new QRadioButton(QString::fromLatin1(r.caption), this);
        button->setObjectName(QStringLiteral("effect%1").arg(r.id));
        place(button, r.dlu);
        effects_->addButton(button, r.id);
    }
    place(new QGroupBox(QStringLiteral("Timing"), this), {125, 11, 87, 51});
    auto edit = [&](const char* name, QRect dlu) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        place(e, dlu);
        // textEdited fires only for the user's typing and not for setText, so filling the edits
        // from code does not emit changed.
        connect(e, &QLineEdit::textEdited, this, &EffectsPageWidget::changed);
        return e;
    };
    auto* startLabel = new QLabel(QStringLiteral("&Start"), this);
    place(startLabel, {132, 27, 25, 9});
    start_ = edit("start", {165, 24, 40, 13});
    startLabel->setBuddy(start_);
    auto* lengthLabel = new QLabel(QStringLiteral("&Length"), this);
    place(lengthLabel, {132, 46, 25, 9});
    length_ = edit("length", {165, 44, 40, 13});
    lengthLabel->setBuddy(length_);
    place(new QLabel(QStringLiteral("ZmName:"), this), {125, 72, 41, 12});
    content_ = edit("contentFile", {125, 85, 79, 12});
    browse_ = new QPushButton(QStringLiteral("..."), this);
    browse_->setObjectName(QStringLiteral("browse"));
    place(browse_, {201, 85, 12, 11});

    connect(effects_, &QButtonGroup::idClicked, this, &EffectsPageWidget::changed);
    // This is connected before browseClicked, so changed is emitted first and the page is marked
    // dirty before the file dialog opens.
    connect(browse_, &QPushButton::clicked, this, &EffectsPageWidget::changed);
    connect(browse_, &QPushButton::clicked, this, &EffectsPageWidget::browseClicked);
}

}  // namespace zm::pipeline
