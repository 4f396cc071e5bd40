#pragma once
// Path texts as the frame shows and records them: the name after the last separator, the folder
// up to its last backslash (or slash, the separator of local paths here) and a shortened caption.

#include <QString>

namespace zm {

// The text after the last backslash, slash or colon; the whole text without one; empty when it
// ends in one.
QString FileNameOfPath(const QString& path);
// The path up to and including its last backslash or slash; the whole path without one (a colon
// does not count).
QString DirOfPath(const QString& path);
// The text itself up to maxLength characters; otherwise its first n and last n characters around
// " ... ", n = (maxLength - 5) / 2 rounded half to even.
QString ShortenPath(const QString& text, int maxLength);

}  // namespace zm
