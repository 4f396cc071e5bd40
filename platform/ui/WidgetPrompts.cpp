/*
 * Implements the Prompts dialogs with Qt widgets. A static registrar hands Prompts a WidgetPrompts
 * instance at load. The message box turns the style bits into a button set, icon and default
 * button, and maps the clicked button back. The file dialogs turn a bar-separated filter into Qt's
 * form.
 */
#include "platform/ui/WidgetPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace zm {

namespace {

struct Registrar {
    // The prompts object lives inside the static registrar, so the pointer it registers stays
    // valid for the whole run.
    Registrar() { Prompts::setWidgetPrompts(&prompts); }
    WidgetPrompts prompts;
};
const Registrar registrar;  // the layer offers its dialogs as soon as it is loaded

QMessageBox::StandardButton toQt(int answer)
{
    switch (answer) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

// Any result without a matching answer is reported as vbCancel.
int fromQt(int button)
{
    switch (button) {
    case QMessageBox::Ok: return vbOK;
    case QMessageBox::Cancel: return vbCancel;
    case QMessageBox::Abort: return vbAbort;
    case QMessageBox::Retry: return vbRetry;
    case QMessageBox::Ignore: return vbIgnore;
    case QMessageBox::Yes: return vbYes;
    case QMessageBox::No: return vbNo;
    default: return vbCancel;
    }
}

}  // namespace

int WidgetPrompts::messageBox(const QString& text, int style, const QString& title)
{
    static const std::vector<std::vector<int>> buttons = {
        {vbOK}, {vbOK, vbCancel}, {vbAbort, vbRetry, vbIgnore}, {vbYes, vbNo, vbCancel}, {vbYes, vbNo}, {vbRetry, vbCancel}};
    // The low three bits pick the button set; values 6 and 7 fall back to the last set, Retry and
    // Cancel.
    const auto& set = buttons[static_cast<std::size_t>(std::min(style & 7, 5))];
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setText(text);
    // Bits 0x70 pick the icon; any other value shows no icon.
    switch (style & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    QMessageBox::StandardButtons qtButtons;
    for (int b : set) qtButtons |= toQt(b);
    box.setStandardButtons(qtButtons);
    // defaultAnswer picks the default answer from the style, and toQt turns it into a Qt button.
    box.setDefaultButton(toQt(defaultAnswer(style)));
    return fromQt(box.exec());
}

QString WidgetPrompts::qtFilter(const QString& commonDialogFilter)
{
    const QStringList parts = commonDialogFilter.split(QLatin1Char('|'));
    QStringList out;
    // Parts pair as description and pattern, so "Text|*.txt;*.md|All|*.*" gives "Text (*.txt
    // *.md);;All (*.*)"; an unpaired trailing part is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A description that already ends with its patterns ("Files (*.mkv)") is shown once.
        const QString shown = QStringLiteral("(%1)").arg(patterns);
        out << (parts[i].trimmed().endsWith(shown) ? parts[i] : QStringLiteral("%1 %2").arg(parts[i], shown));
    }
    return out.join(QStringLiteral(";;"));
}

std::optional<QString> WidgetPrompts::openFile(const FileDialogRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.directory, qtFilter(request.filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(request.defaultExtension);
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    // A cancelled dialog or an empty selection returns no value.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> WidgetPrompts::saveFile(const FileDialogRequest& request)
{
    QString start = request.directory;
    // The file name is joined to the directory with '/', or used alone when there is no directory.
    if (!request.fileName.isEmpty()) start = start.isEmpty() ? request.fileName : start + QLatin1Char('/') + request.fileName;
    const QString f = QFileDialog::getSaveFileName(QApplication::activeWindow(), request.title, start, qtFilter(request.filter));
    if (f.isEmpty()) return std::nullopt;
    return f;
}

}  // namespace zm
