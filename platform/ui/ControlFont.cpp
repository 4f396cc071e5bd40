/*
 * Reads and writes a widget's font as QFont text; the ambient text comes from the parent's font,
 * or from the application font when there is no parent.
 */
#include "platform/ui/ControlFont.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

namespace zm::controls {

QString fontText(const QWidget* w) { return w->font().toString(); }

QString ambientFontText(const QWidget* w)
{
    return w->parentWidget() ? w->parentWidget()->font().toString() : QApplication::font(w).toString();
}

bool applyFontText(QWidget* w, const QString& text)
{
    QFont f;
    // The font is set only after parsing succeeds, so bad text never touches the widget.
    if (text.isEmpty() || !f.fromString(text)) return false;
    w->setFont(f);
    return true;
}

}  // namespace zm::controls
