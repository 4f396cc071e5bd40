/*
 * Computes per-frame hotspot outlines: InitData copies the objects that have key frames and cuts
 * their key frames into segments, MakeDrawInfo takes, for one frame, each object's segment that
 * spans it and copies or interpolates its key frames, and Draw shows each resulting outline
 * through a new hotspot object. Each call works on what the one before it left, so the order is
 * InitData, MakeDrawInfo, Draw.
 */
#include "maker/shell/cZelmarin.h"

#include "interfaces/ZelEdit.h"
#include "interfaces/zmData.h"
#include "platform/automation/ClassRegistry.h"

#include <cmath>
#include <limits>

namespace zm::maker {

namespace {

FrameOutline outlineOf(zmdata::_cKeyFrame& k)
{
    // Only the frame, the corners and the offset come from the key frame; ObjName and Shape stay
    // empty and 0 until outlineAt fills them.
    FrameOutline o;
    o.frame = k.Frame();
    o.x1 = k.X1();
    o.y1 = k.Y1();
    o.x2 = k.X2();
    o.y2 = k.Y2();
    o.Offset = k.Offset();
    return o;
}

// The object's key frames cut at end frames and at the last one.
std::vector<cSegment> segmentsOf(zmdata::_cObject& object)
{
    std::vector<cSegment> segments;
    cSegment current;
    current.ObjName = object.Name();
    const std::int32_t count = object.KeyframeNum();
    // Key frames are numbered from 1. Key frames at 10, 20 (an end frame), 30 and 40 give the
    // segments 10 to 20 and 30 to 40, so frames 21 to 29 get no outline.
    for (std::int32_t i = 1; i <= count; ++i) {
        const auto key = object.GetKeyFrameByIndex(i);
        if (!key) continue;
        current.KeyFrames.push_back(outlineOf(*key));
        if (i == count || key->IsEndFrame()) {
            current.BeginFrame = current.KeyFrames.front().frame;
            current.EndFrame = current.KeyFrames.back().frame;
            segments.push_back(std::move(current));
            current = cSegment();
            current.ObjName = object.Name();
        }
    }
    return segments;
}

}  // namespace

HRESULT cZelmarin::InitData(ICollection* objects)
{
    // Cleared first, so a null collection leaves no working objects.
    objects_.clear();
    if (!objects) return S_OK;
    const std::int32_t count = objects->Count();
    for (std::int32_t i = 1; i <= count; ++i) {
        Variant item;
        if (failed(objects->Item(Variant(i), &item))) continue;
        const auto object = item.asUnknown().query<zmdata::_cObject>();
        // Items that cannot be read, are not content objects, or have no key frames are passed
        // over without an error.
        if (!object || object->KeyframeNum() == 0) continue;
        WorkingObject copy;
        copy.Name = object->Name();
        if (const auto action = object->Action()) copy.Link = action->Link();
        copy.Segments = segmentsOf(*object);
        copy.Shape = static_cast<std::int16_t>(object->Shape());
        // Keys of the working collection ignore case, as the collection's keys do.
        for (const auto& existing : objects_) {
            if (existing.Name.compare(copy.Name, Qt::CaseInsensitive) == 0)
                return raise(VBE_KEY_EXISTS, QStringLiteral("cZelmarin"), standardDescription(VBE_KEY_EXISTS));
        }
        objects_.push_back(std::move(copy));
    }
    return S_OK;
}

HRESULT cZelmarin::interpolate(std::int16_t a, std::int16_t b, float t, std::int16_t& out)
{
    const float value = float(a) + (float(b) - float(a)) * t;
    // With a = 10 and b = 20, t = 0.25 gives 12.5, which becomes 12, and t = 0.75 gives 17.5,
    // which becomes 18.
    const float rounded = std::nearbyint(value);  // the default rounding mode: halves to even
    // Written as a negated range test so that a NaN value, for which both comparisons are false,
    // also ends in VBE_OVERFLOW.
    if (!(rounded >= std::numeric_limits<std::int16_t>::min() && rounded <= std::numeric_limits<std::int16_t>::max()))
        return raise(VBE_OVERFLOW, QStringLiteral("cZelmarin"), standardDescription(VBE_OVERFLOW));
    out = static_cast<std::int16_t>(rounded);
    return S_OK;
}

HRESULT cZelmarin::outlineAt(const cSegment& segment, std::int16_t shape, std::int32_t frame, std::vector<FrameOutline>& into)
{
    // The key frames are in frame order, so the first one at or past the frame decides: an equal
    // frame is copied whole, and a later one is blended with the key frame before it.
    for (std::size_t i = 0; i < segment.KeyFrames.size(); ++i) {
        const FrameOutline& b = segment.KeyFrames[i];
        if (b.frame == frame) {
            FrameOutline o = b;
            o.ObjName = segment.ObjName;
            o.Shape = shape;
            into.push_back(o);
            return S_OK;
        }
        if (b.frame > frame && i > 0) {
            const FrameOutline& a = segment.KeyFrames[i - 1];
            // Key frames at 10 and 30 with x1 of 10 and 50 give, at frame 15, t = 5 / 20 = 0.25
            // and x1 = 20; the outline's frame stays 0.
            const float t = float(frame - a.frame) / float(b.frame - a.frame);
            FrameOutline o;
            o.ObjName = segment.ObjName;
            o.Shape = shape;
            HRESULT r = S_OK;
            if (failed(r = interpolate(a.x1, b.x1, t, o.x1)) || failed(r = interpolate(a.y1, b.y1, t, o.y1))
                || failed(r = interpolate(a.x2, b.x2, t, o.x2)) || failed(r = interpolate(a.y2, b.y2, t, o.y2))
                || failed(r = interpolate(a.Offset, b.Offset, t, o.Offset)))
                return r;
            into.push_back(o);
            return S_OK;
        }
    }
    return S_OK;
}

HRESULT cZelmarin::MakeDrawInfo(std::int32_t frame)
{
    drawInfo_.clear();
    for (const WorkingObject& object : objects_) {
        for (const cSegment& segment : object.Segments) {
            // Only the first segment that spans the frame counts, so each object adds at most one
            // outline; on a failure, the outlines of earlier objects stay in DrawInfo.
            if (segment.BeginFrame <= frame && frame <= segment.EndFrame) {
                if (const HRESULT r = outlineAt(segment, object.Shape, frame, drawInfo_); failed(r)) return r;
                break;
            }
        }
    }
    return S_OK;
}

HRESULT cZelmarin::Draw(const Variant& pic)
{
    for (const FrameOutline& o : drawInfo_) {
        auto spot = ClassRegistry::create<zeledit::I_cHotSpot>(QString::fromLatin1(zeledit::ProgId_cHotSpot));
        if (!spot) return VBE_CANT_CREATE;
        spot->setObjName(o.ObjName);
        spot->setFrame(o.frame);
        spot->setX1(o.x1);
        spot->setY1(o.y1);
        spot->setX2(o.x2);
        spot->setY2(o.y2);
        spot->setOffset(o.Offset);
        spot->setShape(o.Shape);
        spot->setPic(pic);
        if (const HRESULT r = spot->Show(); failed(r)) return r;
    }
    return S_OK;
}

QString cZelmarin::PositionString(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2)
{
    const auto f = [](std::int16_t v) {
        // Zero-padded to four digits with the sign in front: -5 gives -0005 and 12345 stays 12345;
        // widening to int keeps abs of -32768 from overflowing.
        const QString digits = QString::number(std::abs(int(v))).rightJustified(4, QLatin1Char('0'));
        return v < 0 ? QLatin1Char('-') + digits : digits;
    };
    return QStringLiteral("(%1,%2) - (%3,%4)").arg(f(x1), f(y1), f(x2), f(y2));
}

}  // namespace zm::maker
