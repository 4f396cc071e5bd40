/*
 * Draws a flat tool button with a masked picture. The style decides whether the button is
 * checkable, and each picture or mask setter stores its value and rebuilds the icon through
 * face().
 */
#include "platform/ui/Pushpad.h"

#include <QBitmap>
#include <QPixmap>

namespace zm {

Pushpad::Pushpad(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    // QToolButton toggles a checkable button before it emits clicked(), so listeners read the
    // new state, as callers of the control expect.
    connect(this, &QToolButton::clicked, this, &Pushpad::pushpadClicked);
}

void Pushpad::setStyle(Style style)
{
    style_ = style;
    setCheckable(style == Style::Toggle);
    // Switching to Push also clears the checked state, so a button left down as Toggle springs
    // back.
    if (style == Style::Push) setChecked(false);
}

void Pushpad::setMaskColor(const QColor& c)
{
    maskColor_ = c;
    refreshFace();
}

void Pushpad::setUseMaskColor(bool use)
{
    useMaskColor_ = use;
    refreshFace();
}

void Pushpad::setPicture(const QImage& picture)
{
    picture_ = picture;
    refreshFace();
}

QPixmap Pushpad::face(const QImage& picture, const QColor& mask, bool useMask)
{
    QPixmap pixmap = QPixmap::fromImage(picture);
    // MaskInColor makes the pixels that match the mask colour transparent; a null picture gets no
    // mask.
    if (useMask && !picture.isNull()) pixmap.setMask(pixmap.createMaskFromColor(mask, Qt::MaskInColor));
    return pixmap;
}

void Pushpad::refreshFace()
{
    const QPixmap pixmap = face(picture_, maskColor_, useMaskColor_);
    setIcon(QIcon(pixmap));
    // The icon is sized to the picture; a null picture keeps the previous icon size.
    if (!pixmap.isNull()) setIconSize(pixmap.size());
}

}  // namespace zm
