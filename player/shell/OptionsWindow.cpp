/*
 * The twelve boxes follow PlayerOptions::table(). inEffect() reads each live value: boxes 7 and 11
 * from the BookInsert tool item and openUrlOnClick, the rest from the control's properties.
 * beforeShow() copies the live values into saved_ and the boxes. apply() puts the boxes into
 * effect and makes them the new snapshot. cancel() writes the snapshot back. Box 7 governs box 11,
 * and Apply stays enabled only while some box differs from what is in effect.
 */
#include "player/shell/OptionsWindow.h"

#include "interfaces/Zelmarin.h"
#include "player/shell/FolderList.h"
#include "player/shell/PlayerOptions.h"
#include "player/shell/PlayerWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zm::player {

OptionsWindow::OptionsWindow(PlayerWindow* main) : QDialog(main), main_(main)
{
    setWindowTitle(QStringLiteral("Zelmarin Options"));
    for (const OptionEntry& e : PlayerOptions::table()) {
        checks_[e.index] = new QCheckBox(QString::fromLatin1(e.caption));
        connect(checks_[e.index], &QCheckBox::clicked, this, [this, i = e.index] { checksClick(i); });
    }
    auto* appearance = new QGroupBox(QStringLiteral("Appearance"));
    auto* panel = new QGroupBox(QStringLiteral("Control Panel"));
    auto* panelLayout = new QVBoxLayout(panel);
    for (int i : {1, 2, 3, 8}) panelLayout->addWidget(checks_[i]);
    auto* appearanceLayout = new QVBoxLayout(appearance);
    appearanceLayout->addWidget(checks_[0]);
    appearanceLayout->addWidget(panel);
    appearanceLayout->addWidget(checks_[4]);
    auto* playback = new QGroupBox(QStringLiteral("Playback Options"));
    auto* playbackLayout = new QVBoxLayout(playback);
    for (int i : {5, 6, 9, 10}) playbackLayout->addWidget(checks_[i]);
    auto* bookmark = new QGroupBox(QStringLiteral("Bookmark Option"));
    auto* bookmarkLayout = new QVBoxLayout(bookmark);
    bookmarkLayout->addWidget(new QLabel(QStringLiteral("When clicked an object linked to HTML")));
    bookmarkLayout->addWidget(checks_[7]);
    folders_ = new FolderList;
    bookmarkLayout->addWidget(folders_);
    bookmarkLayout->addWidget(checks_[11]);
    folders_->changed = [this] {
        if (!filling_ && folderChosen) folderChosen(folders_->listIndex());
    };
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&OK"));
    auto* cancelButton = new QPushButton(QStringLiteral("&Cancel"));
    apply_ = new QPushButton(QStringLiteral("&Apply"));
    auto* bookmarks = new QPushButton(QStringLiteral("Book&marks..."));
    ok->setDefault(true);
    for (QPushButton* b : {ok, cancelButton, apply_, bookmarks}) buttons->addWidget(b);
    connect(ok, &QPushButton::clicked, this, [this] {
        apply();
        // The flag tells closeEvent that this close already has its outcome, so closing after OK
        // does not run cancel and undo the apply.
        closingByProgram_ = true;
        close();
        closingByProgram_ = false;
    });
    connect(cancelButton, &QPushButton::clicked, this, &OptionsWindow::cancel);
    connect(apply_, &QPushButton::clicked, this, &OptionsWindow::apply);
    connect(bookmarks, &QPushButton::clicked, this, [this] {
        if (openBookmarks) openBookmarks();
    });
    auto* grid = new QGridLayout(this);
    grid->addWidget(playback, 0, 0);
    grid->addWidget(appearance, 0, 1, 2, 1);
    grid->addWidget(bookmark, 1, 0);
    grid->addLayout(buttons, 2, 0, 1, 2);
}

