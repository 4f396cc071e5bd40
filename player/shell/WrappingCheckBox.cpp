/*
 * Keeps the check box's shown text as a line-broken copy of caption_, wrapped again whenever the
 * size, font or style changes. minimumSizeHint lets layouts shrink it to the widest word. wrap is
 * a pure greedy word fill with the measure passed in, so rewrap supplies font metrics that ignore
 * the mnemonic ampersand.
 */
#include "player/shell/WrappingCheckBox.h"

#include <QEvent>
#include <QStyleOptionButton>
#include <algorithm>

namespace zm::player {

namespace {
// The width a line shows: its mnemonic marker takes no room.
QString shown(const QString& line)
{
    // Only the first '&' is removed, so "&&" keeps one.
    QString s = line;
    const int amp = s.indexOf(QLatin1Char('&'));
    if (amp >= 0) s.remove(amp, 1);
    return s;
}
}  // namespace

WrappingCheckBox::WrappingCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent), caption_(caption) {}

QStringList WrappingCheckBox::wrap(const QString& text, int width, const std::function<int(const QString&)>& measure)
{
    QStringList lines;
    QString line;
    // Skipping empty parts collapses runs of spaces, so the wrapped text has single spaces.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // An empty line always takes the word, which is how an overlong word ends up alone.
        // Example: width 50, ten per character, "ab cd ef" gives "ab cd" (50) and then "ef".
        if (line.isEmpty() || measure(longer) <= width) {
            line = longer;
            continue;
        }
        lines << line;
        line = word;
    }
    if (!line.isEmpty()) lines << line;
    return lines;
}

int WrappingCheckBox::textWidth() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // The rect is set to the widget's current size so the style gives the content area for this
    // width.
    option.rect = rect();
    return style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this).width();
}

void WrappingCheckBox::rewrap()
{
    const QFontMetrics metrics = fontMetrics();
    const int width = textWidth() - 2;  // the style keeps a pixel of room on each side of the text
    const QString wrapped = wrap(caption_, width, [&](const QString& s) { return metrics.horizontalAdvance(shown(s)); }).join(QLatin1Char('\n'));
    // Comparing first keeps setText from running on every resize that leaves the line breaks
    // unchanged.
    if (wrapped != text()) setText(wrapped);
}

QSize WrappingCheckBox::minimumSizeHint() const
{
    // As narrow as the widest word: the caption wraps to whatever width the layout gives.
    const QFontMetrics metrics = fontMetrics();
    int widest = 0;
    for (const QString& word : caption_.split(QLatin1Char(' '), Qt::SkipEmptyParts)) widest = std::max(widest, metrics.horizontalAdvance(shown(word)));
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this)
                          + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
    // The width is the indicator, the label spacing and the widest word plus 4. The height stays
    // the base class's hint.
    return QSize(indicator + widest + 4, QCheckBox::minimumSizeHint().height());
}

void WrappingCheckBox::resizeEvent(QResizeEvent* e)
{
    QCheckBox::resizeEvent(e);
    // Wrapping after the base handler means the new rect is in place when textWidth reads it.
    rewrap();
}

void WrappingCheckBox::changeEvent(QEvent* e)
{
    QCheckBox::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) rewrap();
}

}  // namespace zm::player
