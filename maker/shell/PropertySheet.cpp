/*
 * Builds a three-tab dialog for one object's action, description and effect. ReadProperties loads
 * the dialog from the object, and SaveProperties writes it back; both OK and Apply call
 * SaveProperties. The action combo drives cboAction_Click, which uses actionLayout to show only
 * the controls that action needs. The effect radios drive OptEffect_Click, which keeps
 * currentEffect_ and the preview in step. Texts convert through the SheetFields functions, and a
 * field whose text does not convert keeps its stored value. A save compares ObjectFields snapshots
 * taken before and after, so the document is marked changed only when something really differed.
 */
#include "maker/shell/PropertySheet.h"

#include "maker/shell/BookmarkPicker.h"
#include "maker/shell/FrameWindow.h"
#include "maker/shell/MakerDialogs.h"
#include "maker/shell/SheetFields.h"
#include "platform/system/Prompts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zm::maker {

namespace {

// Indexed by action number 0 to 8. The combo position, actionLayout and SetActionID all use this
// same number.
const char* const kActions[9] = {"No Action", "Link to HTML", "Link to Zelmarin", "Link to Video", "Link to Audio",
                                 "Link to Image", "Link to Text", "Jump", "Exec"};
// Indexed by radio option, not by effect number: option i stands for effect (i + 1) mod 9, so
// option 8 is effect 0.
const char* const kEffects[9] = {"&White Outline", "&Hightlight", "&Dark", "G&ray", "Negative", "&Red", "&Green", "&Blue", "&No Effect"};

// The preview of an effect option, 120 by 78 pixels.
QPixmap previewPicture(int option)
{
    static const QColor tint[9] = {Qt::white, Qt::yellow, Qt::black, Qt::gray, Qt::cyan, Qt::red, Qt::green, Qt::blue, Qt::transparent};
    QPixmap pixmap(120, 78);
    pixmap.fill(QColor(0, 96, 128));
    QPainter p(&pixmap);
    const QRect spot(30, 16, 60, 46);
    // option must be 0 to 8, as the callers pass radio indices. Option 0 draws a white outline,
    // option 8 ("No Effect") leaves the background bare, and every other option fills the spot
    // with its tint.
    if (option == 0) {
        p.setPen(QPen(Qt::white, 2));
        p.drawRect(spot);
    } else if (option != 8) {
        p.fillRect(spot, tint[option]);
    }
    return pixmap;
}

// What the sheet writes into an object: compared before and after a save.
struct ObjectFields {
    zmdata::ActionType action{};
    QString link, frame, description;
    zmdata::EffectType effect{};
    std::int32_t displayTime = 0, selStart = 0, selEnd = 0, jumpTo = 0;
    std::array<std::int32_t, 4> window{};
    // Defaulted equality compares every member, so a change to any saved field, even one window
    // edge, counts as a difference.
    bool operator==(const ObjectFields&) const = default;
};

// An object without an action leaves every action field at its zero default, so two snapshots of
// such an object differ only in description or effect.
ObjectFields fieldsOf(zmdata::_cObject& o)
{
    ObjectFields f;
    f.description = o.Description();
    f.effect = o.Effect();
    if (const auto a = o.Action()) {
        f.action = a->ActionID();
        f.link = a->Link();
        f.frame = a->Frame();
        f.displayTime = a->DisplayTime();
        f.selStart = a->SelStart();
        f.selEnd = a->SelEnd();
        f.jumpTo = a->JumpTo();
        f.window = {a->WindowLeft(), a->WindowTop(), a->WindowWidth(), a->WindowHeight()};
    }
    return f;
}

}  // namespace

