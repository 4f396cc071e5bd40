#pragma once
// The test for a running copy of the program: a lock file in the per-user runtime folder, held
// for the life of the process (a stale lock of a crashed copy is taken over).

#include <QLockFile>
#include <QString>

#include <memory>

namespace zm::maker {

class SingleInstance {
public:
    explicit SingleInstance(const QString& name);
    // True when no other running process holds the lock; this one holds it from now on.
    bool acquire();
    static QString lockPath(const QString& name);

private:
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace zm::maker
