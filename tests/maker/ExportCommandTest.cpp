// The editing window's "Create RealVideo..." command: enabled with a video and no export under
// way, it prepares the shared export dialog for the window's document and shows it modally.

#include "maker/shell/MakerDialogs.h"
#include "maker/shell/frmRM.h"
#include "tests/maker/EditorTestSupport.h"

#include <QMenu>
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

}  // namespace
