#pragma once
// The key frames a reader gives one new object, put into it in frame order when the batch ends.
// A file may list them in any order, and putting each one in its place at once would move the
// whole list for every key frame of a file written backwards.

#include "data/KeyFrameSlot.h"
#include "data/ZmObject.h"

#include <QSet>
#include <vector>

namespace zmdata {

class KeyFrameBatch {
public:
    // `object` holds no key frames yet.
    explicit KeyFrameBatch(ZmObject& object) : object_(object) {}
    ~KeyFrameBatch();
    KeyFrameBatch(const KeyFrameBatch&) = delete;
    KeyFrameBatch& operator=(const KeyFrameBatch&) = delete;

    // Room for `count` more key frames (a count taken from a file, at most 32767).
    void expect(qsizetype count);

    enum class Result { Added, Repeated, Full };
    // As AddKeyFrame: a frame number the object has already adds nothing (Repeated); an object
    // holds at most 32767 key frames (Full). The new key frame is last() until the next add.
    Result add(std::int32_t frame, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, bool isEndFrame)
    {
        // Most files list an object's key frames in order: each is above all the others.
        if (!inOrder_ || (!frames_.empty() && frame <= highest_) || size() >= kMaxKeyFrames || !taken_.isEmpty())
            return addAnyOrder(frame, x1, y1, x2, y2, isEndFrame);
        highest_ = frame;
        frames_.emplace_back().assign(frame, x1, y1, x2, y2, isEndFrame);
        return Result::Added;
    }
    KeyFrameSlot& last() { return frames_.back(); }
    qsizetype size() const { return static_cast<qsizetype>(frames_.size()); }
    KeyFrameSlot& at(qsizetype i) { return frames_[static_cast<std::size_t>(i)]; }

private:
    static constexpr qsizetype kMaxKeyFrames = 32767;

    Result addAnyOrder(std::int32_t frame, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, bool isEndFrame);
    bool holds(std::int32_t frame);

    ZmObject& object_;
    std::vector<KeyFrameSlot> frames_;
    std::int32_t highest_ = 0;  // of frames_, when not empty
    bool inOrder_ = true;       // frames_ ascend
    // The frames held, built only once a frame comes out of order: until then every new frame
    // is above all the others.
    QSet<std::int32_t> taken_;
};

}  // namespace zmdata
