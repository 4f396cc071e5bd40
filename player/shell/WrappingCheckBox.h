#pragma once
// A check box whose caption wraps at word boundaries onto as many lines as its width needs, so a
// long caption is never cut at a narrow window width.

#include <QCheckBox>
#include <functional>

namespace zm::player {

class WrappingCheckBox : public QCheckBox {
public:
    explicit WrappingCheckBox(const QString& caption, QWidget* parent = nullptr);

    // The caption as given, without the line breaks the width put in.
    QString caption() const { return caption_; }
    QSize minimumSizeHint() const override;

    // The words of `text` in lines no wider than `width` as `measure` gives widths; a word wider
    // than that stands alone on its line.
    static QStringList wrap(const QString& text, int width, const std::function<int(const QString&)>& measure);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void rewrap();
    int textWidth() const;

    QString caption_;
};

}  // namespace zm::player