PropertySheet::PropertySheet(FrameWindow& frame) : QDialog(&frame), frame_(frame)
{
    setWindowTitle(QStringLiteral("Properties"));
    auto* layout = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    SSTab1->addTab(buildActionTab(), QStringLiteral("Action"));
    SSTab1->addTab(buildDescriptionTab(), QStringLiteral("Description"));
    SSTab1->addTab(buildEffectTab(), QStringLiteral("Effect"));
    layout->addWidget(SSTab1);
    auto* buttons = new QHBoxLayout;
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdApply = new QPushButton(QStringLiteral("Apply"), this);
    cmdOK->setDefault(true);
    // Apply starts disabled and is enabled by a text change in one of the line fields connected at
    // the end of the constructor.
    cmdApply->setEnabled(false);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdApply);
    layout->addLayout(buttons);
    // OK saves before accepting, so the object holds the edits when the dialog closes. Cancel only
    // rejects, so anything Apply already wrote stays in the object.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        SaveProperties();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdApply, &QPushButton::clicked, this, &PropertySheet::SaveProperties);

    // Loading the sheet selects "No Action", which builds its layout.
    for (const char* a : kActions) cboAction->addItem(QString::fromLatin1(a));
    connect(cboAction, &QComboBox::currentIndexChanged, this, &PropertySheet::cboAction_Click);
    cboAction->setCurrentIndex(0);
    // The first addItem already made index 0 current before the connect, so setCurrentIndex(0)
    // emits no change. This explicit call is what lays out the No Action controls.
    cboAction_Click();
    // Any text change in these eight line fields enables Apply, including one made by setText in
    // ReadProperties.
    const auto enableApply = [this] { cmdApply->setEnabled(true); };
    for (QLineEdit* e : {txtURL, txtFrame, txtSelection[0], txtSelection[1], txtPosition[0], txtPosition[1], txtPosition[2], txtPosition[3]})
        connect(e, &QLineEdit::textChanged, this, enableApply);
}

// Creates every control of the Action tab as visible; cboAction_Click later hides the ones the
// chosen action does not use.
QWidget* PropertySheet::buildActionTab()
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    auto* actionRow = new QHBoxLayout;
    actionRow->addWidget(new QLabel(QStringLiteral("Action:")));
    cboAction = new QComboBox;
    actionRow->addWidget(cboAction, 1);
    layout->addLayout(actionRow);

    fraURL = new QGroupBox(QStringLiteral("URL"));
    auto* url = new QGridLayout(fraURL);
    lblURL = new QLabel(QStringLiteral("URL"));
    txtURL = new QLineEdit;
    btnBrowse = new QPushButton(QStringLiteral("Browse"));
    btnImport = new QPushButton(QStringLiteral("Import"));
    lblFrame = new QLabel(QStringLiteral("Show in Frame:"));
    txtFrame = new QLineEdit;
    url->addWidget(lblURL, 0, 0);
    url->addWidget(txtURL, 0, 1);
    url->addWidget(btnBrowse, 0, 2);
    url->addWidget(btnImport, 0, 3);
    url->addWidget(lblFrame, 1, 0);
    url->addWidget(txtFrame, 1, 1);
    layout->addWidget(fraURL);
    connect(btnBrowse, &QPushButton::clicked, this, &PropertySheet::btnBrowse_Click);
    connect(btnImport, &QPushButton::clicked, this, &PropertySheet::btnImport_Click);

    FraRange = new QGroupBox(QStringLiteral("Duration ( in milliseconds )"));
    auto* range = new QGridLayout(FraRange);
    lblSelection = {new QLabel(QStringLiteral("From:")), new QLabel(QStringLiteral("To:"))};
    txtSelection = {new QLineEdit, new QLineEdit};
    lblDisplayTime = new QLabel(QStringLiteral("Display Time:"));
    txtDisplayTime = new QLineEdit;
    range->addWidget(lblSelection[0], 0, 0);
    range->addWidget(txtSelection[0], 0, 1);
    range->addWidget(lblSelection[1], 0, 2);
    range->addWidget(txtSelection[1], 0, 3);
    range->addWidget(lblDisplayTime, 1, 0);
    range->addWidget(txtDisplayTime, 1, 1);
    layout->addWidget(FraRange);

    fraPosition = new QGroupBox(QStringLiteral("Display Position ( in pixels )"));
    auto* position = new QGridLayout(fraPosition);
    const char* const labels[4] = {"Left:", "Top:", "Width:", "Height:"};
    // Lays the boxes out two per row: i / 2 picks the row and (i % 2) * 2 the label column. For
    // example, Width (i = 2) goes to row 1, columns 0 and 1.
    for (int i = 0; i < 4; ++i) {
        txtPosition[i] = new QLineEdit;
        position->addWidget(new QLabel(QString::fromLatin1(labels[i])), i / 2, (i % 2) * 2);
        position->addWidget(txtPosition[i], i / 2, (i % 2) * 2 + 1);
    }
    layout->addWidget(fraPosition);
    layout->addStretch();
    return tab;
}

QWidget* PropertySheet::buildDescriptionTab()
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(new QLabel(QStringLiteral("Object description will be displayed in the player's description panel")));
    txtDescription = new QPlainTextEdit;
    layout->addWidget(txtDescription);
    return tab;
}

