#pragma once
// Which content counts as network content, whose programs start only after the user's consent:
// content read over the network (a web name or a share), anything in the private download
// folder, and content that network content led to. Network content may name a local file
// (one it had downloaded, say) as the next content file; that file, and all it leads to, stays
// network content for the manager's life, however the host opens it later.

#include <QSet>
#include <QString>

namespace zm::manager {

class NetworkOrigins {
public:
    // Network content hands on a link to another content file.
    void linkedFromNetwork(const QString& link);
    // Content read from the local file `local` was found to be network content.
    void remember(const QString& local);
    // Whether content read from the local file `local` counts as network content.
    bool counts(const QString& local) const;

private:
    // The keys a local file is known by: its absolute path as given and its real path.
    static QStringList keysOf(const QString& local);

    QSet<QString> files_;
};

}  // namespace zm::manager
