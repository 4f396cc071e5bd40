#pragma once
// The standard font object: a font's description (name, size, styles, weight, character set)
// with the members and identifiers of the automation standard font. Whoever shows text makes the
// real font from it; a holder that shows it listens to FontChanged to follow later changes, so a
// script's `font.Size = 12` reaches the text it is the font of.

#include "platform/automation/Events.h"

#include <QString>
#include <cstdint>

namespace zm {

namespace FontDispId {
constexpr DispId Name = 0;
constexpr DispId Size = 2;
constexpr DispId Bold = 3;
constexpr DispId Italic = 4;
constexpr DispId Underline = 5;
constexpr DispId Strikethrough = 6;
constexpr DispId Weight = 7;
constexpr DispId Charset = 8;
}  // namespace FontDispId

// Event interface of the font: FontChanged(PropertyName String) after every put.
constexpr Guid kFontEvents = Guid::parse("4EF6100A-AF88-11D0-9846-00C04FC29993");
namespace FontEvent {
constexpr DispId FontChanged = 9;
}

struct IFontDisp : IDispatch {
    static constexpr Guid iid = Guid::parse("A6B97DBD-1E31-468E-94A3-86455A2B9ACD");
    using Base = IDispatch;
    virtual QString Name() = 0;
    virtual void SetName(const QString& v) = 0;
    virtual double Size() = 0;  // points, kept to four decimals
    virtual void SetSize(double v) = 0;
    // Bold is the weight seen two ways: a weight above 500 is bold; Bold put gives 700 or 400.
    virtual bool Bold() = 0;
    virtual void SetBold(bool v) = 0;
    virtual bool Italic() = 0;
    virtual void SetItalic(bool v) = 0;
    virtual bool Underline() = 0;
    virtual void SetUnderline(bool v) = 0;
    virtual bool Strikethrough() = 0;
    virtual void SetStrikethrough(bool v) = 0;
    virtual std::int16_t Weight() = 0;
    virtual void SetWeight(std::int16_t v) = 0;
    virtual std::int16_t Charset() = 0;
    virtual void SetCharset(std::int16_t v) = 0;

protected:
    ~IFontDisp() = default;
};

class StdFont : public DispatchObject<StdFont, IFontDisp, IConnectionPoints> {
public:
    QString Name() override { return name_; }
    void SetName(const QString& v) override;
    double Size() override { return size_; }
    void SetSize(double v) override;
    bool Bold() override { return weight_ > 500; }
    void SetBold(bool v) override;
    bool Italic() override { return italic_; }
    void SetItalic(bool v) override;
    bool Underline() override { return underline_; }
    void SetUnderline(bool v) override;
    bool Strikethrough() override { return strikethrough_; }
    void SetStrikethrough(bool v) override;
    std::int16_t Weight() override { return weight_; }
    void SetWeight(std::int16_t v) override;
    std::int16_t Charset() override { return charset_; }
    void SetCharset(std::int16_t v) override;

    HRESULT Advise(const Guid& eventIid, IDispatch* sink, std::uint32_t* cookie) override;
    HRESULT Unadvise(const Guid& eventIid, std::uint32_t cookie) override;

    static const DispatchTable<StdFont>& dispatchTable();
    static QString typeName() { return QStringLiteral("StdFont"); }

private:
    void changed(const char* member);

    QString name_ = QStringLiteral("MS Sans Serif");
    double size_ = 8.25;
    bool italic_ = false;
    bool underline_ = false;
    bool strikethrough_ = false;
    std::int16_t weight_ = 400;
    std::int16_t charset_ = 0;
    EventSource events_{kFontEvents};
};

}  // namespace zm
