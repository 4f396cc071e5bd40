/*
 * Readies each frame test: clears the program's user settings so recent lists start empty. It then
 * shows an 800 by 600 frame whose modal dialogs run the handlers queued by onModal instead of a
 * modal loop.
 */
#include "tests/maker/MakerTestSupport.h"

#include "maker/shell/MakerTexts.h"
#include "platform/ui/RecentFile.h"

#include <QSettings>

namespace zmtest {

void FrameFixture::SetUp()
{
    const auto [organisation, application] = zm::RecentFile::organisationAndApplication(zm::maker::kSettingsKey);
    QSettings(QSettings::IniFormat, QSettings::UserScope, organisation, application).clear();
    frame = std::make_unique<zm::maker::FrameWindow>();
    frame->showModal = [this](QDialog& d) {
        ++modalShown_;
        // Each handler is used once, in queue order; with none left, the dialog counts as
        // rejected.
        if (modal_.empty()) return int(QDialog::Rejected);
        auto handler = std::move(modal_.front());
        modal_.erase(modal_.begin());
        return handler(d);
    };
    frame->resize(800, 600);
    frame->show();
}

void FrameFixture::TearDown()
{
    frame.reset();
}

}  // namespace zmtest
