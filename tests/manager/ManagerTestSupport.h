#pragma once
// A host for the playback manager in tests: a shown (offscreen) owner window, a manager made
// through the class registry with every event recorded, generated clips and content files
// written through zmData.

#include "interfaces/ZelmarinMan.h"
#include "interfaces/zmData.h"
#include "tests/manager/ContentWriter.h"

#include <QRect>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace zmtest {

// 160 x 120, 25 frames per second, 100 frames (4 s), motion JPEG in AVI; empty when this
// machine cannot make it.
QString managerClip();
// The same picture size and rate, 50 frames, for linked media.
QString shortClip();

// One raised event: its identifier and its arguments as they came.
struct RaisedEvent {
    zm::DispId id;
    zm::Args args;
};

class ManagerHost : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the manager and connects the recorder; false when the library is missing.
    bool createManager();
    void setOwner();
    // A content file beside the clip's copy in the test folder, naming the clip by name.
    QString contentWithObjects(const std::vector<ObjectSpec>& objects, const QString& name = QStringLiteral("c.zmf"));
    void openContent(QString name);
    void openVideo(QString name);
    // Opens content with these objects and shows its first frame again, as a host cues a new
    // item (the effects filter answers hit tests from the objects of the last frame it
    // painted); the pointer then rests beside the last pixel of the video and no event is kept.
    void openCued(const std::vector<ObjectSpec>& objects);
    void cueStart();
    // Waits until the video box has shown a frame.
    bool frameShown();
    // The manager's widgets inside the host window.
    QWidget* videoBox() const;
    QWidget* subWindow() const;
    // Real pointer input at a point of the host window.
    void moveTo(QPoint p);
    void press(QPoint p, Qt::MouseButton button = Qt::LeftButton);
    void release(QPoint p, Qt::MouseButton button = Qt::LeftButton);
    void click(QPoint p, Qt::MouseButton button = Qt::LeftButton);

    std::vector<std::int16_t> errors() const;
    std::vector<RaisedEvent> eventsOf(zm::DispId id) const;
    int count(zm::DispId id) const { return int(eventsOf(id).size()); }
    void clearEvents() { events_.clear(); }
    zm::manager::ZmStatus status();

    QTemporaryDir dir_;
    QString clip_;
    QWidget host_;
    int hostHandle_ = 0;
    zm::ComPtr<zm::manager::_ZelmarinMan> man_;
    zm::EventConnection connection_;
    std::vector<RaisedEvent> events_;
    // Called inside each event, after it is recorded.
    std::function<void(const RaisedEvent&)> onEvent_;
};

bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000);

}  // namespace zmtest
