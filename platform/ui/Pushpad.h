#pragma once
// The Pushpad tool-bar button: a flat button with a picture whose mask colour is drawn
// transparent. Style Push clicks and springs back; style Toggle stays checked after a click until
// the next click or a caller releases it. clicked() comes once per click on an enabled button,
// after the click has toggled the checked state.

#include <QColor>
#include <QToolButton>

namespace zm {

class Pushpad : public QToolButton {
    Q_OBJECT
public:
    enum class Style { Push = 0, Toggle = 1 };

    explicit Pushpad(QWidget* parent = nullptr);

    Style style() const { return style_; }
    void setStyle(Style style);

    // RGB 192, 192, 192 by default; the pixels of this colour are transparent when enabled.
    QColor maskColor() const { return maskColor_; }
    void setMaskColor(const QColor& c);
    bool useMaskColor() const { return useMaskColor_; }
    void setUseMaskColor(bool use);

    QImage picture() const { return picture_; }
    void setPicture(const QImage& picture);

    // The picture as drawn: the mask colour cut out when asked for.
    static QPixmap face(const QImage& picture, const QColor& mask, bool useMask);

signals:
    void pushpadClicked();

private:
    void refreshFace();

    Style style_ = Style::Push;
    QColor maskColor_{192, 192, 192};
    bool useMaskColor_ = true;
    QImage picture_;
};

}  // namespace zm
