/*
 * Sorts a content file by its leading bytes alone. The 1.0 marker byte is checked first, then the
 * content-file text, then the major and minor version bytes that follow the text.
 */
#include "data/ContentFormat.h"

namespace zmdata {

namespace {

constexpr unsigned char kFormat10Marker = 0xFD;
constexpr qsizetype kMajorAt = 23;
constexpr qsizetype kMinorAt = 24;

}  // namespace

QByteArrayView contentFileText() { return QByteArrayView("Zelmarin Content File."); }

ContentFormat detectFormat(QByteArrayView bytes)
{
    // A file that starts with the marker byte is 1.0, whatever comes after it.
    if (!bytes.isEmpty() && static_cast<unsigned char>(bytes[0]) == kFormat10Marker) return ContentFormat::V10;
    if (!bytes.startsWith(contentFileText())) return ContentFormat::NotContent;
    // Version bytes missing at the end of a short file count as 0.
    const int major = bytes.size() > kMajorAt ? static_cast<unsigned char>(bytes[kMajorAt]) : 0;
    const int minor = bytes.size() > kMinorAt ? static_cast<unsigned char>(bytes[kMinorAt]) : 0;
    if (major == 1 && minor == 2) return ContentFormat::V12;
    if (major == 2 && minor == 0) return ContentFormat::V20;
    return ContentFormat::Unsupported;
}

}  // namespace zmdata