QWidget* PropertySheet::buildEffectTab()
{
    auto* tab = new QWidget;
    auto* layout = new QHBoxLayout(tab);
    auto* group = new QGroupBox(QStringLiteral("Effect"));
    auto* options = new QVBoxLayout(group);
    // Each radio passes its own index i, which is the option number, not the effect number.
    for (int i = 0; i < 9; ++i) {
        OptEffect[i] = new QRadioButton(QString::fromLatin1(kEffects[i]));
        options->addWidget(OptEffect[i]);
        connect(OptEffect[i], &QRadioButton::clicked, this, [this, i] { OptEffect_Click(i); });
    }
    layout->addWidget(group);
    auto* preview = new QVBoxLayout;
    preview->addWidget(new QLabel(QStringLiteral("Preview")));
    PicPreview = new QLabel;
    // Fixed to the 120 by 78 size that previewPicture paints.
    PicPreview->setFixedSize(120, 78);
    preview->addWidget(PicPreview);
    preview->addStretch();
    layout->addLayout(preview);
    return tab;
}

void PropertySheet::cboAction_Click()
{
    const int position = cboAction->currentIndex();
    // An index outside 0 to 8, such as -1 from an empty combo, keeps the previous action.
    if (position >= 0 && position <= 8) currentAction_ = position;
    const ActionLayout l = actionLayout(currentAction_);
    fraURL->setTitle(l.groupCaption);
    lblURL->setText(l.linkCaption);
    // The link box is shown for every action; only its captions change, for example to "Jump to"
    // and "frame" for action 7.
    txtURL->setVisible(true);
    btnBrowse->setVisible(l.browse);
    btnImport->setVisible(l.import);
    lblFrame->setVisible(l.frameBox);
    txtFrame->setVisible(l.frameBox);
    FraRange->setVisible(l.duration);
    for (int i = 0; i < 2; ++i) {
        lblSelection[i]->setVisible(l.fromTo);
        txtSelection[i]->setVisible(l.fromTo);
    }
    lblDisplayTime->setVisible(l.displayTime);
    txtDisplayTime->setVisible(l.displayTime);
    fraPosition->setVisible(l.position);
}

void PropertySheet::OptEffect_Click(int index)
{
    // currentEffect_ holds the effect number that saveFields writes: option 0 gives effect 1 and
    // option 8 gives effect 0.
    currentEffect_ = effectOfOption(index);
    PicPreview->setPixmap(previewPicture(index));
}

void PropertySheet::ReadProperties(ComPtr<zmdata::_cZmFile> zmfile, ComPtr<zmdata::_cObject> objectx)
{
    file_ = std::move(zmfile);
    object_ = std::move(objectx);
    // The file and object are stored even when the object is null; in that case the sheet's
    // controls keep their contents.
    if (!object_) return;
    setWindowTitle(QStringLiteral("Properties - [") + object_->Name() + QStringLiteral("]"));
    const auto action = object_->Action();
    if (action) {
        const int id = action->ActionID();
        // A changed index fires cboAction_Click through the signal, so the layout follows the
        // stored action. An ID outside 0 to 8 leaves the combo as it was.
        if (id >= 0 && id <= 8) cboAction->setCurrentIndex(id);
        txtURL->setText(action->Link());
        txtFrame->setText(action->Frame());
    }
    // setChecked does not emit clicked, so OptEffect_Click is called by hand to set currentEffect_
    // and the preview. An effect with no option leaves both as they were.
    if (const auto option = effectOption(object_->Effect())) {
        OptEffect[*option]->setChecked(true);
        OptEffect_Click(*option);
    }
    txtDescription->setPlainText(object_->Description());
    // The remaining fields live on the action, so an object without one keeps the sheet's previous
    // texts in them.
    if (!action) return;
    txtDisplayTime->setText(QString::number(action->DisplayTime()));
    txtSelection[0]->setText(selectionText(action->SelStart(), true));
    txtSelection[1]->setText(selectionText(action->SelEnd(), false));
    const std::int32_t window[4] = {action->WindowLeft(), action->WindowTop(), action->WindowWidth(), action->WindowHeight()};
    for (int i = 0; i < 4; ++i) txtPosition[i]->setText(QString::number(window[i]));
    // For a jump, the link box shows the frame derived from JumpTo instead of the stored link. For
    // example, 2000 ms at 25 frames per second shows frame 51. Without a file the raw link stays.
    if (action->ActionID() == zmdata::actJump && file_) txtURL->setText(jumpFrameText(file_->VideoFrameRate(), action->JumpTo()));
}

