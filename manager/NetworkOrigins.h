#pragma once
// Which content counts as network content, whose programs start only after the user's consent:
// content read over the network (a web name or a share), any local file the network brought
// (net::NetworkFiles: the private download folder, a share's folder), and content that network
// content led to. Network content may name a local file (one it had downloaded, say) as the next
// content file; that file, and all it leads to, stays network content for the manager's life,
// however the host opens it later: by another name (a drive name, "..", a link) or after a move
// or under a hard link, as files are known by their real path and by their identity.

#include "platform/system/FileIdentity.h"

#include <QSet>
#include <QString>

#include <vector>

namespace zm::manager {

class NetworkOrigins {
public:
    // Network content hands on a link to another content file (or to a page the host may show
    // in a new viewer); a link naming a local file is remembered.
    void linkedFromNetwork(const QString& link);
    // The local file `local` was found to hold network content.
    void remember(const QString& local);
    // Whether the local file `local` (the file that is read, never a drive name) counts as
    // network content.
    bool counts(const QString& local) const;

private:
    QSet<QString> paths_;
    std::vector<FileIdentity> files_;
};

}  // namespace zm::manager
