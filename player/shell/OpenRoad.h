#pragma once
// The names the player opens: its command line and how a name becomes absolute.

#include <QString>
#include <QStringList>

namespace zm::player {

class OpenRoad {
public:
    // The program's arguments after its own name, joined by one blank (a shell split an unquoted
    // name with blanks); then one leading and one trailing double quote go. No switches, no trimming.
    static QString commandLineName(const QStringList& arguments);
    // A truly relative name is joined to `programFolder`; names with a URL scheme, absolute
    // paths, drive and share forms pass unchanged, and so does an empty name.
    static QString absoluteName(const QString& name, const QString& programFolder);
};

}  // namespace zm::player
