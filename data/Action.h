/*
 * Keeps the settings of one cAction as plain fields: link, frame, selection range, display time,
 * jump target, window box, action kind and text font. Every setter except the font's stores its
 * value without checking it. The debug id can only be read, and the font can only be set through
 * `SetTextFont`, which checks the object's interface.
 */
#pragma once
// cAction: what a click on a hotspot object does.

#include "interfaces/zmData.h"

namespace zmdata {

class Action : public zm::DispatchObject<Action, _cAction> {
public:
    Action();

    QString Link() override { return link_; }
    void SetLink(const QString& v) override { link_ = v; }
    QString Frame() override { return frame_; }
    void SetFrame(const QString& v) override { frame_ = v; }
    std::int32_t SelStart() override { return selStart_; }
    void SetSelStart(std::int32_t v) override { selStart_ = v; }
    std::int32_t SelEnd() override { return selEnd_; }
    void SetSelEnd(std::int32_t v) override { selEnd_ = v; }
    std::int32_t DisplayTime() override { return displayTime_; }
    void SetDisplayTime(std::int32_t v) override { displayTime_ = v; }
    std::int32_t JumpTo() override { return jumpTo_; }
    void SetJumpTo(std::int32_t v) override { jumpTo_ = v; }
    std::int32_t WindowLeft() override { return windowLeft_; }
    void SetWindowLeft(std::int32_t v) override { windowLeft_ = v; }
    std::int32_t WindowTop() override { return windowTop_; }
    void SetWindowTop(std::int32_t v) override { windowTop_ = v; }
    std::int32_t WindowWidth() override { return windowWidth_; }
    void SetWindowWidth(std::int32_t v) override { windowWidth_ = v; }
    std::int32_t WindowHeight() override { return windowHeight_; }
    void SetWindowHeight(std::int32_t v) override { windowHeight_ = v; }
    ActionType ActionID() override { return actionId_; }
    void SetActionID(ActionType v) override { actionId_ = v; }
    // Read-only, because the member table has no put for it.
    std::int32_t ClassDebugID() override { return classDebugId_; }
    ComPtr<IFontDisp> TextFont() override { return textFont_; }
    HRESULT SetTextFont(zm::IUnknown* font) override;

    static const zm::DispatchTable<Action>& dispatchTable();
    // `SetTextFont` also uses this as the error source.
    static QString typeName() { return QStringLiteral("cAction"); }

private:
    // Has no default; the constructor always sets it.
    std::int32_t classDebugId_;
    ActionType actionId_ = actNoAction;
    QString link_;
    QString frame_;
    // The selection starts at -1 for both ends, and the other numbers start at 0.
    std::int32_t selStart_ = -1;
    std::int32_t selEnd_ = -1;
    std::int32_t displayTime_ = 0;
    std::int32_t jumpTo_ = 0;
    std::int32_t windowLeft_ = 0, windowTop_ = 0, windowWidth_ = 0, windowHeight_ = 0;
    ComPtr<IFontDisp> textFont_;
};

}  // namespace zmdata
