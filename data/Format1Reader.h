#pragma once
// Readers of the content formats before 2.0: 1.0 (marked by the byte 0xFD) and 1.2, which share
// their object list. Both are read, never written.

#include "data/ByteReader.h"
#include "data/KeyFrameBatch.h"
#include "data/StagedDocument.h"

namespace zmdata {

class Format1Reader {
public:
    Format1Reader(ByteReader& in, StagedDocument& doc) : in_(in), doc_(doc) {}

    ReadEnd read10();
    ReadEnd read12();

private:
    // The video reference that ends both headers, then the object list. A header cut short
    // leaves an empty reference and no objects.
    ReadEnd readVideoAndObjects(bool headerComplete);
    ReadEnd readObjects();
    // One record after its lead Integer. Truncated ends the list.
    ReadEnd readRecord();
    // Entries of a segment; no batch when the record was refused its object.
    ReadEnd readSegment(KeyFrameBatch* keyFrames);

    ByteReader& in_;
    StagedDocument& doc_;
};

}  // namespace zmdata
