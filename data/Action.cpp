/*
 * Implements the cAction pieces that are not inline: a constructor that gives each instance its
 * own debug id, the `TextFont` put-by-reference that accepts only font objects, and the automation
 * member table. The table maps each dispatch id and name to the accessors in Action.h, so
 * late-bound callers reach the same fields as direct C++ callers.
 */
#include "data/Action.h"

#include "data/DispatchHelpers.h"
#include "data/InstanceCounter.h"

namespace zmdata {

// Each instance takes the next debug id once, at construction; the table offers no put for it.
Action::Action() : classDebugId_(nextClassDebugId()) {}

HRESULT Action::SetTextFont(zm::IUnknown* font)
{
    ComPtr<IFontDisp> f;
    // A null font gets past the check with `f` still empty, so it clears the font. An object
    // without IFontDisp raises a type mismatch that names "cAction" and leaves the old font in
    // place.
    if (font && zm::failed(font->QueryInterface(IFontDisp::iid, f.put()))) return zm::raise(zm::VBE_TYPE_MISMATCH, typeName());
    textFont_ = f;
    return zm::S_OK;
}

const zm::DispatchTable<Action>& Action::dispatchTable()
{
    using namespace detail;
    using zm::VarType;
    using A = Action;
    namespace id = ActionDispId;
    // The table is built once, on the first call, and shared by every instance after that. Get and
    // put entries for one property share the same id.
    static const zm::DispatchTable<Action> table{
        propGet<A, &A::Link>(id::Link, "Link", VarType::String),
        propPut<A, &A::SetLink>(id::Link, "Link", VarType::String),
        propGet<A, &A::Frame>(id::Frame, "Frame", VarType::String),
        propPut<A, &A::SetFrame>(id::Frame, "Frame", VarType::String),
        propGet<A, &A::SelStart>(id::SelStart, "SelStart", VarType::Long),
        propPut<A, &A::SetSelStart>(id::SelStart, "SelStart", VarType::Long),
        propGet<A, &A::SelEnd>(id::SelEnd, "SelEnd", VarType::Long),
        propPut<A, &A::SetSelEnd>(id::SelEnd, "SelEnd", VarType::Long),
        propGet<A, &A::DisplayTime>(id::DisplayTime, "DisplayTime", VarType::Long),
        propPut<A, &A::SetDisplayTime>(id::DisplayTime, "DisplayTime", VarType::Long),
        propGet<A, &A::JumpTo>(id::JumpTo, "JumpTo", VarType::Long),
        propPut<A, &A::SetJumpTo>(id::JumpTo, "JumpTo", VarType::Long),
        propGet<A, &A::WindowLeft>(id::WindowLeft, "WindowLeft", VarType::Long),
        propPut<A, &A::SetWindowLeft>(id::WindowLeft, "WindowLeft", VarType::Long),
        propGet<A, &A::WindowTop>(id::WindowTop, "WindowTop", VarType::Long),
        propPut<A, &A::SetWindowTop>(id::WindowTop, "WindowTop", VarType::Long),
        propGet<A, &A::WindowWidth>(id::WindowWidth, "WindowWidth", VarType::Long),
        propPut<A, &A::SetWindowWidth>(id::WindowWidth, "WindowWidth", VarType::Long),
        propGet<A, &A::WindowHeight>(id::WindowHeight, "WindowHeight", VarType::Long),
        propPut<A, &A::SetWindowHeight>(id::WindowHeight, "WindowHeight", VarType::Long),
        propPut<A, &A::SetActionID>(id::ActionID, "ActionID", VarType::Long),
        propGet<A, &A::ActionID>(id::ActionID, "ActionID", VarType::Long),
        propGet<A, &A::ClassDebugID>(id::ClassDebugID, "ClassDebugID", VarType::Variant),
        propGet<A, &A::TextFont>(id::TextFont, "TextFont", VarType::Object),
        undescribed<A>(id::TextFont, "TextFont"),
        propPutRef<A, &A::SetTextFont>(id::TextFont, "TextFont"),
    };
    return table;
}

}  // namespace zmdata
