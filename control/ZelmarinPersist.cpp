// Starting new, loading from and saving to the container's property bag.

#include "control/Zelmarin.h"

#include "platform/ui/FontObject.h"

namespace zm::control {

namespace {

// Picks the Variant accessor for T at compile time. Any T other than bool, std::int16_t,
// std::int32_t or double takes the string branch, so T must accept the result of asString.
template <class T>
T fromVariant(const Variant& v)
{
    if constexpr (std::is_same_v<T, bool>) return v.asBoolean();
    else if constexpr (std::is_same_v<T, std::int16_t>) return v.asInteger();
    else if constexpr (std::is_same_v<T, std::int32_t>) return v.asLong();
    else if constexpr (std::is_same_v<T, double>) return v.asDouble();
    else return v.asString();
}

// Maps T to a VarType with the same branches as fromVariant. The two must stay in step: readEntry
// converts the stored value to this type and then reads it back with fromVariant.
template <class T>
constexpr VarType typeOf()
{
    if constexpr (std::is_same_v<T, bool>) return VarType::Boolean;
    else if constexpr (std::is_same_v<T, std::int16_t>) return VarType::Integer;
    else if constexpr (std::is_same_v<T, std::int32_t>) return VarType::Long;
    else if constexpr (std::is_same_v<T, double>) return VarType::Double;
    else return VarType::String;
}

// One entry: the default when it is missing; a stored value that does not convert leaves the
// field as it was.
template <class T>
bool readEntry(PropertyBag& bag, const char* name, T& field, const T& dflt)
{
    // Reads with an empty Variant as the fallback, so an entry that is missing, or stored empty,
    // comes back empty and takes the default below.
    const Variant stored = bag.read(QString::fromLatin1(name), Variant());
    if (stored.isEmpty()) {
        field = dflt;
        // Returns true for a default as well, so callers that apply the value only on success
        // still apply the default.
        return true;
    }
    Variant converted;
    // On a failed conversion the field is untouched and false is returned. Most callers in Load
    // ignore this, so such a field keeps whatever it held before Load ran.
    if (failed(stored.changeType(typeOf<T>(), converted))) return false;
    field = fromVariant<T>(converted);
    return true;
}

template <class T>
void writeEntry(PropertyBag& bag, const char* name, const T& value, const T& dflt)
{
    // The default goes to the bag together with the value. writeEntry itself writes every entry,
    // whether or not the value equals its default.
    bag.write(QString::fromLatin1(name), Variant(value), Variant(dflt));
}

}  // namespace

// Gives each persisted property the same starting value that Load uses when its entry is missing,
// with one exception: the video window mode. Load falls back to 1 for that entry, while this sets
// CustomSize.
HRESULT Zelmarin::InitNew()
{
    allowChangeEffect_ = true;
    autoLoadHTML_ = true;
    autoRewind_ = true;
    autoStart_ = false;
    balance_ = 0;
    canBackPlay_ = false;
    canForwardPlay_ = false;
    controlPanelWidth_ = 240;
    enableContextMenu_ = true;
    enableHotSpotEffects_ = false;
    fileName_.clear();
    frameRate_ = 0;
    loopPlay_ = false;
    pauseOnClick_ = false;
    mediaPosition_ = 0;
    mediaState_ = zmocx_unready;
    movieDuration_ = 0;
    selectionEnd_ = -1;
    selectionStart_ = 0;
    showControls_ = true;
    showDescription_ = true;
    showEffectBar_ = true;
    showIndicator_ = true;
    showPositionControls_ = false;
    showTracker_ = true;
    videoOriginalHeight_ = 180;
    videoOriginalWidth_ = 240;
    videoSourceName_.clear();
    videoWindowMode_ = CustomSize;
    panes_.videoHeight = 180;
    panes_.videoWidth = 240;
    volume_ = 0;
    // Clears the changed marks only after every field is set, so the assignments above do not
    // count as user changes.
    clearChanged();
    // initialised_ is raised before userControlResize, in the same order as at the end of Load.
    initialised_ = true;
    userControlResize();
    return S_OK;
}

HRESULT Zelmarin::Load(PropertyBag& bag)
{
    ComPtr<IDispatch> host = hostingObject();
    // A control without a hosting object gets an empty container type. watchdogTick later passes
    // this value to isBrowserPage.
    containerType_ = host ? host->GetTypeName() : QString();
    // MediaState and VideoWindowMode are read into these int32_t locals. They are copied to the
    // members only when readEntry succeeds, so a stored value that does not convert leaves the
    // member as it was.
    std::int32_t state = 0;
    std::int32_t mode = 0;
    readEntry(bag, "AllowChangeEffect", allowChangeEffect_, true);
    readEntry(bag, "AutoLoadHTML", autoLoadHTML_, true);
    readEntry(bag, "AutoRewind", autoRewind_, true);
    readEntry(bag, "AutoStart", autoStart_, false);
    // The explicit std::int16_t is needed because the literal 0 is an int. Without it, T would be
    // deduced both from the 16-bit field and from the int default, and deduction would fail.
    readEntry<std::int16_t>(bag, "Balance", balance_, 0);
    readEntry(bag, "CanBackPlay", canBackPlay_, false);
    readEntry(bag, "CanForwardPlay", canForwardPlay_, false);
    readEntry(bag, "ControlPanelWidth", controlPanelWidth_, 240);
    readEntry(bag, "EnableContextMenu", enableContextMenu_, true);
    readEntry(bag, "EnableHotSpotEffects", enableHotSpotEffects_, false);
    readEntry(bag, "FileName", fileName_, QString());
    readEntry<std::int16_t>(bag, "FrameRate", frameRate_, 0);
    readEntry(bag, "LoopPlay", loopPlay_, false);
    readEntry(bag, "PauseOnClick", pauseOnClick_, false);
    readEntry(bag, "MediaPosition", mediaPosition_, 0);
    if (readEntry(bag, "MediaState", state, 0)) mediaState_ = state;
    readEntry(bag, "MovieDuration", movieDuration_, 0);
    readEntry(bag, "SelectionEnd", selectionEnd_, -1);
    readEntry(bag, "SelectionStart", selectionStart_, 0);
    readEntry(bag, "ShowControls", showControls_, true);
    readEntry(bag, "ShowDescription", showDescription_, true);
    readEntry(bag, "ShowEffectBar", showEffectBar_, true);
    readEntry(bag, "ShowIndicator", showIndicator_, true);
    readEntry(bag, "ShowPositionControls", showPositionControls_, false);
    readEntry(bag, "ShowTracker", showTracker_, true);
    readEntry(bag, "VideoOriginalHeight", videoOriginalHeight_, 180);
    readEntry(bag, "VideoOriginalWidth", videoOriginalWidth_, 240);
    readEntry(bag, "VideoSourceName", videoSourceName_, QString());
    if (readEntry(bag, "VideoWindowMode", mode, 1)) videoWindowMode_ = mode;
    readEntry(bag, "VideoWindowHeight", panes_.videoHeight, 180);
    readEntry(bag, "VideoWindowWidth", panes_.videoWidth, 240);
    readEntry<std::int16_t>(bag, "Volume", volume_, 0);
    readEntry(bag, "DescriptionBackColor", descBackColor_, kSysWindow);
    readEntry(bag, "DescriptionForeColor", descForeColor_, kSysWindowText);
    // Applied only after both colours have been read, so the description box never shows one new
    // colour with one old.
    applyDescriptionColors();
    readFontEntries(bag);
    // Runs after all entries, including the font, so loading alone leaves nothing marked as
    // changed.
    clearChanged();
    initialised_ = true;
    userControlResize();
    // An empty name is skipped, so a bag without a video source leaves the current source alone.
    if (!videoSourceName_.isEmpty()) SetVideoSourceName(videoSourceName_);
    if (!fileName_.isEmpty()) {
        // The flag is raised before SetFileName runs and is not cleared in this method.
        loadingFromBag_ = true;
        // SetFileName receives a local copy rather than fileName_ itself, so the argument stays
        // valid even if the call assigns the member.
        const QString name = fileName_;
        SetFileName(name);
    }
    return S_OK;
}

// Entries 35 to 42 go into the description font object, which the box follows; each entry's
// default is the ambient font's attribute of that name.
void Zelmarin::readFontEntries(PropertyBag& bag)
{
    // Without a description font object nothing is read, and all eight font entries are ignored.
    if (!descFont_) return;
    IFontDisp& font = *descFont_;
    // A temporary font object built from the ambient font supplies each entry's default.
    const ComPtr<IFontDisp> ambient = newFontObject(ambientFont());
    bool b = false;
    std::int16_t i = 0;
    QString name;
    double size = 0;
    // The locals b and i are reused across entries. Each setter runs only when its readEntry
    // succeeds, so a leftover value from an earlier entry is never applied. A missing entry
    // applies the ambient value: with no DescriptionFontBold stored and an ambient font that is
    // bold, b becomes true and SetBold(true) runs.
    if (readEntry(bag, "DescriptionFontBold", b, ambient->Bold())) font.SetBold(b);
    if (readEntry(bag, "DescriptionFontCharset", i, ambient->Charset())) font.SetCharset(i);
    if (readEntry(bag, "DescriptionFontItalic", b, ambient->Italic())) font.SetItalic(b);
    if (readEntry(bag, "DescriptionFontName", name, ambient->Name())) font.SetName(name);
    if (readEntry(bag, "DescriptionFontSize", size, ambient->Size())) font.SetSize(size);
    if (readEntry(bag, "DescriptionFontStrikethrough", b, ambient->Strikethrough())) font.SetStrikethrough(b);
    if (readEntry(bag, "DescriptionFontUnderline", b, ambient->Underline())) font.SetUnderline(b);
    if (readEntry(bag, "DescriptionFontWeight", i, ambient->Weight())) font.SetWeight(i);
}

// Mirrors readFontEntries: each attribute is written with the ambient font's attribute as its
// default.
void Zelmarin::writeFontEntries(PropertyBag& bag)
{
    if (!descFont_) return;
    IFontDisp& font = *descFont_;
    const ComPtr<IFontDisp> ambient = newFontObject(ambientFont());
    writeEntry(bag, "DescriptionFontBold", font.Bold(), ambient->Bold());
    writeEntry(bag, "DescriptionFontCharset", font.Charset(), ambient->Charset());
    writeEntry(bag, "DescriptionFontItalic", font.Italic(), ambient->Italic());
    writeEntry(bag, "DescriptionFontName", font.Name(), ambient->Name());
    writeEntry(bag, "DescriptionFontSize", font.Size(), ambient->Size());
    writeEntry(bag, "DescriptionFontStrikethrough", font.Strikethrough(), ambient->Strikethrough());
    writeEntry(bag, "DescriptionFontUnderline", font.Underline(), ambient->Underline());
    writeEntry(bag, "DescriptionFontWeight", font.Weight(), ambient->Weight());
}

HRESULT Zelmarin::Save(PropertyBag& bag)
{
    // A failing bag stops the save: what was written stays and the rest is not written. The user
    // hears of it (2003) and the save returns normally; the properties stay marked as changed.
    try {
        writeEntry(bag, "AllowChangeEffect", allowChangeEffect_, true);
        writeEntry(bag, "AutoLoadHTML", autoLoadHTML_, true);
        writeEntry(bag, "AutoRewind", autoRewind_, true);
        writeEntry(bag, "AutoStart", autoStart_, false);
        writeEntry<std::int16_t>(bag, "Balance", balance_, 0);
        writeEntry(bag, "CanBackPlay", canBackPlay_, false);
        writeEntry(bag, "CanForwardPlay", canForwardPlay_, false);
        // Entries are looked up by name, so the write order here need not match the read order in
        // Load.
        writeEntry(bag, "VideoSourceName", videoSourceName_, QString());
        writeEntry(bag, "ControlPanelWidth", controlPanelWidth_, 240);
        writeEntry(bag, "EnableContextMenu", enableContextMenu_, true);
        writeEntry(bag, "EnableHotSpotEffects", enableHotSpotEffects_, false);
        writeEntry(bag, "FileName", fileName_, QString());
        writeEntry<std::int16_t>(bag, "FrameRate", frameRate_, 0);
        writeEntry(bag, "LoopPlay", loopPlay_, false);
        writeEntry(bag, "PauseOnClick", pauseOnClick_, false);
        writeEntry(bag, "MediaPosition", mediaPosition_, 0);
        writeEntry(bag, "MediaState", mediaState_, 0);
        writeEntry(bag, "MovieDuration", movieDuration_, 0);
        writeEntry(bag, "SelectionEnd", selectionEnd_, -1);
        writeEntry(bag, "SelectionStart", selectionStart_, 0);
        writeEntry(bag, "ShowControls", showControls_, true);
        writeEntry(bag, "ShowDescription", showDescription_, true);
        writeEntry(bag, "ShowEffectBar", showEffectBar_, true);
        writeEntry(bag, "ShowIndicator", showIndicator_, true);
        writeEntry(bag, "ShowPositionControls", showPositionControls_, false);
        writeEntry(bag, "ShowTracker", showTracker_, true);
        writeEntry(bag, "VideoOriginalHeight", videoOriginalHeight_, 180);
        writeEntry(bag, "VideoOriginalWidth", videoOriginalWidth_, 240);
        // The default of 1 matches the default Load uses for this entry.
        writeEntry(bag, "VideoWindowMode", videoWindowMode_, 1);
        writeEntry(bag, "VideoWindowHeight", panes_.videoHeight, 180);
        writeEntry(bag, "VideoWindowWidth", panes_.videoWidth, 240);
        writeEntry<std::int16_t>(bag, "Volume", volume_, 0);
        writeEntry(bag, "DescriptionBackColor", descBackColor_, kSysWindow);
        writeEntry(bag, "DescriptionForeColor", descForeColor_, kSysWindowText);
        writeFontEntries(bag);
    } catch (...) {
        reportError(2003);
        return S_OK;
    }
    // Reached only when every entry was written, so a failed save leaves the properties marked as
    // changed.
    clearChanged();
    return S_OK;
}

}  // namespace zm::control
