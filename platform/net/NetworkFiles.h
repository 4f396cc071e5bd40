#pragma once
// Local files that the network brought, judged by the file that is read, never by the name it
// was reached by: whatever lies in the private download folder (DownloadFolder::holds), and
// whatever lies in a share as the path model maps shares here (under the share root, by real
// path, however a drive root or a link leads there).

#include <QString>

namespace zm::net {

class NetworkFiles {
public:
    static bool holds(const QString& localPath);
};

}  // namespace zm::net
