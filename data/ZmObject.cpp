#include "data/ZmObject.h"

#include "data/Action.h"
#include "data/DispatchHelpers.h"
#include "data/InstanceCounter.h"
#include "data/KeyFrame.h"

#include <limits>

namespace zmdata {

namespace {

constexpr std::int32_t kMaxPosition = std::numeric_limits<std::int16_t>::max();

ComPtr<_cKeyFrame> keyFrameOf(const zm::Variant& item) { return item.asUnknown().query<_cKeyFrame>(); }

}  // namespace

ZmObject::ZmObject() : classDebugId_(nextClassDebugId()), keyFrames_(zm::Collection::create())
{
    ComPtr<zmdata::Action> action = zm::make<zmdata::Action>();
    action->SetActionID(actlinkToHTML);
    action_ = action;
}

HRESULT ZmObject::SetSegments(zm::IUnknown* collection)
{
    ComPtr<zm::ICollection> c;
    if (collection && zm::failed(collection->QueryInterface(zm::ICollection::iid, c.put())))
        return zm::raise(zm::VBE_TYPE_MISMATCH, typeName());
    segments_ = c;
    return zm::S_OK;
}

HRESULT ZmObject::SetAction(zm::IUnknown* action)
{
    // An object always has an action: readers, writers and viewers rely on it.
    ComPtr<_cAction> a;
    if (!action || zm::failed(action->QueryInterface(_cAction::iid, a.put()))) return zm::raise(zm::VBE_TYPE_MISMATCH, typeName());
    action_ = a;
    return zm::S_OK;
}

QString ZmObject::keyOfFrame(std::int32_t fm)
{
    // At least five digits, leading zeros, the sign in front: "00005", "-00005", "123456".
    // Written by hand: a formatted print per key frame showed in the time a large file takes to read.
    char text[16];
    char* end = text + sizeof text;
    char* p = end;
    auto magnitude = static_cast<std::uint32_t>(fm < 0 ? -static_cast<std::int64_t>(fm) : fm);
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0 || end - p < 5);
    if (fm < 0) *--p = '-';
    return QString::fromLatin1(p, end - p);
}

HRESULT ZmObject::insertionPoint(std::int32_t fm, std::int32_t& position) const
{
    // Key frames are kept in ascending Frame order, so a binary search finds the place a walk
    // from the front would stop at, without a walk over thousands of key frames per insertion;
    // most key frames come in order and go to the end, which the first look finds.
    const std::int32_t count = keyFrames_->Count();
    std::int32_t lo = 1;
    std::int32_t hi = count + 1;
    if (count > 0) {
        std::int32_t last = 0;
        HRESULT r = frameAt(count, last);
        if (zm::failed(r)) return r;
        if (last <= fm) lo = hi;
    }
    while (lo < hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        std::int32_t frame = 0;
        HRESULT r = frameAt(mid, frame);
        if (zm::failed(r)) return r;
        if (frame > fm)
            hi = mid;
        else
            lo = mid + 1;
    }
    if (lo > kMaxPosition) return zm::raise(zm::VBE_OVERFLOW, typeName());
    position = lo;
    return zm::S_OK;
}

HRESULT ZmObject::frameAt(std::int32_t position, std::int32_t& frame) const
{
    ComPtr<_cKeyFrame> k = keyFrameOf(keyFrames_->at(position));
    if (!k) return zm::raise(zm::VBE_TYPE_MISMATCH, typeName());
    frame = k->Frame();
    return zm::S_OK;
}

HRESULT ZmObject::AddKeyFrame(std::int32_t fm, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, bool isEndFrame,
                              ComPtr<_cKeyFrame>& out)
{
    out.reset();
    const QString key = keyOfFrame(fm);
    if (keyFrameOf(keyFrames_->byKey(key))) return zm::S_OK;
    ComPtr<KeyFrame> k = zm::make<KeyFrame>();
    k->SetFrame(fm);
    k->SetX1(x1);
    k->SetY1(y1);
    k->SetX2(x2);
    k->SetY2(y2);
    k->SetIsEndFrame(isEndFrame);
    std::int32_t p = 0;
    HRESULT r = insertionPoint(fm, p);
    if (zm::failed(r)) return r;
    const zm::Variant before = p <= keyFrames_->Count() ? zm::Variant(p) : zm::Variant::missing();
    r = keyFrames_->Add(zm::Variant(k), zm::Variant(key), before);
    if (zm::failed(r)) return r;
    out = k;
    return zm::S_OK;
}

void ZmObject::appendKeyFrame(const ComPtr<_cKeyFrame>& k)
{
    keyFrames_->Add(zm::Variant(k), zm::Variant(keyOfFrame(k->Frame())));
}

bool ZmObject::DelKeyFrame(std::int32_t fm)
{
    const std::int32_t count = keyFrames_->Count();
    for (std::int32_t p = 1; p <= count; ++p) {
        ComPtr<_cKeyFrame> k = keyFrameOf(keyFrames_->at(p));
        if (k && k->Frame() == fm) return zm::succeeded(keyFrames_->Remove(zm::Variant(p)));
    }
    return false;
}

ComPtr<_cKeyFrame> ZmObject::GetKeyFrameByIndex(std::int32_t index) { return keyFrameOf(keyFrames_->at(index)); }

ComPtr<_cKeyFrame> ZmObject::GetKeyFrameByTime(std::int32_t fm) { return keyFrameOf(keyFrames_->byKey(keyOfFrame(fm))); }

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
             const HRESULT hr = o.AddKeyFrame(a[0].asLong(), a[1].asInteger(), a[2].asInteger(), a[3].asInteger(), a[4].asInteger(),
                                              a[5].asBoolean(), k);
             r = Variant(k);
             return hr;
         }},
        {id::DelKeyFrame, "DelKeyFrame", InvokeKind::Method, VarType::Boolean, {ParamSpec{VarType::Long, false, false, "fm"}},
         [](O& o, Args& a, Variant& r) {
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
