#pragma once
// Reader of content files of format 2.0: a header, two tagged lists of document facts and one
// tagged list per object.

#include "data/ByteReader.h"
#include "data/KeyFrameBatch.h"
#include "data/ReadPump.h"
#include "data/StagedDocument.h"

namespace zmdata {

class Format20Reader {
public:
    Format20Reader(ByteReader& in, StagedDocument& doc, ReadPump& pump) : in_(in), doc_(doc), pump_(pump) {}

    ReadEnd read();

private:
    ReadEnd readHeader();
    ReadEnd readSectionA();
    ReadEnd readSectionB();
    ReadEnd readObject();
    // An item of an object record. A null object (a record the document refused) may only
    // carry items that touch no object.
    ReadEnd readObjectItem(std::int16_t tag, ZmObject* object, KeyFrameBatch* keyFrames);
    ReadEnd readObjectText(std::int16_t tag, ZmObject* object);
    ReadEnd readObjectInteger(std::int16_t tag, ZmObject* object);
    ReadEnd readObjectLong(std::int16_t tag, ZmObject* object);
    ReadEnd readWindow(ZmObject* object);
    ReadEnd readKeyFrames(ZmObject* object, KeyFrameBatch* keyFrames);
    ReadEnd skipItem();

    ReadEnd tag(std::int16_t& out);
    ReadEnd length();
    ReadEnd integer(std::int16_t& out);
    ReadEnd longValue(std::int32_t& out);
    ReadEnd single(float& out);

    ByteReader& in_;
    StagedDocument& doc_;
    ReadPump& pump_;
    std::int16_t objectCount_ = 0;
};

}  // namespace zmdata
