// The whole authoring road: zmMaker starts, a clip opens, an object gets a drawn hotspot that is
// tracked over 50 frames and an action, the document is saved and read back through the content
// library, and the viewing control finds the tracked object at a later frame.

#include "control/ZelmarinView.h"
#include "interfaces/Zelmarin.h"
#include "interfaces/ZelmarinMan.h"
#include "maker/shell/MakerStartup.h"
#include "maker/shell/PropertySheet.h"
#include "maker/shell/SingleInstance.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/system/Pump.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PropertyBagPage.h"
#include "tests/control/HostFixture.h"
#include "tests/maker/EditorTestSupport.h"
#include "tests/maker/MovingSquareClip.h"
#include "tests/support/TestNeeds.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace zm;
using namespace zm::maker;

namespace {

class AuthoringRoad : public zmtest::HostFixture {};

TEST_F(AuthoringRoad, DrawTrackSaveAndHitInTheViewingControl)
{
    if (!zmtest::allComponentsRegistered() || !ClassRegistry::find(QString::fromLatin1(manager::ProgID_ZelmarinMan)))
        ZM_MISSING() << "a library of the road is not in this build";
    QTemporaryDir dir;
    zmtest::MovingSquare clip;
    clip.frames = 60;
    const QString cached = zmtest::movingSquareClip(clip);
    ASSERT_FALSE(cached.isEmpty());
    const QString video = dir.filePath("clip.avi");
    ASSERT_TRUE(QFile::copy(cached, video));

    // zmMaker starts with its untitled document in an editing window.
    SingleInstance instance(QStringLiteral("zmMakerRoadTest"));
    StartResult started = startMaker(QString(), instance, &EditingWindow::install);
    ASSERT_TRUE(started.frame);
    FrameWindow& frame = *started.frame;
    frame.showModal = [](QDialog& d) {
        if (auto* sheet = qobject_cast<PropertySheet*>(&d)) {
            sheet->txtURL->setText("http://example.org/square.html");
            sheet->cmdOK->click();
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
    ASSERT_EQ(frame.OpenedForms().size(), 1);
    auto* w = static_cast<EditingWindow*>(frame.OpenedForms().front());
    w->popup = [](QMenu&) {};
    w->OpenVideoProc(video);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->videoLoaded(); }, 15000));

    // An object, a drawn hotspot linked to it, tracked over 50 frames, an action.
    const QString name = w->NewObjectProc();
    ASSERT_EQ(name, "Object1");
    const QRect start = clip.at(1);
    zmtest::EditorFixture::drawRectangle(frame, *w, start.topLeft(), start.bottomRight());
    zmtest::EditorFixture::press(*w, start.center(), Qt::RightButton);
    QAction* link = nullptr;
    for (QAction* a : w->hotspotMenu()->actions())
        if (a->menu())
            for (QAction* item : a->menu()->actions())
                if (item->text() == name) link = item;
    ASSERT_TRUE(link);
    link->trigger();
    zmtest::EditorFixture::press(*w, start.center());
    ASSERT_TRUE(w->ZelEdit()->SelectedHotspot() && w->ZelEdit()->SelectedHotspot()->LinkedToObject());
    prompts.answer(vbOK);
    prompts.answer(vbYes);
    w->TrackProc(51);
    w->editObjectProperties(name);

    // Saved under a name chosen in Save As (the document was untitled).
    const QString content = dir.filePath("square.zmf");
    prompts.answerFile(content);
    w->FileSaveProc();
    EXPECT_FALSE(w->zmfile()->Changed());

    // Read back through the content library.
    auto reread = ClassRegistry::create<zmdata::_cZmFile>(QString::fromLatin1(zmdata::kZmFileProgId));
    reread->SetFileName(content);
    bool ok = false;
    ASSERT_EQ(reread->Read(&ok), S_OK);
    ASSERT_TRUE(ok);
    EXPECT_EQ(reread->Objects()->Count(), 1);
    EXPECT_EQ(reread->DesignTimeVideo(), video);
    EXPECT_EQ(reread->VideoWidth(), 160);
    EXPECT_FLOAT_EQ(reread->VideoFrameRate(), 25.0f);
    const auto object = reread->GetObjectByName(name);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->Action()->Link(), "http://example.org/square.html");
    EXPECT_EQ(object->KeyframeNum(), 51);
    for (std::int32_t f : {1, 10, 30, 51}) {
        const auto key = object->GetKeyFrameByTime(f);
        ASSERT_TRUE(key) << f;
        EXPECT_NEAR(key->X1(), clip.at(f).left(), 3) << f;
        EXPECT_NEAR(key->Y1(), clip.at(f).top(), 3) << f;
    }
    EXPECT_TRUE(object->GetKeyFrameByTime(51)->IsEndFrame());
    ASSERT_TRUE(w->parentWidget()->close());
    started.frame.reset();

    // The viewing control opens it and finds the object where the square is at frame 41.
    PropertyBagPage bag(PropertyBagPage::Parameters{{"FileName", content}, {"VideoWindowMode", "1"}});
    embed(&bag, 320, 300);
    ASSERT_EQ(eventCount(ZelmarinEvent::OpenComplete), 1) << boxes().join('\n').toStdString();
    put("MediaPosition", Variant(std::int32_t(40 * 40)));
    Pump::run();
    QWidget* pane = view()->picVideo;
    const auto hostPoint = [&](QPoint v) { return pane->mapTo(&host, QPoint(v.x() * pane->width() / 160, v.y() * pane->height() / 120)); };
    QTest::mouseMove(host.windowHandle(), hostPoint(QPoint(150, 10)));
    Pump::run();
    QTest::mouseMove(host.windowHandle(), hostPoint(clip.at(41).center()));
    Pump::run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return eventCount(ZelmarinEvent::MouseOverHotSpot) > 0; }, 5000));
    EXPECT_EQ(eventArgs(ZelmarinEvent::MouseOverHotSpot).back()[0].asString(), name);
    release();
}

}  // namespace
