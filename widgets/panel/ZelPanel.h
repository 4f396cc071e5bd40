/*
 * Declares the panel control. The getters return stored fields, except Enabled and Font, which
 * come from the view. The field initializers match the defaults that InitNew, Load and Save use,
 * so a fresh control and a bag without these properties agree.
 */
#pragma once
// ZelPanel: the bevelled panel control of Zel3D.

#include "interfaces/Zel3D.h"
#include "platform/ui/ControlObject.h"
#include "platform/ui/OleColor.h"
#include "widgets/panel/ZelPanelView.h"

namespace zm::controls {

class ZelPanel : public ControlObject<ZelPanel, _ZelPanel, ZelPanelView> {
public:
    ZelPanel();

    std::int16_t BorderStyle() override { return borderStyle_; }
    void SetBorderStyle(std::int16_t style) override;
    BevelType BevelInner() override { return inner_; }
    void SetBevelInner(BevelType bevel) override;
    std::int16_t BevelWidth() override { return bevelWidth_; }
    void SetBevelWidth(std::int16_t width) override;
    std::int32_t BackColor() override { return backColor_; }
    void SetBackColor(std::int32_t color) override;
    std::int32_t ForeColor() override { return foreColor_; }
    void SetForeColor(std::int32_t color) override;
    bool Enabled() override;
    void SetEnabled(bool enabled) override;
    QString Font() override;
    void SetFont(const QString& font) override;
    std::int16_t BackStyle() override { return backStyle_; }
    HRESULT SetBackStyle(std::int16_t style) override;
    void Refresh() override;
    BevelType BevelOuter() override { return outer_; }
    void SetBevelOuter(BevelType bevel) override;

    HRESULT InitNew() override;
    HRESULT Load(PropertyBag& bag) override;
    HRESULT Save(PropertyBag& bag) override;

    static const DispatchTable<ZelPanel>& dispatchTable();
    static QString typeName() { return QStringLiteral("ZelPanel"); }

private:
    void applyBevels();
    void applyColors();

    std::int16_t borderStyle_ = 0;
    // inner_ and outer_ reach bevelRuns as plain integers. Any long cast into BevelType is stored
    // and saved, but values other than 1 and 2 paint no bevel.
    BevelType inner_ = BevelType::None;
    std::int16_t bevelWidth_ = 1;
    std::int32_t backColor_ = kSysButtonFace;
    std::int32_t foreColor_ = kSysButtonText;
    // Only 0 or 1 is ever stored: SetBackStyle rejects other values and Load folds any nonzero
    // value to 1.
    std::int16_t backStyle_ = 1;
    BevelType outer_ = BevelType::Raised;
};

}  // namespace zm::controls
