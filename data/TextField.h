#pragma once
// A text of the content file: an Integer count of bytes, then the bytes in the file's code page.

#include "data/ByteReader.h"
#include "data/ReadEnd.h"

#include <QString>

namespace zmdata {

// Truncated when the text runs past the end of the file; a negative count is a Fault.
ReadEnd readText(ByteReader& in, QString& out);

}  // namespace zmdata
