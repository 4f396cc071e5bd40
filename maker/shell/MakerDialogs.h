#pragma once
// The authoring program's dialogs, one each per run: the property sheet and the bookmark picker
// are kept (hidden between uses), the tolerance, video information, About and test-page dialogs
// are built again at every showing. The tolerance lives here so that it outlasts its dialog.

#include "maker/shell/BookmarkPicker.h"
#include "maker/shell/PropertySheet.h"
#include "maker/shell/frmRM.h"

#include <QPointer>
#include <QString>

namespace zm::maker {

class DocumentWindow;
class FrameWindow;

class MakerDialogs {
public:
    explicit MakerDialogs(FrameWindow& frame);
    ~MakerDialogs();

    PropertySheet& propertySheet();
    BookmarkPicker& bookmarkPicker();
    bool propertySheetLoaded() const { return sheet_; }
    bool bookmarkPickerLoaded() const { return picker_; }
    // The streaming export dialog; its remembered settings last while the program runs.
    frmRM& exportDialog();
    // Whether an export is prepared or running (false before the dialog was first made).
    bool exportBusy() const { return export_ && export_->IsBusy; }

    // The Refine command's tolerance in pixels: 0 until the dialog was first shown.
    std::int16_t Tolerance() const { return tolerance_; }
    void showTolerance();
    // The File Information dialog over `window`'s video; OK writes its video URL.
    void showVideoInfo(DocumentWindow* window);
    void showAbout();
    void showTestPage(const QString& zmfname, bool keepDefault, const QString& pagePath, DocumentWindow* window);

    // The frame closes: the property sheet, the bookmark picker and the export dialog go, each
    // unless it is shown (its command waits beneath it).
    void unloadForClose();

private:
    FrameWindow& frame_;
    QPointer<PropertySheet> sheet_;
    QPointer<BookmarkPicker> picker_;
    std::int16_t tolerance_ = 0;
    QPointer<frmRM> export_;
};

}  // namespace zm::maker
