#pragma once
// Helpers of the authoring-program tests: content files written by the content library and a
// frame whose modal dialogs a test answers.

#include "interfaces/zmData.h"
#include "tests/bookmarks/BookmarkTestSupport.h"  // ScopedEnv, files in folders
#include "maker/shell/FrameWindow.h"
#include "platform/automation/ClassRegistry.h"

#include <QDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace zmtest {

using zm::ComPtr;

// Whether this build registered every library the program checks for at start (a build of some
// subsystems only lacks some).
inline bool allComponentsRegistered()
{
    for (const char* progId : {"ZelEdit.cZelEdit", "ZelFilGraph.FilGraph", "zmData.cZmFile", "Tracer.HistmTrack", "Favlist.cNetscapeBookmark"})
        if (!zm::ClassRegistry::find(QString::fromLatin1(progId))) return false;
    return true;
}

inline ComPtr<zmdata::_cZmFile> newDocument()
{
    return zm::ClassRegistry::create<zmdata::_cZmFile>(QString::fromLatin1(zmdata::kZmFileProgId));
}

inline ComPtr<zmdata::_cObject> addObject(zmdata::_cZmFile& file, const QString& name)
{
    ComPtr<zmdata::_cObject> object;
    file.AddObject(name, QString(), zm::Variant(QString()), object);
    return object;
}

// A content file with one object "Car" holding two key frames, written by the content library.
inline QString writeContentFile(const QString& path, const QString& video = QStringLiteral("/videos/clip.avi"))
{
    auto file = newDocument();
    auto car = addObject(*file, QStringLiteral("Car"));
    ComPtr<zmdata::_cKeyFrame> k;
    car->AddKeyFrame(1, 10, 10, 50, 40, false, k);
    car->AddKeyFrame(25, 30, 10, 70, 40, true, k);
    file->SetDesignTimeVideo(video);
    file->SetVideoFrameRate(25);
    file->SetFileName(path);
    EXPECT_EQ(file->SaveChecked(), zm::S_OK);
    return path;
}

// A frame whose modal dialogs are answered by `answer` (nothing modal runs), with fresh recent
// lists.
class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Sets what the next modal dialogs do; each runs once, in order; a dialog without a handler
    // is closed with Cancel.
    void onModal(std::function<int(QDialog&)> handler) { modal_.push_back(std::move(handler)); }
    int modalShown() const { return modalShown_; }

    QTemporaryDir dir;
    std::unique_ptr<zm::maker::FrameWindow> frame;

private:
    std::vector<std::function<int(QDialog&)>> modal_;
    int modalShown_ = 0;
};

}  // namespace zmtest
