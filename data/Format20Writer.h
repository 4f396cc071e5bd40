#pragma once
// Writer of content files of format 2.0, the only format the system writes.

#include "data/ByteWriter.h"
#include "data/VideoFacts.h"

namespace zmdata {

class Format20Writer {
public:
    explicit Format20Writer(const VideoFacts& facts) : facts_(facts) {}

    // The file image of the document, or false when it passes a limit of the format (a text
    // over 32767 bytes, too many objects or key frames, a time or number that does not fit, a
    // zero frame rate with key frames) or holds something that is not an object.
    bool write(zm::ICollection& objects, QByteArray& out);

private:
    void writeHeader();
    [[nodiscard]] bool writeSectionA(std::int16_t objectCount);
    [[nodiscard]] bool writeSectionB();
    [[nodiscard]] bool writeObject(_cObject& object);
    [[nodiscard]] bool writeKeyFrames(_cObject& object);
    [[nodiscard]] bool textItem(std::int16_t tag, const QString& text);
    void integerItem(std::int16_t tag, std::int16_t v);
    void longItem(std::int16_t tag, std::int32_t v);
    void singleItem(std::int16_t tag, float v);

    const VideoFacts& facts_;
    ByteWriter out_;
};

}  // namespace zmdata
