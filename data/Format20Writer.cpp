/*
 * Builds a format 2.0 image from the video facts and an object collection. write first estimates
 * the size and reserves out_, then writes the header, section A with the object count, section B
 * with the facts, and one tagged list per object, each closed by -1. Items are written as tag,
 * Int16 length and value, which lets Format20Reader skip any it does not know. Limit checks run
 * before the bytes they guard are written, and out is assigned only when every object was written.
 */
#include "data/Format20Writer.h"

#include "data/ContentFormat.h"
#include "data/KeyFrameList.h"
#include "data/TimeConversion.h"
#include "platform/system/CodePage.h"

#include <algorithm>
#include <limits>

namespace zmdata {

namespace {

constexpr std::int16_t kEndOfList = -1;
constexpr std::int16_t kRevision = 2;
// Value written for section A tag 3, a tag that the reader skips.
constexpr std::int16_t kSectionAItem3 = 20;
// Largest Integer: texts, counts and item lengths above it cannot go in an Int16 field.
constexpr std::int32_t kMaxInteger = std::numeric_limits<std::int16_t>::max();
constexpr std::int32_t kMaxKeyFrames = 2340;               // 2340 * 14 + 2 fits an Integer
constexpr std::int32_t kMaxParallelogramKeyFrames = 2047;  // 2047 * 16 + 2 fits an Integer

// Whether a value fits a signed Int16; for example 32767 fits and 32768 does not.
bool fitsInteger(std::int32_t v) { return v >= std::numeric_limits<std::int16_t>::min() && v <= kMaxInteger; }

}  // namespace

bool Format20Writer::write(zm::ICollection& objects, QByteArray& out)
{
    const std::int32_t count = objects.Count();
    // The count is written into section A as an Integer, so more than 32767 objects cannot be
    // written.
    if (count > kMaxInteger) return false;
    // Room for about the whole image at once: growing it as it goes would copy it and touch its
    // memory again several times.
    qsizetype expected = 256 + facts_.videoURL.size() + facts_.designTimeVideo.size();
    // Used only for the estimate: items that are not objects, or lack key frames or an action, add
    // nothing here. The second loop then fails on a non-object.
    for (std::int32_t i = 1; i <= count; ++i) {
        zm::Variant item;
        ComPtr<_cObject> object = zm::succeeded(objects.Item(zm::Variant(i), &item)) ? item.asUnknown().query<_cObject>() : nullptr;
        ComPtr<zm::ICollection> keyFrames = object ? object->KeyFrames() : nullptr;
        ComPtr<_cAction> action = object ? object->Action() : nullptr;
        if (!keyFrames || !action) continue;
        // Per object, 128 bytes for the fixed items plus 16 per key frame, the larger entry size,
        // plus the text lengths counted in QString units.
        expected += 128 + qsizetype(keyFrames->Count()) * 16 + object->Name().size() + object->Description().size() + action->Link().size() +
                    action->Frame().size();
    }
    out_.reserve(expected);
    writeHeader();
    // The cast keeps the value, since count was checked against 32767 above.
    if (!writeSectionA(static_cast<std::int16_t>(count)) || !writeSectionB()) return false;
    for (std::int32_t i = 1; i <= count; ++i) {
        zm::Variant item;
        if (zm::failed(objects.Item(zm::Variant(i), &item))) return false;
        ComPtr<_cObject> object = item.asUnknown().query<_cObject>();
        if (!object || !writeObject(*object)) return false;
    }
    // out is assigned only here, so every false return leaves it as it was.
    out = out_.take();
    return true;
}

void Format20Writer::writeHeader()
{
    // The text, 0x1A, version 2.0, revision 2 and then -1. Seeing a revision other than -1, the
    // reader passes over the two bytes of that -1.
    out_.writeBytes(contentFileText().toByteArray());
    out_.writeByte(0x1A);
    out_.writeByte(2);
    out_.writeByte(0);
    out_.writeInt16(kRevision);
    out_.writeInt16(-1);
}

bool Format20Writer::writeSectionA(std::int16_t objectCount)
{
    if (!textItem(1, facts_.designTimeVideo)) return false;
    integerItem(2, objectCount);
    integerItem(3, kSectionAItem3);
    // Always written as time format, so writeKeyFrames stores each key frame's frame as
    // milliseconds.
    integerItem(4, zmtfTime);
    out_.writeInt16(kEndOfList);
    return true;
}

bool Format20Writer::writeSectionB()
{
    if (!textItem(1, facts_.videoURL)) return false;
    longItem(2, facts_.fileLength);
    longItem(4, facts_.reserved);
    singleItem(3, facts_.frameRate);
    singleItem(7, facts_.duration);
    integerItem(5, facts_.width);
    integerItem(6, facts_.height);
    out_.writeInt16(kEndOfList);
    return true;
}

bool Format20Writer::writeObject(_cObject& object)
{
    ComPtr<_cAction> action = object.Action();
    if (!action) return false;
    const std::int32_t effect = object.Effect();
    const std::int32_t actionId = action->ActionID();
    const std::int32_t shape = object.Shape();
    // Checked before any of the object's bytes are written, since integerItem takes an Int16 and
    // the casts below would cut larger values.
    if (!fitsInteger(effect) || !fitsInteger(actionId) || !fitsInteger(shape)) return false;
    // Tag 1 carries a fixed 1, which the reader drops.
    integerItem(1, 1);
    if (!textItem(2, object.Name()) || !textItem(3, action->Link()) || !textItem(11, action->Frame()) || !textItem(4, object.Description()))
        return false;
    integerItem(7, static_cast<std::int16_t>(effect));
    integerItem(6, static_cast<std::int16_t>(actionId));
    longItem(9, action->SelStart());
    longItem(10, action->SelEnd());
    integerItem(8, static_cast<std::int16_t>(shape));
    longItem(12, action->DisplayTime());
    // The window item is written by hand: tag 13, then a length of 16 for the four Longs.
    out_.writeInt16(13);
    out_.writeInt16(16);
    out_.writeInt32(action->WindowLeft());
    out_.writeInt32(action->WindowTop());
    out_.writeInt32(action->WindowWidth());
    out_.writeInt32(action->WindowHeight());
    // The jump target is written only for actJump; for other actions the reader leaves JumpTo as
    // it was.
    if (actionId == actJump) longItem(14, action->JumpTo());
    if (!writeKeyFrames(object)) return false;
    out_.writeInt16(kEndOfList);
    return true;
}

bool Format20Writer::writeKeyFrames(_cObject& object)
{
    // Any shape but the parallelogram is written, and read back, with 14-byte entries.
    const bool parallelogram = object.Shape() == shpParallelogram;
    ComPtr<zm::ICollection> keyFrames = object.KeyFrames();
    // An object with no key frame collection writes an empty item: a length of 2 and a count of 0.
    const std::int32_t count = keyFrames ? keyFrames->Count() : 0;
    if (count > (parallelogram ? kMaxParallelogramKeyFrames : kMaxKeyFrames)) return false;
    const std::int32_t entrySize = parallelogram ? 16 : 14;
    out_.writeInt16(5);
    // For example, 3 entries of 14 bytes give a length of 44, which takes in the count's own 2
    // bytes.
    out_.writeInt16(static_cast<std::int16_t>(count * entrySize + 2));
    out_.writeInt16(static_cast<std::int16_t>(count));
    // room reserves all the entry bytes at once, and put fills them through at, stepping entrySize
    // each time.
    char* at = out_.room(count * entrySize);
    const auto put = [&](const KeyFrameSlot& k) {
        std::int32_t ms = 0;
        // A frame that timeOfFrame cannot turn into milliseconds fails the whole write.
        if (!timing::timeOfFrame(k.frame, facts_.frameRate, ms)) return false;
        ByteWriter::put32(at, ms);
        ByteWriter::put16(at + 4, k.x1);
        ByteWriter::put16(at + 6, k.y1);
        ByteWriter::put16(at + 8, k.x2);
        ByteWriter::put16(at + 10, k.y2);
        if (parallelogram) ByteWriter::put16(at + 12, k.offset);
        // End frames are written as -1 and others as 0; the reader takes any non-zero value as an
        // end frame.
        ByteWriter::put16(at + entrySize - 2, k.isEndFrame ? -1 : 0);
        at += entrySize;
        return true;
    };
    // The document's own lists are read in place; any other goes item by item.
    const ComPtr<IStoredKeyFrames> stored = keyFrames ? keyFrames.query<IStoredKeyFrames>() : nullptr;
    if (const std::vector<KeyFrameSlot>* entries = stored ? stored->storedOnly() : nullptr)
        return std::all_of(entries->begin(), entries->end(), put);
    for (std::int32_t i = 1; i <= count; ++i) {
        zm::Variant item;
        if (zm::failed(keyFrames->Item(zm::Variant(i), &item))) return false;
        ComPtr<_cKeyFrame> k = item.asUnknown().query<_cKeyFrame>();
        if (!k) return false;
        KeyFrameSlot values = KeyFrameSlot::of(k->Frame(), k->X1(), k->Y1(), k->X2(), k->Y2(), k->IsEndFrame());
        // The offset is set after of(), which takes only the other six values.
        values.offset = k->Offset();
        if (!put(values)) return false;
    }
    return true;
}

bool Format20Writer::textItem(std::int16_t tag, const QString& text)
{
    const QByteArray bytes = zm::CodePage::fromUnicode(text);
    // The limit applies to the code-page bytes, not to the number of characters.
    if (bytes.size() > kMaxInteger) return false;
    out_.writeInt16(tag);
    out_.writeInt16(static_cast<std::int16_t>(bytes.size()));
    out_.writeBytes(bytes);
    return true;
}

void Format20Writer::integerItem(std::int16_t tag, std::int16_t v)
{
    out_.writeInt16(tag);
    out_.writeInt16(2);
    out_.writeInt16(v);
}

void Format20Writer::longItem(std::int16_t tag, std::int32_t v)
{
    out_.writeInt16(tag);
    out_.writeInt16(4);
    out_.writeInt32(v);
}

void Format20Writer::singleItem(std::int16_t tag, float v)
{
    out_.writeInt16(tag);
    out_.writeInt16(4);
    out_.writeSingle(v);
}

}  // namespace zmdata
