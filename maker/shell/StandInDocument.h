#pragma once
// A minimal document window: opens, lists and saves a content document, offers the object
// property sheet for a listed object, and carries the window menus. The editing window replaces it.

#include "maker/shell/DocumentWindow.h"

class QLabel;
class QListWidget;

namespace zm::maker {

class FrameWindow;

class StandInDocument : public DocumentWindow {
    Q_OBJECT
public:
    explicit StandInDocument(FrameWindow& frame);
    ~StandInDocument() override;

    ComPtr<zmdata::_cZmFile> zmfile() override;
    bool FileRead(const QString& path) override;
    void setPromptSaveAs(bool ask) override { promptSaveAs_ = ask; }
    bool promptSaveAs() const { return promptSaveAs_; }
    void setIsUntitled(bool untitled) override { isUntitled_ = untitled; }
    bool isUntitled() const { return isUntitled_; }
    void FileSaveProc() override;
    void FillObjectList() override;
    void OpenVideoProc(const QString& path) override;
    ComPtr<zeledit::I_cZelEdit> ZelEdit() override;
    QList<QMenu*> menus() override { return menus_; }
    RecentMenus* recentMenus() override { return recent_; }
    QWidget* videoPane() override;
    VideoFacts videoFacts() override { return {}; }

    QListWidget* objectList() const { return objects_; }
    // Writes the document under `name`; false (reported) when it could not be written.
    bool FileWrite(const QString& name);
    // Opens the property sheet for the named object and lists the objects again.
    void editObject(const QString& name);
    // The test-page dialog for this document, with the page name proposed once per window.
    void createTestPage();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    void saveAs();

    FrameWindow& frame_;
    ComPtr<zmdata::_cZmFile> file_;
    ComPtr<zeledit::I_cZelEdit> editor_;
    QListWidget* objects_ = nullptr;
    QLabel* video_ = nullptr;
    QList<QMenu*> menus_;
    RecentMenus* recent_ = nullptr;
    bool promptSaveAs_ = false;
    bool firstTestPage_ = true;
    bool isUntitled_ = false;
    QString testPageFile_;
};

}  // namespace zm::maker
