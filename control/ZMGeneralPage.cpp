/*
 * Builds the General property page: six option check boxes and a file-location group whose Local
 * and URL buttons decide whether Browse is enabled. selectionChanged fills the widgets from the
 * object and Apply writes them back, both visiting the check properties in kPropertyOrder rather
 * than in display order.
 */
#include "control/ZMGeneralPage.h"

#include "platform/system/Prompts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zm::control {

namespace {
// The check boxes in the order they are shown.
const CheckSpec kChecks[6] = {
    {"chkAutoStart", "Auto start", "AutoStart"},
    {"chkAutoRewind", "Auto rewind", "AutoRewind"},
    {"chkLoopPlay", "Play video circularly", "LoopPlay"},
    {"chkPauseOnClick", "Pause video on click", "PauseOnClick"},
    {"chkAutoLoadHTML", "Auto load HTML pages", "AutoLoadHTML"},
    {"chkAllowChangeEffect", "Allow change effects", "AllowChangeEffect"},
};
// The order in which the properties are read and put.
const int kPropertyOrder[6] = {4, 5, 1, 0, 2, 3};
}  // namespace

HRESULT ZMGeneralPage::Activate(QWidget* parent, QWidget** page)
{
    auto* w = new QWidget(parent);
    w->setWindowTitle(QStringLiteral("General"));
    auto* layout = new QVBoxLayout(w);
    for (int i = 0; i < 6; ++i) checks[std::size_t(i)] = addCheck(w, layout, kChecks[i]);
    fraLocation = new QGroupBox(QStringLiteral("Zelmarin file location"), w);
    auto* grid = new QGridLayout(fraLocation);
    optLocal = new QRadioButton(QStringLiteral("Local"), fraLocation);
    optURL = new QRadioButton(QStringLiteral("URL"), fraLocation);
    auto* lblFileName = new QLabel(QStringLiteral("File name:"), fraLocation);
    txtFileName = new QLineEdit(fraLocation);
    btnBrowse = new QPushButton(QStringLiteral("Browse"), fraLocation);
    grid->addWidget(optLocal, 0, 0);
    grid->addWidget(optURL, 0, 1);
    grid->addWidget(lblFileName, 1, 0);
    grid->addWidget(txtFileName, 1, 1);
    grid->addWidget(btnBrowse, 1, 2);
    layout->addWidget(fraLocation);
    // The radio buttons go through chooseLocal, which sets both of them and enables Browse only
    // for Local.
    QObject::connect(optLocal, &QRadioButton::clicked, w, [this] { chooseLocal(true); });
    QObject::connect(optURL, &QRadioButton::clicked, w, [this] { chooseLocal(false); });
    // Any text change sets changed_, including one made by Browse or by selectionChanged, which
    // clears it again after filling.
    QObject::connect(txtFileName, &QLineEdit::textChanged, w, [this] { changed_ = true; });
    QObject::connect(btnBrowse, &QPushButton::clicked, w, [this] { browse(); });
    if (object_) selectionChanged();
    *page = w;
    return S_OK;
}

void ZMGeneralPage::chooseLocal(bool local)
{
    optLocal->setChecked(local);
    optURL->setChecked(!local);
    btnBrowse->setEnabled(local);
}

void ZMGeneralPage::selectionChanged()
{
    // Order 4, 5, 1, 0, 2, 3 handles AutoLoadHTML and AllowChangeEffect first, then AutoRewind,
    // AutoStart, LoopPlay and PauseOnClick.
    for (int i : kPropertyOrder) showCheck(kChecks[i], checks[std::size_t(i)]);
    Variant name;
    getProperty(object_.get(), QStringLiteral("FileName"), name);
    txtFileName->setText(name.asString());
    // A name starting with HTTP in any letter case counts as a URL and disables Browse; anything
    // else, an empty name included, selects Local.
    chooseLocal(txtFileName->text().left(4).toUpper() != QLatin1String("HTTP"));
    changed_ = false;
}

void ZMGeneralPage::browse()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Open Zelmarin File");
    request.filter = QStringLiteral(
        "Zelmarin Files (*.zmf)|*.zmf|MPEG Files (*.mpg)|*.mpg|Video for Windows (*.avi)|*.avi|Quick Time for Windows (*.mov)|*.mov|Video Varnel Files (*.vrn)|*.vrn");
    request.filterIndex = 1;
    const std::optional<QString> chosen = Prompts::current().openFile(request);
    // A cancelled or empty choice leaves the current name as it is.
    if (chosen && !chosen->isEmpty()) txtFileName->setText(*chosen);
}

HRESULT ZMGeneralPage::Apply()
{
    if (!object_ || !txtFileName) return S_OK;
    for (int i : kPropertyOrder) applyCheck(kChecks[i], checks[std::size_t(i)]);
    const QString text = txtFileName->text();
    Variant current;
    getProperty(object_.get(), QStringLiteral("FileName"), current);
    // FileName is put only if the text differs from both the last applied text and the object's
    // value, so applying "a.zmf" twice puts it once.
    if (text != appliedName_ && text != current.asString()) putProperty(object_.get(), QStringLiteral("FileName"), Variant(text));
    appliedName_ = text;
    changed_ = false;
    return S_OK;
}

}  // namespace zm::control
