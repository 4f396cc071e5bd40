#pragma once
// How the manager reads the names it is given: content names (drive path, network share, web
// address), the base that relative names in a content file resolve against, the link rule of
// hotspot actions, and the local file a name stands for here. Pure functions.

#include <QString>

#include <optional>

namespace zm::manager {

enum class NameKind { Other, Drive, Share, Web };

// Drive: "X:\..." or an absolute POSIX path (this platform's local path); Share: "\\...";
// Web: the first four characters are "HTTP" in any case (secure names included).
NameKind classifyName(const QString& name);

// The name up to and including its last separator ("/" for a web name, "\" or "/" for the
// others); empty when it has none.
QString nameBase(const QString& name, NameKind kind);

// A link stays as it is when it begins with "HTTP", "FTP:" or "FILE:" (any case) or is a
// drive or share path; otherwise the content's base goes in front of it.
QString makeLinkAbsolute(const QString& link, const QString& base);

// The link an action hands on: text and programs unchanged, none for no action and jumps,
// the absolute link for the others.
QString actionLink(int actionKind, const QString& link, const QString& base);

// The characters after the last "." in lower case; the whole name lowered without a "."; empty
// when the name ends in ".".
QString fileExtensionLower(const QString& name);

// Whether the name is downloaded before it is read ("HTTP..." or "FTP:...", any case).
bool isDownloadName(const QString& name);

// The local file a drive, share or local name stands for (through the path model's roots);
// web names and anything not found here give nothing.
std::optional<QString> localFileOf(const QString& name);

// The name without leading and trailing spaces; other blanks (tabs, line ends) stay.
QString trimSpaces(const QString& name);

// What a graph renders for a video name: the local file for drive and share names, the name
// itself otherwise (addresses are the media layer's to judge).
QString renderName(const QString& name);

}  // namespace zm::manager
