/*
 * Builds the About dialog on a grid: an icon beside the title, version and description, then a
 * separator and two buttons. System Info looks for the program in the key store, first as a full
 * path and then as a folder joined with the program's file name. It starts the program detached,
 * and any miss ends in a message box.
 */
#include "maker/shell/AboutDialog.h"

#include "maker/shell/MakerTexts.h"
#include "platform/system/KeyStore.h"
#include "platform/system/Prompts.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStyle>

namespace zm::maker {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Corvane Zelmarin Maker"));
    auto* layout = new QGridLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MediaPlay).pixmap(32, 32));
    // Spans rows 0 to 2 of the first column, aligned to the top.
    layout->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    lblTitle = new QLabel(kAppTitle, this);
    lblVersion = new QLabel(QStringLiteral("Version 1.0 alpha for Windows 95"), this);
    layout->addWidget(lblTitle, 0, 1);
    layout->addWidget(lblVersion, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Authoring tool for hypervideo content."), this), 2, 1);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // The separator spans all three columns, so the buttons sit below it in column 2.
    layout->addWidget(line, 3, 0, 1, 3);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdOK->setDefault(true);
    layout->addWidget(cmdOK, 4, 2);
    layout->addWidget(cmdSysInfo, 5, 2);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &AboutDialog::StartSysInfo);
}

std::optional<QString> AboutDialog::sysInfoPath()
{
    using Root = KeyStore::Root;
    if (auto path = KeyStore::readString(Root::LocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH")))
        return path;
    if (const auto folder = KeyStore::readString(Root::LocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"), QStringLiteral("MSINFO"))) {
        const QString joined = *folder + QStringLiteral("/MSINFO32.EXE");
        // The folder form counts only when the joined file exists.
        if (QFileInfo::exists(joined)) return joined;
    }
    return std::nullopt;
}

void AboutDialog::StartSysInfo()
{
    const auto path = sysInfoPath();
    // The program is started by itself, with no arguments and no shell between.
    if (!path || path->isEmpty() || !QProcess::startDetached(*path, {}))
        msgBox(QStringLiteral("System Information Is Unavailable At This Time"), vbOKOnly, kAppTitle);
}

}  // namespace zm::maker
