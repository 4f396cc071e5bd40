/*
 * Reads a format 2.0 content image into the staged document. read replaces its objects, then takes
 * the header, the two tagged fact lists and as many object records as section A's item 2 gave.
 * Each list is a run of Int16 tags, each followed by its item and closed by the tag -1, and tags
 * that are not known are skipped by their length. Each step returns a ReadEnd through
 * ZM_READ_STEP, so running out of bytes ends the read as Truncated and a value the document cannot
 * take ends it as Fault. pump_.run() is called between items and key frames while the read goes
 * on.
 */
#include "data/Format20Reader.h"

#include "data/TimeConversion.h"
#include "data/TextField.h"

#include <optional>

namespace zmdata {

namespace {

// Tag that closes each tagged list, compared as a signed Int16 to match the -1 the writer puts.
constexpr std::int16_t kEndOfList = -1;

}  // namespace

ReadEnd Format20Reader::read()
{
    doc_.replaceObjects();
    ZM_READ_STEP(readHeader());
    ZM_READ_STEP(readSectionA());
    ZM_READ_STEP(readSectionB());
    // objectCount_ stays 0 when section A has no item 2, so no object record is read; a negative
    // count reads none either.
    for (std::int16_t i = 0; i < objectCount_; ++i) ZM_READ_STEP(readObject());
    return ReadEnd::Complete;
}

ReadEnd Format20Reader::tag(std::int16_t& out) { return in_.readInt16(out) ? ReadEnd::Complete : ReadEnd::Truncated; }

ReadEnd Format20Reader::length()
{
    // Numeric items are read by the size of their value; their length field is not looked at.
    return in_.skip(2) ? ReadEnd::Complete : ReadEnd::Truncated;
}

ReadEnd Format20Reader::integer(std::int16_t& out) { return in_.readInt16(out) ? ReadEnd::Complete : ReadEnd::Truncated; }

ReadEnd Format20Reader::longValue(std::int32_t& out) { return in_.readInt32(out) ? ReadEnd::Complete : ReadEnd::Truncated; }

ReadEnd Format20Reader::single(float& out) { return in_.readSingle(out) ? ReadEnd::Complete : ReadEnd::Truncated; }

// Skips an item whose tag is not known: an Int16 byte count, then that many bytes. For example, a
// count of 6 passes the 6 bytes after the count's own 2.
ReadEnd Format20Reader::skipItem()
{
    std::int16_t n = 0;
    if (!in_.readInt16(n)) return ReadEnd::Truncated;
    // A negative count cannot be a length, so it ends the read as Fault rather than as Truncated.
    if (n < 0) return ReadEnd::Fault;
    return in_.skip(n) ? ReadEnd::Complete : ReadEnd::Truncated;
}

ReadEnd Format20Reader::readHeader()
{
    // Read has recognised the text and the version already.
    std::uint8_t major = 0;
    std::uint8_t minor = 0;
    std::int16_t revision = 0;
    // Passes the 23 bytes before the version, then reads the major and minor version bytes.
    if (!in_.skip(23) || !in_.readByte(major) || !in_.readByte(minor)) return ReadEnd::Truncated;
    VideoFacts& f = doc_.facts();
    f.verMajor = major;
    f.verMinor = minor;
    if (!in_.readInt16(revision)) return ReadEnd::Truncated;
    f.verRevision = revision;
    // A revision of -1 has nothing after it. Any other revision is followed by two bytes that are
    // passed over; the writer's revision 2 and then -1 takes this path.
    if (revision != -1 && !in_.skip(2)) return ReadEnd::Truncated;
    return ReadEnd::Complete;
}

ReadEnd Format20Reader::readSectionA()
{
    std::int16_t t = 0;
    ZM_READ_STEP(tag(t));
    // Tag 1 is the design-time video text, 2 the object count that read uses, and 4 the time
    // format that readKeyFrames later uses to turn entry times into frames.
    while (t != kEndOfList) {
        switch (t) {
        case 1: {
            QString s;
            ZM_READ_STEP(readText(in_, s));
            doc_.putDesignTimeVideo(s);
            break;
        }
        case 2:
            ZM_READ_STEP(length());
            ZM_READ_STEP(integer(objectCount_));
            break;
        case 4: {
            std::int16_t format = 0;
            ZM_READ_STEP(length());
            ZM_READ_STEP(integer(format));
            // A value that is neither zmtfTime nor zmtfFrames makes readKeyFrames take each
            // entry's number as its frame and leave its position 0.
            doc_.facts().timeFormat = static_cast<TimeFormatType>(format);
            break;
        }
        default:
            ZM_READ_STEP(skipItem());
        }
        ZM_READ_STEP(tag(t));
        pump_.run();
    }
    return ReadEnd::Complete;
}

ReadEnd Format20Reader::readSectionB()
{
    VideoFacts& f = doc_.facts();
    std::int16_t t = 0;
    ZM_READ_STEP(tag(t));
    // Fills the video facts in place, in whatever order the tags come; a later item with the same
    // tag overwrites an earlier one. The frame rate and time format must be set before any object
    // record for readKeyFrames to use them.
    while (t != kEndOfList) {
        pump_.run();
        switch (t) {
        case 1: {
            QString s;
            ZM_READ_STEP(readText(in_, s));
            doc_.putVideoURL(s);
            break;
        }
        case 2:
            ZM_READ_STEP(length());
            ZM_READ_STEP(longValue(f.fileLength));
            break;
        case 3:
            ZM_READ_STEP(length());
            ZM_READ_STEP(single(f.frameRate));
            break;
        case 4:
            ZM_READ_STEP(length());
            ZM_READ_STEP(longValue(f.reserved));
            break;
        case 5:
            ZM_READ_STEP(length());
            ZM_READ_STEP(integer(f.width));
            break;
        case 6:
            ZM_READ_STEP(length());
            ZM_READ_STEP(integer(f.height));
            break;
        case 7:
            ZM_READ_STEP(length());
            ZM_READ_STEP(single(f.duration));
            break;
        default:
            ZM_READ_STEP(skipItem());
        }
        ZM_READ_STEP(tag(t));
    }
    return ReadEnd::Complete;
}

ReadEnd Format20Reader::readObject()
{
    pump_.run();
    std::int16_t t = 0;
    ZM_READ_STEP(tag(t));
    // A second record that keeps the empty name gets no object; touching it is the fault.
    ComPtr<ZmObject> object = doc_.addObject(QString(), QString());
    std::optional<KeyFrameBatch> keyFrames;
    // A batch is made only for an accepted object. Being an optional local, it is destroyed, and
    // hands its key frames to the object, when this function returns, early returns included.
    if (object) keyFrames.emplace(*object);
    while (t != kEndOfList) {
        // Each item handler checks the object itself, so a refused record fails only on an item
        // that would touch it.
        ZM_READ_STEP(readObjectItem(t, object.get(), keyFrames ? &*keyFrames : nullptr));
        ZM_READ_STEP(tag(t));
    }
    pump_.run();
    return ReadEnd::Complete;
}

ReadEnd Format20Reader::readObjectItem(std::int16_t t, ZmObject* object, KeyFrameBatch* keyFrames)
{
    switch (t) {
    // The value is still read by its size so that the item's bytes are consumed.
    case 1: {  // carries nothing the reader keeps
        std::int16_t ignored = 0;
        ZM_READ_STEP(length());
        return integer(ignored);
    }
    case 2:
    case 3:
    case 11:
    case 4:
        return readObjectText(t, object);
    case 7:
    case 6:
    case 8:
        return readObjectInteger(t, object);
    case 9:
    case 10:
    case 12:
    case 14:
        return readObjectLong(t, object);
    case 13:
        return readWindow(object);
    case 5:
        return readKeyFrames(object, keyFrames);
    default:
        return skipItem();
    }
}

ReadEnd Format20Reader::readObjectText(std::int16_t t, ZmObject* object)
{
    QString s;
    ZM_READ_STEP(readText(in_, s));
    // The text is read before the null check, so a Fault is reported only after the item's bytes
    // are consumed.
    if (!object) return ReadEnd::Fault;
    switch (t) {
    case 2:
        // The name goes through doc_ rather than the object. Tags 3 and 11 set the action's link
        // and frame, and only tag 4 reaches the default.
        doc_.rename(*object, s);
        break;
    case 3:
        object->Action()->SetLink(s);
        break;
    case 11:
        object->Action()->SetFrame(s);
        break;
    default:
        object->SetDescription(s);
    }
    return ReadEnd::Complete;
}

ReadEnd Format20Reader::readObjectInteger(std::int16_t t, ZmObject* object)
{
    std::int16_t v = 0;
    ZM_READ_STEP(length());
    ZM_READ_STEP(integer(v));
    if (!object) return ReadEnd::Fault;
    switch (t) {
    case 7:
        // The Int16 values are cast to the enum types as read; only tag 8 reaches the default and
        // sets the shape.
        object->SetEffect(static_cast<EffectType>(v));
        break;
    case 6:
        object->Action()->SetActionID(static_cast<ActionType>(v));
        break;
    default:
        object->SetShape(static_cast<ShapeType>(v));
    }
    return ReadEnd::Complete;
}

ReadEnd Format20Reader::readObjectLong(std::int16_t t, ZmObject* object)
{
    std::int32_t v = 0;
    ZM_READ_STEP(length());
    ZM_READ_STEP(longValue(v));
    if (!object) return ReadEnd::Fault;
    ComPtr<_cAction> a = object->Action();
    switch (t) {
    // Only tag 14 reaches the default and sets the jump target, which the writer writes only for
    // jump actions.
    case 9:
        a->SetSelStart(v);
        break;
    case 10:
        a->SetSelEnd(v);
        break;
    case 12:
        a->SetDisplayTime(v);
        break;
    default:
        a->SetJumpTo(v);
    }
    return ReadEnd::Complete;
}

ReadEnd Format20Reader::readWindow(ZmObject* object)
{
    // The window item is one length field followed by four Longs: left, top, width and height, in
    // that order.
    std::int32_t w[4] = {};
    ZM_READ_STEP(length());
    for (auto& v : w) ZM_READ_STEP(longValue(v));
    // All four Longs are read before the null check, so the item's bytes are consumed either way.
    if (!object) return ReadEnd::Fault;
    ComPtr<_cAction> a = object->Action();
    a->SetWindowLeft(w[0]);
    a->SetWindowTop(w[1]);
    a->SetWindowWidth(w[2]);
    a->SetWindowHeight(w[3]);
    return ReadEnd::Complete;
}

ReadEnd Format20Reader::readKeyFrames(ZmObject* object, KeyFrameBatch* keyFrames)
{
    std::int16_t count = 0;
    ZM_READ_STEP(length());
    ZM_READ_STEP(integer(count));
    // With a count of zero or less the item ends with nothing more read, and the object keeps no
    // key frames from it.
    if (count <= 0) return ReadEnd::Complete;
    pump_.run();
    // A positive count on a refused record is a Fault, unlike an empty key frame item, which it
    // may carry.
    if (!object || !keyFrames) return ReadEnd::Fault;
    keyFrames->expect(count);
    // The entry's size follows the shape read earlier in the record; the shape, the time format
    // and the rate stay as they are through the item.
    const bool parallelogram = object->Shape() == shpParallelogram;
    // Entries are 16 bytes for a parallelogram, with the offset at byte 12, and 14 bytes
    // otherwise. The last Int16 of each entry is the end-frame flag, where any non-zero value
    // means true.
    const qsizetype entrySize = parallelogram ? 16 : 14;
    const VideoFacts& f = doc_.facts();
    for (std::int16_t i = 0; i < count; ++i) {
        if (i > 0) pump_.run();
        const char* e = in_.take(entrySize);
        if (!e) return ReadEnd::Truncated;
        // The first Int32 is a time in zmtfTime files and a frame number in zmtfFrames files. In
        // time format the position keeps the time and the frame comes from frameOfTime at the
        // rate; a failed conversion is a Fault.
        const std::int32_t t = ByteReader::int32At(e);
        std::int32_t frame = t;
        std::int32_t position = 0;
        if (f.timeFormat == zmtfTime) {
            position = t;
            if (!timing::frameOfTime(t, f.frameRate, frame)) return ReadEnd::Fault;
        } else if (f.timeFormat == zmtfFrames) {
            // In frames format both the frame and the position are derived from the number, the
            // position by way of the rate; either failing is a Fault.
            if (!timing::frameOfFrameNumber(t, frame) || !timing::positionOfFrameNumber(t, f.frameRate, position)) return ReadEnd::Fault;
        }
        // A frame number the object has already is refused, and the key frame it leaves out is the fault.
        if (keyFrames->add(frame, ByteReader::int16At(e + 4), ByteReader::int16At(e + 6), ByteReader::int16At(e + 8),
                           ByteReader::int16At(e + 10), ByteReader::int16At(e + entrySize - 2) != 0) != KeyFrameBatch::Result::Added)
            return ReadEnd::Fault;
        // last() is the entry just added, so the position and the parallelogram offset are set on
        // it in place.
        KeyFrameSlot& k = keyFrames->last();
        k.position = position;
        if (parallelogram) k.offset = ByteReader::int16At(e + 12);
    }
    return ReadEnd::Complete;
}

}  // namespace zmdata
