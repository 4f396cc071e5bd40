#pragma once
// Indexes the video frames of a file by parsing, without decoding: a run of the demuxer and the
// stream parser to the end. For containers whose duration, frame rate or seeks cannot be trusted
// to the frame (MPEG program and transport streams).

#include <QString>

#include <cstdint>
#include <limits>
#include <vector>

namespace zm {

// Stream times may lie before the stream's start (negative): muxers write such times for the
// first frames, which then do not show.
constexpr std::int64_t kNoTime = std::numeric_limits<std::int64_t>::min();

// One parsed frame, in decoding order.
struct ParsedFrame {
    std::int64_t time = kNoTime;  // stream time of its timestamp (ns)
    std::int64_t number = -1;   // its place in display order, where the stream tells it (MPEG video); else -1
    bool key = false;
    std::uint64_t signature = 0;  // of an MPEG I-picture's coded data (FrameCounter::pictureSignature); else 0
};

struct FrameIndex {
    std::int64_t frames = -1;          // parsed video frames; -1 when the run failed
    std::int64_t firstTime = kNoTime;  // stream time of the first frame in display order (ns)
    std::int64_t frameDuration = 0;    // the usual distance between successive frame times (ns); 0 unknown
    std::vector<std::int64_t> keyFrames;  // display numbers of the key frames (group starts), ascending
    std::vector<std::int64_t> keyTimes;   // the times their buffers carry (kNoTime: none), in the same order
    std::vector<std::uint64_t> keySignatures;  // their coded pictures' signatures (0: none), in the same order
    bool timedInOrder = true;          // the frames' times rise with their display numbers

    bool valid() const { return frames > 0; }
    // The index as the player numbers the frames: from the first frame it presents (stream time
    // `firstShown`), which lies later than the first parsed one where the muxer timed frames
    // before the stream's start or the first pictures do not decode. Those frames are not
    // counted; key frames among them keep their (negative) numbers, so a seek that lands on one
    // is known as such.
    FrameIndex presentedFrom(std::int64_t firstShown, std::int64_t frameLength) const;
};

class FrameCounter {
public:
    // The index of the file's video, or an invalid one when the run failed or took longer than timeoutMs.
    static FrameIndex index(const QString& uri, int timeoutMs);
    // The index of parsed frames (pure). Display numbers come from the stream where every frame
    // has one, else from the timestamps.
    static FrameIndex build(const std::vector<ParsedFrame>& frames);
    // The picture header of an MPEG-1/2 frame: its display number in its group (temporal
    // reference, -1 without a header), its coding type (1 I, 2 P, 3 B) and whether a group
    // header precedes it.
    struct Picture {
        int reference = -1;
        int type = 0;
        bool groupStart = false;
    };
    static Picture mpegPicture(const std::uint8_t* data, std::size_t size);
    // Names an MPEG-1/2 picture by its coded data, from its picture header to the end of the
    // buffer (the headers before it depend on where a parse started); 0 without a picture header.
    // A seek's first picture is found in the index by it where the stream carries no times.
    static std::uint64_t pictureSignature(const std::uint8_t* data, std::size_t size);
};

}  // namespace zm
