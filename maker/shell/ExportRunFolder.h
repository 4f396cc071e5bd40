#pragma once
// The private folder of one export run ("run-XXXXXX" under the runs folder, mode 0700), removed
// with the object. The run holds a lock on its folder (flock on the folder itself) for as long as
// it lives, so a folder whose lock can be taken belongs to no living export: one left by a run
// that was killed. Making a folder first removes every such folder; the runs folder's own lock
// keeps that sweep from taking a folder another export has made but not yet locked.

#include <QString>

namespace zm::maker {

class ExportRunFolder {
public:
    explicit ExportRunFolder(const QString& runsFolder);
    ~ExportRunFolder();
    ExportRunFolder(const ExportRunFolder&) = delete;
    ExportRunFolder& operator=(const ExportRunFolder&) = delete;

    bool isValid() const { return lock_ >= 0; }
    QString errorString() const { return error_; }
    QString path() const { return path_; }
    QString filePath(const QString& name) const { return path_ + QLatin1Char('/') + name; }

    // Removes the run folders no living export holds; gives their names.
    static QStringList removeStale(const QString& runsFolder);

private:
    QString path_;
    QString error_;
    int lock_ = -1;
};

}  // namespace zm::maker
