/*
 * Implements the key frame object. Every accessor goes through values(), which gives the list's
 * entry while the key frame is a view and its own copy otherwise, so a view reads and writes the
 * list directly.
 */
#include "data/KeyFrame.h"

#include "data/DispatchHelpers.h"
#include "data/InstanceCounter.h"
#include "data/KeyFrameList.h"

namespace zmdata {

// Each key frame takes the next creation number of the thread that makes it.
KeyFrame::KeyFrame() : classDebugId_(nextClassDebugId()) {}

KeyFrame::~KeyFrame()
{
    // A view that is still attached tells its list, which drops it from its views, clears the
    // entry's Viewed flag and releases the reference the view held.
    if (list_) list_->forgetView(*this);
}

KeyFrameSlot& KeyFrame::values() { return list_ ? list_->slotAt(at_) : own_; }

void KeyFrame::SetFrame(std::int32_t v)
{
    // On a view the frame goes through setFrame, so the list can recount the order of the
    // neighbouring entries; other fields are written to the entry directly.
    if (list_)
        list_->setFrame(at_, v);
    else
        own_.frame = v;
}

const zm::DispatchTable<KeyFrame>& KeyFrame::dispatchTable()
{
    using namespace detail;
    using zm::VarType;
    using K = KeyFrame;
    namespace id = KeyFrameDispId;
    // Built once on first use; each property pairs a put and a get under one dispatch ID.
    static const zm::DispatchTable<KeyFrame> table{
        propPut<K, &K::SetOffset>(id::Offset, "Offset", VarType::Integer),
        propGet<K, &K::Offset>(id::Offset, "Offset", VarType::Integer),
        propPut<K, &K::SetPosition>(id::Position, "Position", VarType::Long),
        propGet<K, &K::Position>(id::Position, "Position", VarType::Long),
        propPut<K, &K::SetIsEndFrame>(id::IsEndFrame, "IsEndFrame", VarType::Boolean),
        propGet<K, &K::IsEndFrame>(id::IsEndFrame, "IsEndFrame", VarType::Boolean),
        propPut<K, &K::SetY2>(id::Y2, "Y2", VarType::Integer),
        propGet<K, &K::Y2>(id::Y2, "Y2", VarType::Integer),
        propPut<K, &K::SetX2>(id::X2, "X2", VarType::Integer),
        propGet<K, &K::X2>(id::X2, "X2", VarType::Integer),
        propPut<K, &K::SetY1>(id::Y1, "Y1", VarType::Integer),
        propGet<K, &K::Y1>(id::Y1, "Y1", VarType::Integer),
        propPut<K, &K::SetX1>(id::X1, "X1", VarType::Integer),
        propGet<K, &K::X1>(id::X1, "X1", VarType::Integer),
        propPut<K, &K::SetFrame>(id::Frame, "Frame", VarType::Long),
        propGet<K, &K::Frame>(id::Frame, "Frame", VarType::Long),
        propGet<K, &K::ClassDebugID>(id::ClassDebugID, "ClassDebugID", VarType::Variant),
    };
    return table;
}

}  // namespace zmdata
