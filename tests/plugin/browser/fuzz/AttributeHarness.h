#pragma once
// What must hold for any EMBED attributes and notification text the plug-in reads: shared by
// the mutation test and the libFuzzer entry point.

#include <QByteArray>
#include <QString>

namespace zmtest {

// The bytes as attribute lines ("name=value", a line without "=" has no value) read by the
// attribute reader, the video source resolved against a web and a file page, and the bytes as
// an open-link notification text. Returns what was wrong, or an empty string.
QString checkEmbedAttributes(const QByteArray& bytes);

}  // namespace zmtest
