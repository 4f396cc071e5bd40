/*
 * Implements the File Information dialog: the active window's video facts as attribute and value
 * rows, and an editable video URL stored in its content document. videoInfoRows turns VideoFacts
 * into rows, and the constructor fills the list from them once. ReadProperties loads the URL into
 * the box. OK writes the URL back through SaveProperties before accepting; Cancel leaves the
 * document unchanged. With no window, the list stays empty and both property calls do nothing.
 */
#include "maker/shell/VideoInfoDialog.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zm::maker {

namespace {

// The current locale with or without its thousands separator, whatever its own default.
QLocale numberLocale(bool grouped)
{
    QLocale locale;
    // Only the group-separator flag is changed; the locale's other number options are kept.
    locale.setNumberOptions(grouped ? locale.numberOptions() & ~QLocale::OmitGroupSeparator
                                    : locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

// "00.00": at least two whole digits, two decimals, no thousands separator.
QString durationText(double seconds)
{
    // Example: 5.5 gives "5.50", and one zero is prefixed to make "05.50"; 123.4 stays "123.40".
    QString text = numberLocale(false).toString(seconds, 'f', 2);
    const qsizetype point = text.size() - 3;
    if (point < 2) text.prepend(QString(2 - point, QLatin1Char('0')));
    return text;
}

}  // namespace

std::vector<InfoRow> videoInfoRows(const VideoFacts& facts)
{
    // A state of -1 gives a single row with an empty attribute.
    if (facts.currentState == -1) return {{QString(), QStringLiteral("Video information not available")}};
    const QFileInfo file(facts.fileName);
    // "#,##0"; a missing video shows no size instead of ending the program.
    const QString size = file.exists() ? numberLocale(true).toString(qlonglong(file.size())) + QStringLiteral(" Byte") : QString();
    return {
        {QStringLiteral("File Name"), facts.fileName},
        {QStringLiteral("File Size"), size},
        {QStringLiteral("File Length"), QString::number(facts.frames) + QStringLiteral(" Frames")},
        {QStringLiteral("Duration"), durationText(facts.duration) + QStringLiteral(" Secends")},
        {QStringLiteral("Frame Rate"), QString::number(facts.frameRate) + QStringLiteral(" Frames/Secend")},
        {QStringLiteral("Video Width"), QString::number(facts.width) + QStringLiteral(" Pixels")},
        {QStringLiteral("Video Height"), QString::number(facts.height) + QStringLiteral(" Pixels")},
    };
}

VideoInfoDialog::VideoInfoDialog(DocumentWindow* window, QWidget* parent) : QDialog(parent), window_(window)
{
    setWindowTitle(QStringLiteral("File Information"));
    auto* layout = new QVBoxLayout(this);
    // Each label's "&" marks the access key of the control under it.
    lblInfo = new QLabel(QStringLiteral("&Infomation of the Video:"), this);
    layout->addWidget(lblInfo);
    ListView1 = new QTreeWidget(this);
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels({QStringLiteral("Attribute"), QStringLiteral("Value")});
    lblInfo->setBuddy(ListView1);
    layout->addWidget(ListView1);
    lblURL = new QLabel(QStringLiteral("&URL of the Video:"), this);
    layout->addWidget(lblURL);
    txtURL = new QLineEdit(this);
    lblURL->setBuddy(txtURL);
    layout->addWidget(txtURL);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] {
        SaveProperties();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The rows are read once here; later changes to the video do not show until the dialog is
    // built again.
    if (window_)
        for (const InfoRow& row : videoInfoRows(window_->videoFacts())) new QTreeWidgetItem(ListView1, {row.attribute, row.value});
}

void VideoInfoDialog::showEvent(QShowEvent* event)
{
    // "Attribute" takes a fifth of the list, "Value" the list's whole width.
    QHeaderView* header = ListView1->header();
    header->setStretchLastSection(false);
    // Sizes are taken when the dialog is shown, because the list's width is final only then.
    header->resizeSection(0, ListView1->width() / 5);
    header->resizeSection(1, ListView1->width());
    QDialog::showEvent(event);
}

void VideoInfoDialog::ReadProperties()
{
    if (!window_) return;
    txtURL->setText(window_->zmfile()->VideoURL());
    // The whole URL is selected so that typing replaces it.
    txtURL->selectAll();
}

void VideoInfoDialog::SaveProperties()
{
    if (window_) window_->zmfile()->SetVideoURL(txtURL->text());
}

}  // namespace zm::maker
