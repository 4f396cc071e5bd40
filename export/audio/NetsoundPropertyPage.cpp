/*
 * Implements the property page over the renderer's INetsoundSettings. SetObject copies the current
 * settings into values_. Activate builds a widget filled from values_. Apply reads the controls
 * back, cuts them, stores them in values_ and sends them with PutSettings. The widget is held
 * through a QPointer, so it reads as null once Qt deletes it with its parent. It is deleted here
 * on Deactivate, on a new Activate and on destruction. Only user commands made while the page is
 * active set the dirty flag.
 */
#include "export/audio/NetsoundPropertyPage.h"

#include "export/audio/NetsoundPageWidget.h"
#include "platform/system/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace zm::netsound {

namespace {

QString textOf(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

NetsoundPropertyPage::~NetsoundPropertyPage()
{
    // data() is null if the parent already deleted the widget, and deleting null does nothing.
    delete widget_.data();
}

HRESULT NetsoundPropertyPage::SetObject(IUnknown* object)
{
    if (!object) {
        // Disconnecting with nothing connected is refused.
        if (!settings_) return E_UNEXPECTED;
        settings_.reset();
        return S_OK;
    }
    ComPtr<INetsoundSettings> settings;
    // On failure settings_ keeps its previous interface.
    if (failed(object->QueryInterface(INetsoundSettings::iid, settings.put())) || !settings) return E_NOINTERFACE;
    settings_ = settings;
    // Zeroed buffers, so each string is terminated even where GetSettings writes less.
    char file[kNetsoundFileSize] = {}, title[kNetsoundTextSize] = {}, author[kNetsoundTextSize] = {}, copyright[kNetsoundTextSize] = {};
    NetsoundValues v;
    // If GetSettings fails, values_ keeps the values it already held.
    if (succeeded(settings_->GetSettings(file, title, author, copyright, &v.perfectPlay, &v.selectiveRecord, &v.audioCodec))) {
        v.file = file;
        v.title = title;
        v.author = author;
        v.copyright = copyright;
        values_ = v;
    }
    active_ = false;
    return S_OK;
}

HRESULT NetsoundPropertyPage::Activate(QWidget* parent, QWidget** page)
{
    delete widget_.data();
    widget_ = new NetsoundPageWidget(parent);
    // The widget is the connection context, so these lambdas are disconnected when the widget is
    // destroyed.
    QObject::connect(widget_, &NetsoundPageWidget::changed, widget_, [this] { markDirty(); });
    QObject::connect(widget_, &NetsoundPageWidget::browseClicked, widget_, [this] { browse(); });
    widget_->fileEdit()->setText(textOf(values_.file));
    widget_->titleEdit()->setText(textOf(values_.title));
    widget_->authorEdit()->setText(textOf(values_.author));
    widget_->copyrightEdit()->setText(textOf(values_.copyright));
    widget_->perfectPlayBox()->setChecked(values_.perfectPlay == 1);
    widget_->selectiveRecordBox()->setChecked(values_.selectiveRecord == 1);
    for (const char* name : AudioCodecNames) widget_->codecBox()->addItem(QString::fromLatin1(name));
    // An index outside the list's items becomes -1, so the box then shows no choice.
    widget_->codecBox()->setCurrentIndex(values_.audioCodec >= 0 && values_.audioCodec < widget_->codecBox()->count() ? values_.audioCodec : -1);
    active_ = true;
    if (page) *page = widget_;
    return S_OK;
}

HRESULT NetsoundPropertyPage::Deactivate()
{
    // The widget goes with the tab; the page keeps its copies.
    delete widget_.data();
    active_ = false;
    return S_OK;
}

void NetsoundPropertyPage::markDirty()
{
    if (active_) dirty_ = true;
}

void NetsoundPropertyPage::browse()
{
    // A save dialog: the output file may not exist yet, and an existing one is asked about.
    FileDialogRequest request;
    request.fileName = textOf(values_.file);
    request.filter = QStringLiteral("Real Media File(*.rm)|*.rm|All File(*.*)|*.*");
    request.defaultExtension = QStringLiteral("rm");
    // A cancelled dialog keeps the file; a chosen one goes into values_ at once, before any Apply.
    if (auto chosen = Prompts::current().saveFile(request)) values_.file = chosen->toStdString();
    // The edit is reset to values_.file even on cancel, replacing any text typed there since the
    // last load or Apply.
    if (widget_) widget_->fileEdit()->setText(textOf(values_.file));
}

HRESULT NetsoundPropertyPage::Apply()
{
    // Needs both a connected object and an open widget.
    if (!settings_ || !widget_) return E_UNEXPECTED;
    // left() counts UTF-16 units, not bytes; NetsoundSettings::put cuts the UTF-8 bytes again to
    // its own limits.
    values_.file = widget_->fileEdit()->text().left(255).toStdString();
    values_.title = widget_->titleEdit()->text().left(127).toStdString();
    values_.author = widget_->authorEdit()->text().left(127).toStdString();
    values_.copyright = widget_->copyrightEdit()->text().left(127).toStdString();
    values_.perfectPlay = widget_->perfectPlayBox()->isChecked() ? 1 : 0;
    values_.selectiveRecord = widget_->selectiveRecordBox()->isChecked() ? 1 : 0;
    // The typed or chosen text names the choice; text that names none leaves the index as it was.
    const int chosen = widget_->codecBox()->findText(widget_->codecBox()->currentText(), Qt::MatchExactly);
    if (chosen >= 0) values_.audioCodec = chosen;
    settings_->PutSettings(values_.file.c_str(), values_.title.c_str(), values_.author.c_str(), values_.copyright.c_str(),
                           &values_.perfectPlay, &values_.selectiveRecord, &values_.audioCodec);
    dirty_ = false;
    return S_OK;
}

}  // namespace zm::netsound
