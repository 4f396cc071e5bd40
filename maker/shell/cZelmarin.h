#pragma once
// The per-frame hotspot model: working copies of a document's objects with their key frames cut
// into segments, and the outlines of one frame computed from them. Unlike the hotspot editor it
// gives nothing after an object's last key frame.

#include "maker/shell/cSegment.h"
#include "platform/automation/Collection.h"

#include <QStringList>

namespace zm::maker {

class cZelmarin {
public:
    struct WorkingObject {
        QString Name;
        std::int16_t Shape = 1;
        QString Link;  // the source action's link
        std::vector<cSegment> Segments;
    };

    // Replaces the working copies by those of `objects` (a collection of content objects) that
    // have key frames. Two objects of one name: VBE_KEY_EXISTS, the copies made so far stay.
    HRESULT InitData(ICollection* objects);
    // Rebuilds DrawInfo for a 1-based frame. An interpolated value past 16 bits: VBE_OVERFLOW.
    HRESULT MakeDrawInfo(std::int32_t frame);
    // Binds each outline of DrawInfo to the picture (a canvas handle or picture object) and shows
    // it through the hotspot editing library's outline class.
    HRESULT Draw(const Variant& pic);
    void Clear() { objects_.clear(); }
    std::int16_t ObjectCount() const { return static_cast<std::int16_t>(objects_.size()); }
    static QString PositionString(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);

    const std::vector<WorkingObject>& Objects() const { return objects_; }
    const std::vector<FrameOutline>& DrawInfo() const { return drawInfo_; }

    // a + (b - a) x t in single precision, rounded half to even; VBE_OVERFLOW past 16 bits.
    static HRESULT interpolate(std::int16_t a, std::int16_t b, float t, std::int16_t& out);

private:
    static HRESULT outlineAt(const cSegment& segment, std::int16_t shape, std::int32_t frame, std::vector<FrameOutline>& into);

    std::vector<WorkingObject> objects_;
    std::vector<FrameOutline> drawInfo_;
};

}  // namespace zm::maker
