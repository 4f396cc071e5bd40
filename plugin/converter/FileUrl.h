#pragma once
// How the converter reads the names the plug-in gives it and writes the links it hands back.
// File URLs follow URL rules here: percent-escapes are decoded and a POSIX path stays a POSIX
// path; the drive ("file:///C|/...") and share forms keep the system's Windows spelling, which
// the path model maps through its roots.

#include <QString>

namespace zm::converter {

// A "file:" URL (any case) as the path it names: C:\pages\a.zmf, \\server\share\a.zmf or
// /home/u/a b.zmf. Any other value, a plain path or an HTTP URL, comes back unchanged.
QString fileUrlToPath(const QString& value);

// A link as the plug-in window receives it: a drive path becomes file://C:/..., a share
// file:////server/..., a POSIX path an encoded file:/// URL, a relative name gets forward
// slashes; a URL is handed on as it came.
QString linkForPlugin(const QString& link);

}  // namespace zm::converter
