#pragma once
// ComboText: a caption over a drop-down list. A click on the enabled caption drops the list and
// raises Click; the list closing after that, and every choice of an entry (by the user or
// through ListIndex), raise Changed.

#include "interfaces/Fieldbox.h"
#include "platform/ui/ControlObject.h"
#include "platform/ui/OleColor.h"
#include "widgets/fieldbox/ComboTextView.h"

namespace zm::controls {

class ComboText : public ControlObject<ComboText, _ComboText, ComboTextView> {
public:
    ComboText();
    ~ComboText() override;

    std::int16_t ListIndex() override;
    HRESULT SetListIndex(std::int16_t index) override;
    HRESULT List(std::int16_t index, QString& out) override;
    HRESULT SetList(std::int16_t index, const QString& text) override;
    std::int16_t ListCount() override;
    std::int32_t ForeColor() override { return foreColor_; }
    void SetForeColor(std::int32_t color) override;
    void Refresh() override;
    HRESULT AddItem(const QString& item, const Variant& index) override;
    HRESULT RemoveItem(std::int16_t index) override;
    QString Caption() override;
    void SetCaption(const QString& caption) override;
    bool Enabled() override;
    void SetEnabled(bool enabled) override;
    std::int32_t hWnd() override;
    void Clear() override;

    HRESULT InitNew() override;
    HRESULT Load(PropertyBag& bag) override;
    HRESULT Save(PropertyBag& bag) override;

    // Whether the caption dropped the list and its closing is still awaited.
    bool hooked() const { return hooked_; }

    static const DispatchTable<ComboText>& dispatchTable();
    static QString typeName() { return QStringLiteral("ComboText"); }

private:
    void captionClicked();
    void listClosed();
    void entryChosen();
    void applyColors();
    HRESULT fail(HRESULT number) const;

    bool hooked_ = false;
    std::int32_t backColor_ = kSysButtonFace;
    std::int32_t foreColor_ = kSysButtonText;
    std::int16_t backStyle_ = 1;
};

}  // namespace zm::controls
