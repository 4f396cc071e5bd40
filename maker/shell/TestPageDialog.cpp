/*
 * Implements the Create Test Page dialog: a page-path box with Browse, an ActiveX or Plug-in
 * choice, two option frames sharing one grid cell, and Create and Cancel buttons. Choosing ActiveX
 * shows the five control boxes; choosing Plug-in shows Auto Start, Auto Rewind and Loop. Create
 * collects all eight boxes and the pane size into TestPageOptions and writes the page through
 * QSaveFile. It then copies the page's file URL to the clipboard and accepts. Any failure shows
 * one message and keeps the dialog open.
 */
#include "maker/shell/TestPageDialog.h"

#include "maker/shell/MakerTexts.h"
#include "maker/shell/TestPage.h"
#include "platform/system/Prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace zm::maker {

NewTestPage::NewTestPage(const QString& zmfname, bool keepDefault, const QString& pagePath, QSize paneSize, QWidget* parent)
    : QDialog(parent), zmfname_(zmfname), pane_(paneSize)
{
    setWindowTitle(QStringLiteral("Create Test Page"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Test Page File:")), 0, 0);
    FNameText = new QLineEdit(pagePath, this);
    layout->addWidget(FNameText, 0, 1);
    Command1 = new QPushButton(QStringLiteral("Browse..."), this);
    layout->addWidget(Command1, 0, 2);
    layout->addWidget(new QLabel(QStringLiteral("Home Page  To Test")), 1, 0);
    Option1 = new QRadioButton(QStringLiteral("ActiveX"), this);
    Option2 = new QRadioButton(QStringLiteral("Plug-in"), this);
    layout->addWidget(Option1, 1, 1);
    layout->addWidget(Option2, 1, 2);
    const char* const captions[8] = {"Show Controls", "Show Description", "Show Indicator", "Show Tracker", "Show Position Controls",
                                     "Auto Start", "Auto Rewind", "Loop"};
    Frame1 = new QGroupBox(QStringLiteral("Options"), this);
    Frame2 = new QGroupBox(QStringLiteral("Options"), this);
    auto* f1 = new QVBoxLayout(Frame1);
    auto* f2 = new QVBoxLayout(Frame2);
    // Captions 0 to 4 go to Frame1 and 5 to 7 to Frame2. The Check indices match those read in
    // Command2_Click.
    for (int i = 0; i < 8; ++i) {
        Check[std::size_t(i)] = new QCheckBox(QString::fromLatin1(captions[i]));
        (i < 5 ? f1 : f2)->addWidget(Check[std::size_t(i)]);
    }
    // Both frames share one place; the option buttons show one of them.
    layout->addWidget(Frame1, 2, 0, 1, 3);
    layout->addWidget(Frame2, 2, 0, 1, 3);
    Command2 = new QPushButton(QStringLiteral("Create"), this);
    Command3 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setDefault(true);
    layout->addWidget(Command2, 3, 1);
    layout->addWidget(Command3, 3, 2);

    // Only Option1 is connected. Because the two buttons are exclusive, choosing Option2 turns
    // Option1 off and runs this lambda too.
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        Frame2->setVisible(!on);
        Frame1->setVisible(on);
    });
    connect(Command1, &QPushButton::clicked, this, &NewTestPage::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &NewTestPage::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &QDialog::reject);
    // This is set after the connection so that the toggle runs the lambda and hides Frame2 at the
    // start.
    Option1->setChecked(true);
    // keepDefault ticks Show Controls through Show Tracker. Show Position Controls and the plug-in
    // boxes start unticked either way.
    if (keepDefault)
        for (int i = 0; i < 4; ++i) Check[std::size_t(i)]->setChecked(true);
}

void NewTestPage::Command1_Click()
{
    FileDialogRequest request;
    request.fileName = FNameText->text();
    request.filter = QStringLiteral("Home Page(*.htm)|*.htm");
    // A cancelled browse leaves the box unchanged.
    if (const auto chosen = Prompts::current().saveFile(request)) FNameText->setText(*chosen);
}

bool NewTestPage::Command2_Click()
{
    TestPageOptions o;
    o.activeX = Option1->isChecked();
    o.contentFile = zmfname_;
    // All boxes are read, whichever frame is visible; testPageLines uses only those of the chosen
    // form.
    for (int i = 0; i < 5; ++i) o.control[std::size_t(i)] = Check[std::size_t(i)]->isChecked();
    o.autoStart = Check[5]->isChecked();
    o.autoRewind = Check[6]->isChecked();
    o.loop = Check[7]->isChecked();
    // The pane size matters only for the plug-in form.
    o.width = pane_.width();
    o.height = pane_.height();

    const QString page = FNameText->text();
    // QSaveFile replaces the target only on commit, so a failed write leaves an existing page
    // untouched.
    QSaveFile file(page);
    const QByteArray bytes = testPageBytes(o);
    // An empty path, a failed open, a short write and a failed commit all lead to the same
    // message.
    if (page.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        msgBox(QStringLiteral("File Error."), vbOKOnly, kAppTitle);
        return false;
    }
    // The URL is built from the path as typed, made absolute.
    QApplication::clipboard()->setText(testPageUrl(page));
    msgBox(QStringLiteral("Test homepage is created successfully.\r\nThe file name you specified is copied to the clipboard."), vbInformation,
           QStringLiteral("Test HomePage Created"));
    accept();
    return true;
}

}  // namespace zm::maker
