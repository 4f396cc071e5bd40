/*
 * Owns the frame's dialogs. The property sheet, bookmark picker and export dialog are made on
 * first request and held by QPointer, which becomes null if the widget is destroyed, so the next
 * request builds a fresh one. The others live on the stack for one modal showing through the
 * frame's showModal.
 */
#include "maker/shell/MakerDialogs.h"

#include "maker/shell/AboutDialog.h"
#include "maker/shell/BookmarkPicker.h"
#include "maker/shell/FrameWindow.h"
#include "maker/shell/PropertySheet.h"
#include "maker/shell/TestPageDialog.h"
#include "maker/shell/ToleranceDialog.h"
#include "maker/shell/VideoInfoDialog.h"

namespace zm::maker {

MakerDialogs::MakerDialogs(FrameWindow& frame) : frame_(frame) {}

MakerDialogs::~MakerDialogs()
{
    // data() is null for a dialog already destroyed, and deleting null does nothing.
    delete sheet_.data();
    delete picker_.data();
    delete export_.data();
}

PropertySheet& MakerDialogs::propertySheet()
{
    if (!sheet_) sheet_ = new PropertySheet(frame_);
    return *sheet_;
}

BookmarkPicker& MakerDialogs::bookmarkPicker()
{
    if (!picker_) picker_ = new BookmarkPicker(&frame_);
    return *picker_;
}

frmRM& MakerDialogs::exportDialog()
{
    if (!export_) export_ = new frmRM(&frame_);
    return *export_;
}

void MakerDialogs::showTolerance()
{
    ToleranceDialog dialog(tolerance_, &frame_);
    frame_.showModal(dialog);
}

void MakerDialogs::showVideoInfo(DocumentWindow* window)
{
    VideoInfoDialog dialog(window, &frame_);
    // The dialog reads its properties before it is shown.
    dialog.ReadProperties();
    frame_.showModal(dialog);
}

void MakerDialogs::showAbout()
{
    AboutDialog dialog(&frame_);
    frame_.showModal(dialog);
}

void MakerDialogs::showTestPage(const QString& zmfname, bool keepDefault, const QString& pagePath, DocumentWindow* window)
{
    // Without a window or a video pane the dialog gets an invalid QSize.
    QWidget* pane = window ? window->videoPane() : nullptr;
    NewTestPage dialog(zmfname, keepDefault, pagePath, pane ? pane->size() : QSize(), &frame_);
    frame_.showModal(dialog);
}

void MakerDialogs::unloadForClose()
{
    // A dialog still shown has its command waiting beneath it, whose window keeps the frame open.
    for (QWidget* dialog : std::initializer_list<QWidget*>{sheet_.data(), picker_.data(), export_.data()})
        if (dialog && !dialog->isVisible()) delete dialog;
}

}  // namespace zm::maker
