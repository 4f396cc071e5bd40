#pragma once
// What the frame uses of an editing window. The editing window of the program implements it;
// until then a stand-in window that opens and saves a document does.

#include "interfaces/ZelEdit.h"
#include "interfaces/zmData.h"

#include <QList>
#include <QWidget>

class QMenu;

namespace zm::maker {

class RecentMenus;

// The facts of the window's video, as its video control and public variables give them.
struct VideoFacts {
    int currentState = -1;  // -1 no video loaded, 0 stopped, 1 paused, 2 running
    QString fileName;
    double duration = 0;  // seconds
    int width = 0;
    int height = 0;
    std::int32_t frames = 0;
    std::int16_t frameRate = 0;  // rounded to a whole number
};

class DocumentWindow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The window's content document, created on first use.
    virtual ComPtr<zmdata::_cZmFile> zmfile() = 0;
    // Reads `path` into the document; reports a failure to the user itself; on success fills
    // the object list. True when the file was read.
    virtual bool FileRead(const QString& path) = 0;
    // When set, the next save asks for a name (Save As).
    virtual void setPromptSaveAs(bool ask) = 0;
    // A new document that has no file name yet.
    virtual void setIsUntitled(bool untitled) = 0;
    virtual void FileSaveProc() = 0;
    virtual void FillObjectList() = 0;
    // Opens the video at `path`; an empty path asks for one.
    virtual void OpenVideoProc(const QString& path) = 0;
    // The window's hotspot editor; may be empty.
    virtual ComPtr<zeledit::I_cZelEdit> ZelEdit() = 0;
    // The menu groups the frame's menu bar shows while this window is active.
    virtual QList<QMenu*> menus() = 0;
    // The window's recent-file and recent-folder items, rebuilt by the frame.
    virtual RecentMenus* recentMenus() = 0;
    // The pane the video is shown in (its size sizes a plug-in test page).
    virtual QWidget* videoPane() = 0;
    virtual VideoFacts videoFacts() = 0;

protected:
    // A new content document, made through the class registry.
    static ComPtr<zmdata::_cZmFile> newContentDocument();
    // Reads `path` into `file`, telling the user what failed; true when the file was read.
    static bool readContentFile(zmdata::_cZmFile& file, const QString& path);
};

}  // namespace zm::maker
