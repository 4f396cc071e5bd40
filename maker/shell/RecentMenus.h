#pragma once
// The recent-file and recent-folder items of one File menu: mn_RecentFile(1) to (5) with the
// separator (6), and the "&Recent Directories" pop-up with three items. The frame and every
// document window carry one set, rebuilt together from the frame's two recent lists.

#include "platform/ui/RecentFile.h"

#include <QObject>

#include <array>

class QAction;
class QMenu;

namespace zm::maker {

class RecentMenus : public QObject {
    Q_OBJECT
public:
    // Adds the pop-up, a separator, the five file items and their separator to `fileMenu`.
    RecentMenus(QMenu* fileMenu, QObject* parent);

    void update(const RecentFile& files, const RecentFile& dirs);

    QAction* fileItem(int i) const { return files_.at(i - 1); }  // 1..6, 6 the separator
    QMenu* dirsPopup() const { return dirsPopup_; }
    QAction* dirItem(int i) const { return dirs_.at(i - 1); }  // 1..3

    // "&i path", shortened to 40 characters.
    static QString caption(int position, const QString& path);

signals:
    void recentFileChosen(int position);
    void recentDirChosen(int position);

private:
    std::array<QAction*, 6> files_{};
    std::array<QAction*, 3> dirs_{};
    QMenu* dirsPopup_ = nullptr;
};

}  // namespace zm::maker
