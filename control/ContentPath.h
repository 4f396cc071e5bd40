#pragma once
// How the control reads the names it is given: their extension, whether they are absolute, the
// folder of a hosting page's location, and which links may be handed to a browser.

#include <QString>

namespace zm::control {

// Lower-case text after the last ".", or empty when there is none.
QString fileExtension(const QString& name);
// "HTTP..." (any case), a drive path "x:\..." or a share "\\...", taken exactly as given; here
// also an absolute POSIX path, this system's local path.
bool isAbsoluteName(const QString& name);
// The folder of a page location with its trailing separator ("\" or, for a page on this
// system's disks, "/"), or empty. `containerType` is the
// hosting document's type name ("IHTMLDocument" or "HTMLDocument").
QString pageBaseFolder(const QString& location, const QString& containerType);
// The name without its leading and trailing blanks (spaces only: a tab or a line end is part of
// the name).
QString trimBlanks(const QString& name);
// Whether the container type is a browser page whose location can be read.
bool isBrowserPage(const QString& containerType);
// Links go to a browser only with the schemes http, https, ftp, file and mailto, or without a
// scheme (a relative link, handed on as it is); javascript:, data: and every other scheme are refused.
bool isNavigableLink(const QString& link);

}  // namespace zm::control