void PropertySheet::SaveProperties()
{
    if (!object_) return;
    // SetChanged(true) is called only when the snapshots differ and a file is attached; this
    // method never sets it back to false.
    const ObjectFields before = fieldsOf(*object_);
    saveFields();
    if (file_ && !(fieldsOf(*object_) == before)) file_->SetChanged(true);
}

void PropertySheet::saveFields()
{
    const auto action = object_->Action();
    // An object without an action is left untouched: the description and effect below are written
    // only when an action exists.
    if (!action) return;
    const int position = cboAction->currentIndex();
    // The action ID is written before the jump check at the end, which reads it back.
    if (position >= 0 && position <= 8) action->SetActionID(zmdata::ActionType(position));
    action->SetLink(txtURL->text());
    object_->SetDescription(txtDescription->toPlainText());
    object_->SetEffect(zmdata::EffectType(currentEffect_));
    action->SetFrame(txtFrame->text());
    // Each numeric field is written only when its text converts; an empty or non-numeric box keeps
    // the stored value.
    if (const auto v = textToLong(txtDisplayTime->text())) action->SetDisplayTime(*v);
    if (const auto v = selectionValue(txtSelection[0]->text(), true)) action->SetSelStart(*v);
    if (const auto v = selectionValue(txtSelection[1]->text(), false)) action->SetSelEnd(*v);
    if (const auto v = textToLong(txtPosition[0]->text())) action->SetWindowLeft(*v);
    if (const auto v = textToLong(txtPosition[1]->text())) action->SetWindowTop(*v);
    if (const auto v = textToLong(txtPosition[2]->text())) action->SetWindowWidth(*v);
    if (const auto v = textToLong(txtPosition[3]->text())) action->SetWindowHeight(*v);
    // Reads back the link written above, which holds the frame number for a jump, and turns it
    // into milliseconds. For example, frame 51 at 25 frames per second gives 2000. A frame text
    // that does not convert keeps the old JumpTo.
    if (action->ActionID() == zmdata::actJump && file_)
        if (const auto ms = jumpMilliseconds(action->Link(), file_->VideoFrameRate())) action->SetJumpTo(*ms);
}

void PropertySheet::btnBrowse_Click()
{
    static const char* const titles[6] = {"", "Browse HTML File", "Browse Zelmarin File", "Browse Video File", "Browse Audio File", "Browse Image File"};
    static const char* const filters[6] = {
        "",
        "HTML (*.htm;*.html)|*.htm;*.html|All Files (*.*)|*.*",
        "Zelmarin (*.zmf)|*.zmf|All Files (*.*)|*.*",
        "Video (*.mpg;*.avi;*.mov;*.dat)|*.mpg;*.avi;*.mov;*.dat|All Files (*.*)|*.*",
        "Audio (*.wav;*.midi;*.snd)|*.wav;*.midi;*.snd|All Files (*.*)|*.*",
        "All Picture Files|*.bmp;*.dib;*.gif;*.jpg;*.wmf;*.emf;*.ico;*.cur|Bitmaps(*.bmp;*.dib)|*.bmp;*.dib|GIF Image(*.gif)|*.gif|JPEG "
        "Image(*.jpeg)|*.jpg|Metafiles(*.wmf;*.emf)|*.wmf;*.emf|Icons(*.ico;*.cur)|*.ico;*.cur|All Files (*.*)|*.*",
    };
    FileDialogRequest request;
    // Titles and filters exist only for the link actions 1 to 5; any other action opens the file
    // dialog with an empty title and filter.
    if (currentAction_ >= 1 && currentAction_ <= 5) {
        request.title = QString::fromLatin1(titles[currentAction_]);
        request.filter = QString::fromLatin1(filters[currentAction_]);
    }
    request.filterIndex = 1;
    const auto chosen = Prompts::current().openFile(request);
    // A cancelled or empty choice keeps the current URL.
    if (chosen && !chosen->isEmpty()) txtURL->setText(*chosen);
}

void PropertySheet::btnImport_Click()
{
    BookmarkPicker& picker = frame_.dialogs().bookmarkPicker();
    // prepare is called before each showing. When the picker holds no choice after it closes, both
    // fields stay as they are.
    picker.prepare();
    frame_.showModal(picker);
    if (const auto choice = picker.choice()) {
        // The chosen bookmark fills the link and replaces the whole description with its title.
        txtURL->setText(choice->link);
        txtDescription->setPlainText(choice->title);
    }
}

}  // namespace zm::maker
