/*
 * Implements one hotspot object with its segments, action, shape, effect and key frames. Key
 * frames live in a KeyFrameList that is normally sorted by frame. AddKeyFrame and DelKeyFrame use
 * a binary search when the frames ascend and a linear walk when they do not, so both stay correct
 * after an out-of-order Frame put. Lookups use 1-based indexes or a frame key. dispatchTable maps
 * dispatch ids and names onto these members for late-bound callers.
 */
#include "data/ZmObject.h"

#include "data/Action.h"
#include "data/DispatchHelpers.h"
#include "data/InstanceCounter.h"
#include "data/KeyFrame.h"

#include <limits>

namespace zmdata {

namespace {

// 32767 is the largest 1-based position the 16-bit index space allows; insertionPoint refuses to
// go past it.
constexpr std::int32_t kMaxPosition = std::numeric_limits<std::int16_t>::max();

}  // namespace

// Every new object gets its own debug id and an empty key-frame list.
ZmObject::ZmObject() : classDebugId_(nextClassDebugId()), keyFrames_(KeyFrameList::create())
{
    // Installs a default action (link to HTML) so Action never returns null, even on a new object.
    ComPtr<zmdata::Action> action = zm::make<zmdata::Action>();
    action->SetActionID(actlinkToHTML);
    action_ = action;
}

HRESULT ZmObject::SetSegments(zm::IUnknown* collection)
{
    ComPtr<zm::ICollection> c;
    // A null collection is accepted and clears the segments; a non-null object that is not a
    // collection is rejected and the old segments stay.
    if (collection && zm::failed(collection->QueryInterface(zm::ICollection::iid, c.put())))
        return zm::raise(zm::VBE_TYPE_MISMATCH, typeName());
    segments_ = c;
    return zm::S_OK;
}

HRESULT ZmObject::SetAction(zm::IUnknown* action)
{
    // An object always has an action: readers, writers and viewers rely on it.
    ComPtr<_cAction> a;
    // Unlike segments, null is refused here, and the previous action stays on any failure.
    if (!action || zm::failed(action->QueryInterface(_cAction::iid, a.put()))) return zm::raise(zm::VBE_TYPE_MISMATCH, typeName());
    action_ = a;
    return zm::S_OK;
}

HRESULT ZmObject::insertionPoint(std::int32_t fm, std::int32_t& position) const
{
    // The walk from the front stops at the first key frame with a greater Frame. While frames
    // ascend (they do unless a Frame put or an item added through the collection upset them)
    // a binary search stops at the same place.
    KeyFrameList& keys = *keyFrames_;
    qsizetype at = 0;
    if (keys.framesAscend()) {
        at = keys.firstAbove(fm);
    } else {
        // The linear walk stops at the first key frame with a greater frame. Example: frames 10,
        // 20, 30 and fm 20 give at 2, so position 3, which puts the new key after the existing 20.
        for (std::int32_t frame = 0; at < keys.size() && at < kMaxPosition; ++at) {
            // An item with no readable frame, which can be an item added through the collection,
            // makes the whole search fail.
            if (!keys.frameAt(at, frame)) return zm::raise(zm::VBE_TYPE_MISMATCH, typeName());
            if (frame > fm) break;
        }
    }
    // at equals kMaxPosition when the walk ran out at the cap, so the result would not fit in 16
    // bits.
    if (at + 1 > kMaxPosition) return zm::raise(zm::VBE_OVERFLOW, typeName());
    position = static_cast<std::int32_t>(at + 1);
    return zm::S_OK;
}

HRESULT ZmObject::AddKeyFrame(std::int32_t fm, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, bool isEndFrame,
                              ComPtr<_cKeyFrame>& out)
{
    // Cleared first, so every early return leaves out empty.
    out.reset();
    const qsizetype held = keyFrames_->placeOfKey(fm);
    if (held >= 0) {
        // The key is taken: by a key frame, which AddKeyFrame leaves alone, or by another item
        // added through the collection, which the collection refuses to add beside.
        return keyFrames_->keyFrameAt(held) ? zm::S_OK : zm::raise(zm::VBE_KEY_EXISTS, QStringLiteral("Collection"));
    }
    std::int32_t p = 0;
    const HRESULT r = insertionPoint(fm, p);
    if (zm::failed(r)) return r;
    // insertionPoint is 1-based and the list is 0-based, so position p goes to index p - 1.
    out = keyFrames_->insert(p - 1, KeyFrameSlot::of(fm, x1, y1, x2, y2, isEndFrame));
    return zm::S_OK;
}

bool ZmObject::DelKeyFrame(std::int32_t fm)
{
    KeyFrameList& keys = *keyFrames_;
    if (keys.framesAscend()) {
        // Finds the first key frame with frame not below fm; it is the one to delete only when its
        // frame equals fm exactly.
        const qsizetype at = keys.firstNotBelow(fm);
        std::int32_t frame = 0;
        if (at >= keys.size() || !keys.frameAt(at, frame) || frame != fm) return false;
        keys.removeAt(at);
        return true;
    }
    // Unsorted case: removes only the first key frame whose frame matches and skips items whose
    // frame cannot be read.
    for (qsizetype at = 0; at < keys.size(); ++at) {
        std::int32_t frame = 0;
        if (keys.frameAt(at, frame) && frame == fm) {
            keys.removeAt(at);
            return true;
        }
    }
    return false;
}

// Widening before subtracting 1 keeps an index of INT32_MIN from overflowing; a 1-based index maps
// to slot index - 1.
ComPtr<_cKeyFrame> ZmObject::GetKeyFrameByIndex(std::int32_t index) { return keyFrames_->keyFrameAt(qsizetype(index) - 1); }

ComPtr<_cKeyFrame> ZmObject::GetKeyFrameByTime(std::int32_t fm)
{
    const qsizetype at = keyFrames_->placeOfKey(fm);
    // No key frame at fm gives a null pointer, not an error.
    return at < 0 ? ComPtr<_cKeyFrame>() : keyFrames_->keyFrameAt(at);
}

const zm::DispatchTable<ZmObject>& ZmObject::dispatchTable()
{
    using namespace detail;
    using zm::Args;
    using zm::InvokeKind;
    using zm::ParamSpec;
    using zm::VarType;
    using zm::Variant;
    using O = ZmObject;
    namespace id = ObjectDispId;
    // Built once on first use and shared by every object; each entry pairs a dispatch id and name
    // with the call that serves it.
    static const zm::DispatchTable<ZmObject> table{
        propGet<O, &O::Segments>(id::Segments, "Segments", VarType::Object),
        undescribed<O>(id::Segments, "Segments"),
        propPutRef<O, &O::SetSegments>(id::Segments, "Segments"),
        propPutRef<O, &O::SetAction>(id::Action, "Action"),
        propGet<O, &O::Action>(id::Action, "Action", VarType::Object),
        propPut<O, &O::SetShape>(id::Shape, "Shape", VarType::Long),
        propGet<O, &O::Shape>(id::Shape, "Shape", VarType::Long),
        propPut<O, &O::SetEffect>(id::Effect, "Effect", VarType::Long),
        propGet<O, &O::Effect>(id::Effect, "Effect", VarType::Long),
        {id::AddKeyFrame, "AddKeyFrame", InvokeKind::Method, VarType::Object,
         {ParamSpec{VarType::Long, false, false, "fm"}, ParamSpec{VarType::Integer, false, false, "X1"},
          ParamSpec{VarType::Integer, false, false, "Y1"}, ParamSpec{VarType::Integer, false, false, "X2"},
          ParamSpec{VarType::Integer, false, false, "Y2"}, ParamSpec{VarType::Boolean, false, false, "IsEndFrame"}},
         [](O& o, Args& a, Variant& r) {
             ComPtr<_cKeyFrame> k;
             // Arguments are converted in order fm, X1, Y1, X2, Y2, IsEndFrame, which matches the
             // ParamSpec list above.
             const HRESULT hr = o.AddKeyFrame(a[0].asLong(), a[1].asInteger(), a[2].asInteger(), a[3].asInteger(), a[4].asInteger(),
                                              a[5].asBoolean(), k);
             // The result is set even on failure or an existing key, so a script gets Nothing in
             // those cases.
             r = Variant(k);
             return hr;
         }},
        {id::DelKeyFrame, "DelKeyFrame", InvokeKind::Method, VarType::Boolean, {ParamSpec{VarType::Long, false, false, "fm"}},
         [](O& o, Args& a, Variant& r) {
             // DelKeyFrame reports a missing frame through the boolean, so the call itself always
             // succeeds.
             r = Variant(o.DelKeyFrame(a[0].asLong()));
             return zm::S_OK;
         }},
        {id::GetKeyFrameByIndex, "GetKeyFrameByIndex", InvokeKind::Method, VarType::Object,
         {ParamSpec{VarType::Long, false, false, "Index"}},
         [](O& o, Args& a, Variant& r) {
             r = Variant(o.GetKeyFrameByIndex(a[0].asLong()));
             return zm::S_OK;
         }},
        {id::GetKeyFrameByTime, "GetKeyFrameByTime", InvokeKind::Method, VarType::Object,
         {ParamSpec{VarType::Long, false, false, "fm"}},
         [](O& o, Args& a, Variant& r) {
             r = Variant(o.GetKeyFrameByTime(a[0].asLong()));
             return zm::S_OK;
         }},
        propGet<O, &O::KeyframeNum>(id::KeyframeNum, "KeyframeNum", VarType::Long),
        propGet<O, &O::KeyFrames>(id::KeyFrames, "KeyFrames", VarType::Object),
        propPut<O, &O::SetDescription>(id::Description, "Description", VarType::String),
        propGet<O, &O::Description>(id::Description, "Description", VarType::String),
        propPut<O, &O::SetName>(id::Name, "Name", VarType::String),
        propGet<O, &O::Name>(id::Name, "Name", VarType::String),
        propGet<O, &O::ClassDebugID>(id::ClassDebugID, "ClassDebugID", VarType::Variant),
    };
    return table;
}

}  // namespace zmdata
