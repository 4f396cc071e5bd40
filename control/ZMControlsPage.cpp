/*
 * Builds the Controls property page and moves values between its widgets and the selected object.
 * Activate creates the six check boxes and the mode list. selectionChanged reads the object's
 * properties into them, and Apply writes them back. Both walk kChecks by index, so the checks
 * array must stay aligned with kChecks.
 */
#include "control/ZMControlsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace zm::control {

namespace {
// In the order the page reads and applies them; the first four sit in the "Control Panel" frame.
const CheckSpec kChecks[6] = {
    {"chkShowEffect", "Show effect bar", "ShowEffectBar"},
    {"chkShowTracker", "Show tracker bar", "ShowTracker"},
    {"chkShowPositionControls", "Show position controls", "ShowPositionControls"},
    {"chkShowIndicator", "Show indicator", "ShowIndicator"},
    {"chkShowDescription", "Show description panel", "ShowDescription"},
    {"chkShowControls", "Show control panel", "ShowControls"},
};
}  // namespace

HRESULT ZMControlsPage::Activate(QWidget* parent, QWidget** page)
{
    auto* w = new QWidget(parent);
    w->setWindowTitle(QStringLiteral("Controls"));
    auto* layout = new QVBoxLayout(w);
    auto* fraControls = new QGroupBox(QStringLiteral("Control Panel"), w);
    auto* inFrame = new QVBoxLayout(fraControls);
    layout->addWidget(fraControls);
    for (int i = 0; i < 6; ++i)
        checks[std::size_t(i)] = i < 4 ? addCheck(fraControls, inFrame, kChecks[i]) : addCheck(w, layout, kChecks[i]);
    layout->addWidget(new QLabel(QStringLiteral("Video window mode:"), w));
    // Made: the three modes, each its number and its name.
    cboVideoWndMode = new QComboBox(w);
    cboVideoWndMode->clear();
    cboVideoWndMode->addItems({QStringLiteral("0 - Original size"), QStringLiteral("1 - Custom size"), QStringLiteral("2 - Special size")});
    // Only a pick by the user marks the page changed; the setCurrentIndex in selectionChanged does
    // not emit activated.
    QObject::connect(cboVideoWndMode, &QComboBox::activated, w, [this] { changed_ = true; });
    layout->addWidget(cboVideoWndMode);
    if (object_) selectionChanged();
    *page = w;
    return S_OK;
}

void ZMControlsPage::selectionChanged()
{
    for (int i = 0; i < 6; ++i) showCheck(kChecks[i], checks[std::size_t(i)]);
    Variant mode;
    getProperty(object_.get(), QStringLiteral("VideoWindowMode"), mode);
    // The combo index is the mode number (2 selects Special size), which holds only while the
    // items stay in 0, 1, 2 order.
    cboVideoWndMode->setCurrentIndex(mode.asLong());
    changed_ = false;
}

HRESULT ZMControlsPage::Apply()
{
    if (!object_ || !cboVideoWndMode) return S_OK;
    for (int i = 0; i < 6; ++i) applyCheck(kChecks[i], checks[std::size_t(i)]);
    // The mode goes back as a 16-bit integer variant taken from the current index.
    putProperty(object_.get(), QStringLiteral("VideoWindowMode"), Variant(std::int16_t(cboVideoWndMode->currentIndex())));
    changed_ = false;
    return S_OK;
}

}  // namespace zm::control
