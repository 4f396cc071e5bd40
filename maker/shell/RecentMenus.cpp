/*
 * Builds the recent-folder pop-up and the five recent-file items into a File menu, and turns their
 * clicks into signals that carry the 1-based position. update then hides, shows and captions the
 * items from the two recent lists.
 */
#include "maker/shell/RecentMenus.h"

#include "platform/system/PathText.h"

#include <QMenu>

namespace zm::maker {

RecentMenus::RecentMenus(QMenu* fileMenu, QObject* parent) : QObject(parent)
{
    dirsPopup_ = fileMenu->addMenu(QStringLiteral("&Recent Directories"));
    for (int i = 1; i <= 3; ++i) {
        dirs_[i - 1] = dirsPopup_->addAction(QStringLiteral("&%1").arg(i));
        connect(dirs_[i - 1], &QAction::triggered, this, [this, i] { emit recentDirChosen(i); });
    }
    fileMenu->addSeparator();  // mnuSeps
    for (int i = 1; i <= 5; ++i) {
        files_[i - 1] = fileMenu->addAction(QString::number(i));
        connect(files_[i - 1], &QAction::triggered, this, [this, i] { emit recentFileChosen(i); });
    }
    // The closing separator is kept as the sixth entry, so update hides and shows it together with
    // the file items.
    files_[5] = fileMenu->addSeparator();
}

QString RecentMenus::caption(int position, const QString& path)
{
    // The "&n " prefix is part of the text being shortened, so it counts toward the 40 characters.
    return ShortenPath(QStringLiteral("&%1 %2").arg(position).arg(path), 40);
}

void RecentMenus::update(const RecentFile& files, const RecentFile& dirs)
{
    for (QAction* a : files_) a->setVisible(false);
    for (int i = 1; i <= files.Count(); ++i) {
        files_[i - 1]->setText(caption(i, files.at(i)));
        files_[i - 1]->setVisible(true);
    }
    if (files.Count() > 0) files_[5]->setVisible(true);
    // With no folders the pop-up is only disabled; its items keep their earlier text and
    // visibility.
    if (dirs.Count() == 0) {
        dirsPopup_->setEnabled(false);
        return;
    }
    dirsPopup_->setEnabled(true);
    for (int i = 1; i <= 3; ++i) {
        dirs_[i - 1]->setVisible(i <= dirs.Count());
        if (i <= dirs.Count()) dirs_[i - 1]->setText(caption(i, dirs.at(i)));
    }
}

}  // namespace zm::maker
