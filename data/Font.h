/*
 * Describes a font as plain fields behind IFontDisp, reported under the type name "StdFont". Every
 * setter stores its value unchecked, and no property affects another. A new font starts as "MS
 * Sans Serif" at 8.25 with weight 400, charset 0 and no styles.
 */
#pragma once
// The font object that cAction.TextFont holds: a description only (name, size, styles); whoever
// shows text makes the real font from it.

#include "interfaces/zmData.h"

namespace zmdata {

class Font : public zm::DispatchObject<Font, IFontDisp> {
public:
    QString Name() override { return name_; }
    void SetName(const QString& v) override { name_ = v; }
    double Size() override { return size_; }
    void SetSize(double v) override { size_ = v; }
    bool Bold() override { return bold_; }
    // Setting Bold does not change Weight, and setting Weight does not change Bold; the two can
    // disagree.
    void SetBold(bool v) override { bold_ = v; }
    bool Italic() override { return italic_; }
    void SetItalic(bool v) override { italic_ = v; }
    bool Underline() override { return underline_; }
    void SetUnderline(bool v) override { underline_ = v; }
    bool Strikethrough() override { return strikethrough_; }
    void SetStrikethrough(bool v) override { strikethrough_ = v; }
    std::int16_t Weight() override { return weight_; }
    void SetWeight(std::int16_t v) override { weight_ = v; }
    std::int16_t Charset() override { return charset_; }
    void SetCharset(std::int16_t v) override { charset_ = v; }

    static const zm::DispatchTable<Font>& dispatchTable();
    static QString typeName() { return QStringLiteral("StdFont"); }

private:
    QString name_ = QStringLiteral("MS Sans Serif");
    double size_ = 8.25;
    bool bold_ = false;
    bool italic_ = false;
    bool underline_ = false;
    bool strikethrough_ = false;
    std::int16_t weight_ = 400;
    std::int16_t charset_ = 0;
};

}  // namespace zmdata