bool OptionsWindow::inEffect(int index) const
{
    const OptionEntry& e = PlayerOptions::table()[index];
    if (index == 7) return main_->toolItem(QStringLiteral("BookInsert"))->isChecked();
    if (index == 11) return main_->openUrlOnClick;
    Variant v;
    getProperty(main_->control(), e.property, v);
    return v.asBoolean();
}

void OptionsWindow::beforeShow()
{
    for (int i = 0; i < 12; ++i) saved_[i] = inEffect(i);
    // Starting from the live value lets box 11 get back its value when box 7 is unticked and
    // ticked again.
    savedOpenUrlCheck_ = main_->openUrlOnClick;
    for (int i = 0; i < 12; ++i) checks_[i]->setChecked(saved_[i]);
    // This lines box 11 up with box 7 as a click would. Apply is then switched off, so the window
    // opens with Apply disabled.
    checksClick(7);
    apply_->setEnabled(false);
}

void OptionsWindow::checksClick(int index)
{
    if (index == 7) {
        if (!checks_[7]->isChecked()) {
            // Without adding bookmarks a clicked link is always opened.
            if (checks_[11]->isEnabled()) savedOpenUrlCheck_ = checks_[11]->isChecked();
            checks_[11]->setChecked(true);
            checks_[11]->setEnabled(false);
        } else {
            checks_[11]->setChecked(savedOpenUrlCheck_);
            checks_[11]->setEnabled(true);
        }
    }
    updateApplyButton();
}

void OptionsWindow::updateApplyButton()
{
    bool differs = false;
    for (int i = 0; i < 12; ++i) differs = differs || checks_[i]->isChecked() != inEffect(i);
    apply_->setEnabled(differs);
}

void OptionsWindow::setCheck(int index, bool on)
{
    checks_[index]->setChecked(on);
    checksClick(index);
}

void OptionsWindow::apply()
{
    // Boxes 0 and 4 change the layout, so they are compared with the live values before the writes
    // below change those values.
    const bool relayout = checks_[0]->isChecked() != inEffect(0) || checks_[4]->isChecked() != inEffect(4);
    for (int i = 0; i < 12; ++i) saved_[i] = checks_[i]->isChecked();
    // Properties are written in controlOrder(), not index order.
    for (int i : PlayerOptions::controlOrder()) putProperty(main_->control(), PlayerOptions::table()[i].property, Variant(saved_[i]));
    main_->toolItem(QStringLiteral("BookInsert"))->setChecked(saved_[7]);
    main_->toolItem(QStringLiteral("PauseOnClick"))->setChecked(saved_[6]);
    main_->openUrlOnClick = saved_[11];
    apply_->setEnabled(false);
    if (relayout) main_->formResize();
}

void OptionsWindow::cancel()
{
    for (int i : PlayerOptions::controlOrder()) putProperty(main_->control(), PlayerOptions::table()[i].property, Variant(saved_[i]));
    main_->toolItem(QStringLiteral("PauseOnClick"))->setChecked(saved_[6]);
    main_->toolItem(QStringLiteral("BookInsert"))->setChecked(saved_[7]);
    main_->openUrlOnClick = saved_[11];
    closingByProgram_ = true;
    close();
    closingByProgram_ = false;
}

void OptionsWindow::closeEvent(QCloseEvent* e)
{
    // A close from the close box counts as Cancel. The window's place is kept in twips, as pixels
    // times the main window's twips per pixel.
    if (!closingByProgram_) cancel();
    main_->stored().positions["OptionsLeft"] = x() * main_->metrics().tppX;
    main_->stored().positions["OptionsTop"] = y() * main_->metrics().tppY;
    e->accept();
}

void OptionsWindow::refreshComboText(const QStringList& entries, int selected)
{
    // While filling_ is set, the Changed event raised by setListIndex is a copy, not a choice, so
    // folderChosen does not send it back to the bookmark window.
    filling_ = true;
    folders_->setEntries(entries);
    folders_->setListIndex(selected);
    filling_ = false;
}

}  // namespace zm::player
