// The editing window's "Create RealVideo..." command: enabled with a video and no export under
// way, it prepares the shared export dialog for the window's document and shows it modally.

#include "maker/shell/MakerDialogs.h"
#include "maker/shell/frmRM.h"
#include "tests/maker/EditorTestSupport.h"

#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QPushButton>

using namespace zm;
using namespace zm::maker;

namespace {

class ExportCommand : public zmtest::EditorFixture {
protected:
    bool exportEnabled(EditingWindow& w)
    {
        QMenu* file = w.menu(QStringLiteral("&File"));
        emit file->aboutToShow();
        return w.exportItem()->isEnabled();
    }
};

TEST_F(ExportCommand, EnabledWithAVideoAndNoExportUnderWay)
{
    EditingWindow* w = newWindow();
    EXPECT_FALSE(exportEnabled(*w));
    ASSERT_TRUE(openClip(*w));
    EXPECT_TRUE(exportEnabled(*w));

    // The dialog is shown for this document; left open (busy), the command waits for it.
    frmRM* shown = nullptr;
    onModal([&](QDialog& d) {
        shown = qobject_cast<frmRM*>(&d);
        return int(QDialog::Rejected);
    });
    w->exportItem()->trigger();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown, &frame->dialogs().exportDialog());
    EXPECT_TRUE(shown->IsBusy);
    EXPECT_FALSE(exportEnabled(*w));
    // Cancel before Start closes it; the command is there again.
    shown->CommandCancel->click();
    EXPECT_FALSE(shown->IsBusy);
    EXPECT_TRUE(exportEnabled(*w));
}

// Every caption of the dialog is as wide as its text and lies inside its frame, and the dialog
// opens centred over the frame window, at the same place each time.
TEST_F(ExportCommand, TheCaptionsFitTheirTextsAndTheDialogOpensInOnePlace)
{
    EditingWindow* w = newWindow();
    ASSERT_TRUE(openClip(*w));
    // On a desktop the window manager places a window before it activates it.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get(), 10000));
    std::vector<QRect> opened;
    for (int i = 0; i < 2; ++i) {
        onModal([&](QDialog& d) {
            d.show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d, 10000));
            opened.push_back(d.geometry());
            d.hide();
            return int(QDialog::Rejected);
        });
        w->FileExportStreamProc();
    }
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], opened[1]);
    const QPoint centre = frame->geometry().center();
    EXPECT_LE(std::abs(opened[0].center().x() - centre.x()), 1);
    EXPECT_LE(std::abs(opened[0].center().y() - centre.y()), 1);

    frmRM& dialog = frame->dialogs().exportDialog();
    int captions = 0;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text().isEmpty() || label == dialog.Label1) continue;
        ++captions;
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
        EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry()));
    }
    EXPECT_EQ(captions, 12);
    dialog.CommandCancel->click();
}

}  // namespace
