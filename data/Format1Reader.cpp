/*
 * Reads content files of formats 1.0 and 1.2 into the document: first the header, then the video
 * URL, then the list of object records, each made of segments of key frames. A Fault stops the
 * read. A file that is cut short ends the list early but still counts as Complete, so a truncated
 * file gives a partial document. Any header shortfall still replaces the objects and clears the
 * URL.
 */
#include "data/Format1Reader.h"

#include "data/TimeConversion.h"
#include "data/TextField.h"

#include <limits>
#include <optional>

namespace zmdata {

namespace {

// Object positions are Integers: a document holds at most this many objects.
constexpr std::size_t kMaxObjects = std::numeric_limits<std::int16_t>::max();

}  // namespace

ReadEnd Format1Reader::read10()
{
    // The marker byte, then an Integer nobody uses.
    return readVideoAndObjects(in_.skip(1) && in_.skip(2));
}

ReadEnd Format1Reader::read12()
{
    // Read has checked the text and the version bytes.
    VideoFacts& f = doc_.facts();
    std::int16_t rate = 0;
    // `&&` stops at the first short read, and any field not reached stays as it was.
    const bool complete = in_.skip(25) && in_.readInt32(f.fileLength) && in_.readInt32(f.reserved) && in_.readInt16(rate);
    // The rate is stored even when it was not read, in which case it stays 0.
    f.frameRate = rate;
    return readVideoAndObjects(complete && in_.skip(256) && in_.skip(2));
}

ReadEnd Format1Reader::readVideoAndObjects(bool headerComplete)
{
    QString video;
    // A short header counts as Truncated without reading any text.
    const ReadEnd end = headerComplete ? readText(in_, video) : ReadEnd::Truncated;
    if (end == ReadEnd::Fault) return end;
    // The URL and the object list are reset even when the header or the URL text was cut short;
    // the read then ends as Complete with no objects.
    doc_.putVideoURL(end == ReadEnd::Complete ? video : QString());
    doc_.replaceObjects();
    if (end != ReadEnd::Complete) return ReadEnd::Complete;
    return readObjects();
}

ReadEnd Format1Reader::readObjects()
{
    std::int16_t lead = 0;
    // Each record begins with an Integer that is read past; the list ends when none is left.
    while (in_.readInt16(lead)) {
        const ReadEnd end = readRecord();
        if (end == ReadEnd::Fault) return end;
        if (end == ReadEnd::Truncated) break;  // a file ending inside a record ends the list
    }
    return ReadEnd::Complete;
}

ReadEnd Format1Reader::readRecord()
{
    QString link;
    QString name;
    ZM_READ_STEP(readText(in_, link));
    if (!in_.skip(2)) return ReadEnd::Truncated;
    ZM_READ_STEP(readText(in_, name));
    // At the limit, a record whose name is already in the document is still accepted; only a new
    // name faults.
    if (doc_.objects().size() >= kMaxObjects && !doc_.hasName(name)) return ReadEnd::Fault;
    ComPtr<ZmObject> object = doc_.addObject(name, link);
    std::int16_t segments = 0;
    if (!in_.readInt16(segments)) return ReadEnd::Truncated;
    std::optional<KeyFrameBatch> batch;
    // With no object there is no batch, so any segment that has entries faults; segments with zero
    // entries still read.
    if (object) batch.emplace(*object);
    for (std::int16_t s = 0; s < segments; ++s) ZM_READ_STEP(readSegment(batch ? &*batch : nullptr));
    return ReadEnd::Complete;
}

ReadEnd Format1Reader::readSegment(KeyFrameBatch* keyFrames)
{
    std::int16_t entries = 0;
    if (!in_.readInt16(entries)) return ReadEnd::Truncated;
    qsizetype last = -1;
    for (std::int16_t e = 0; e < entries; ++e) {
        std::int32_t f = 0;
        std::int16_t box[4] = {};
        if (!in_.readInt32(f)) return ReadEnd::Truncated;
        for (auto& v : box)
            if (!in_.readInt16(v)) return ReadEnd::Truncated;
        std::int32_t frame = 0;
        // A frame number that `frameOfFrameNumber` cannot convert also faults the whole read.
        if (!keyFrames || !timing::frameOfFrameNumber(f, frame)) return ReadEnd::Fault;
        switch (keyFrames->add(frame, box[0], box[1], box[2], box[3], false)) {
        case KeyFrameBatch::Result::Added:
            // `last` tracks the most recently added frame, and a repeated frame sets it back to
            // -1.
            last = keyFrames->size() - 1;
            break;
        case KeyFrameBatch::Result::Repeated:
            last = -1;
            break;
        case KeyFrameBatch::Result::Full:
            return ReadEnd::Fault;
        }
    }
    if (entries <= 0) return ReadEnd::Complete;
    // The segment's last entry closes it; an entry refused as a repeated frame cannot.
    if (last < 0) return ReadEnd::Fault;
    // For example, in a segment of three entries whose third is a repeat, `last` is -1 and the
    // read faults; if only the second is a repeat, the third is marked as the end frame.
    keyFrames->at(last).isEndFrame = true;
    return ReadEnd::Complete;
}

}  // namespace zmdata
