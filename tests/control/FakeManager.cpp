/*
 * A test double for an automation object, registered in-process under the manager's class id so
 * that code under test which creates that class gets this fake. Property and method calls arrive
 * through a static dispatch table of lambdas. Most handlers append a "Name=value" string to the
 * log, and some also update fields that the matching get later returns. Both file-name puts go
 * through open, which either simulates a refusal by raising an Error event or makes the name
 * current and resets playback state.
 */
#include "tests/control/FakeManager.h"

#include "platform/automation/ClassRegistry.h"

namespace zmtest {

using namespace zm;
namespace D = manager::ManDispId;

// Returns a reference to a function-local static pointer that starts null, so anything assigned
// through it persists across calls and is shared by all callers.
FakeManager*& FakeManager::last()
{
    static FakeManager* fake = nullptr;
    return fake;
}

// Registers createInstance<FakeManager> as the in-process factory for the manager class id. The
// destructor removes it, so a Registration object's lifetime bounds the substitution.
FakeManager::Registration::Registration()
{
    ClassRegistry::registerInProcess(manager::CLSID_ZelmarinMan, QString::fromLatin1(manager::ProgID_ZelmarinMan),
                                     &createInstance<FakeManager>);
}

FakeManager::Registration::~Registration() { ClassRegistry::unregisterInProcess(manager::CLSID_ZelmarinMan); }

// Forwards to events_ with this object, cast to IDispatch*, as the event source.
void FakeManager::raise(DispId id, Args args) { events_.raise(static_cast<IDispatch*>(this), id, args); }

// Shared by the ZMFileName put (content true) and the VideoFileName put (content false).
void FakeManager::open(const QString& name, bool content)
{
    // The attempt is logged before the refusal check, so refused names still appear in the log.
    log << (content ? QStringLiteral("ZMFileName=") : QStringLiteral("VideoFileName=")) + name;
    // The optional hook runs before any state changes, so it observes the previous file names and
    // status.
    if (duringOpen) duringOpen();
    // A refused name never becomes current. A refused content name also clears zmFileName, but a
    // refused video name leaves both names alone.
    if (refused.count(name)) {
        if (content) zmFileName.clear();
        raise(manager::ManEventId::Error, {Variant(std::int16_t(1003)), Variant(manager::managerErrorMessage(1003)),
                                           Variant(QString::fromLatin1(manager::kErrorSource))});
        // Status drops to zmNotReady only if no file remains. For example, refusing video "v"
        // while zmFileName is "a" leaves status unchanged.
        if (zmFileName.isEmpty() && videoFileName.isEmpty()) status = manager::zmNotReady;
        return;
    }
    (content ? zmFileName : videoFileName) = name;
    (content ? videoFileName : zmFileName).clear();
    // Any successful open, including one that repeats the current name, resets status to zmStopped
    // and position to 0.
    status = manager::zmStopped;
    position = 0;
}

const DispatchTable<FakeManager>& FakeManager::dispatchTable()
{
    using K = InvokeKind;
    using T = VarType;
    using F = FakeManager;
// Builds a put-only boolean entry that just logs "Name=True" or "Name=False". No field stores the
// value, so these flags have no get.
#define FAKE_FLAG(Name)                                                                                             \
    {D::Name, #Name, K::PropertyPut, T::Boolean, {}, [](F& f, Args& a, Variant&) { f.log << QStringLiteral(#Name "=") + (a[0].asBoolean() ? "True" : "False"); return S_OK; }}
    // Built once on first use. Each entry holds a dispatch id, a name, an invoke kind, a value
    // type, parameter descriptors and a handler. Properties with both get and put list the same id
    // twice, and every handler returns S_OK.
    static const DispatchTable<FakeManager> table{
        FAKE_FLAG(AllowChangeEffect),
        FAKE_FLAG(AllowNavigation),
        FAKE_FLAG(EnableMenu),
        FAKE_FLAG(EnableAction),
        {D::EnableEffects, "EnableEffects", K::PropertyGet, T::Boolean, {}, [](F& f, Args&, Variant& r) { r = Variant(f.effects); return S_OK; }},
        {D::EnableEffects, "EnableEffects", K::PropertyPut, T::Boolean, {}, [](F& f, Args& a, Variant&) { f.effects = a[0].asBoolean(); f.log << QStringLiteral("EnableEffects=") + (f.effects ? "True" : "False"); return S_OK; }},
        {D::Balance, "Balance", K::PropertyGet, T::Integer, {}, [](F& f, Args&, Variant& r) { r = Variant(f.balance); return S_OK; }},
        {D::Balance, "Balance", K::PropertyPut, T::Integer, {}, [](F& f, Args& a, Variant&) { f.balance = a[0].asInteger(); f.log << QStringLiteral("Balance=%1").arg(f.balance); return S_OK; }},
        {D::Volume, "Volume", K::PropertyGet, T::Integer, {}, [](F& f, Args&, Variant& r) { r = Variant(f.volume); return S_OK; }},
        {D::Volume, "Volume", K::PropertyPut, T::Integer, {}, [](F& f, Args& a, Variant&) { f.volume = a[0].asInteger(); f.log << QStringLiteral("Volume=%1").arg(f.volume); return S_OK; }},
        {D::Duration, "Duration", K::PropertyGet, T::Long, {}, [](F& f, Args&, Variant& r) { r = Variant(f.duration); return S_OK; }},
        {D::FrameRate, "FrameRate", K::PropertyGet, T::Integer, {}, [](F& f, Args&, Variant& r) { r = Variant(f.frameRate); return S_OK; }},
        {D::OriginalVideoWidth, "OriginalVideoWidth", K::PropertyGet, T::Long, {}, [](F& f, Args&, Variant& r) { r = Variant(f.width); return S_OK; }},
        {D::OriginalVideoHeight, "OriginalVideoHeight", K::PropertyGet, T::Long, {}, [](F& f, Args&, Variant& r) { r = Variant(f.height); return S_OK; }},
        {D::Position, "Position", K::PropertyGet, T::Long, {}, [](F& f, Args&, Variant& r) { r = Variant(f.position); return S_OK; }},
        {D::Position, "Position", K::PropertyPut, T::Long, {}, [](F& f, Args& a, Variant&) { f.position = a[0].asLong(); f.log << QStringLiteral("Position=%1").arg(f.position); return S_OK; }},
        {D::Status, "Status", K::PropertyGet, T::Long, {}, [](F& f, Args&, Variant& r) { r = Variant(f.status); return S_OK; }},
        {D::ZMFileName, "ZMFileName", K::PropertyGet, T::String, {}, [](F& f, Args&, Variant& r) { r = Variant(f.zmFileName); return S_OK; }},
        {D::ZMFileName, "ZMFileName", K::PropertyPut, T::String, {}, [](F& f, Args& a, Variant&) { f.open(a[0].asString(), true); return S_OK; }},
        {D::VideoFileName, "VideoFileName", K::PropertyPut, T::String, {}, [](F& f, Args& a, Variant&) { f.open(a[0].asString(), false); return S_OK; }},
        {D::VideoSourceName, "VideoSourceName", K::PropertyGet, T::String, {}, [](F& f, Args&, Variant& r) { r = Variant(f.videoSourceName); return S_OK; }},
        {D::VideoSourceName, "VideoSourceName", K::PropertyPut, T::String, {}, [](F& f, Args& a, Variant&) { f.videoSourceName = a[0].asString(); f.log << "VideoSourceName=" + f.videoSourceName; return S_OK; }},
        {D::VideoWndOwner, "VideoWndOwner", K::PropertyPut, T::Long, {}, [](F& f, Args&, Variant&) { f.log << QStringLiteral("VideoWndOwner"); return S_OK; }},
        {D::AdjustGraphSize, "AdjustGraphSize", K::Method, T::Empty, {{T::Long, true}, {T::Long, true}, {T::Long, true}, {T::Long, true}},
         [](F& f, Args& a, Variant&) { f.log << QStringLiteral("AdjustGraphSize(%1,%2,%3,%4)").arg(a[0].asLong()).arg(a[1].asLong()).arg(a[2].asLong()).arg(a[3].asLong()); return S_OK; }},
        {D::ClearZmAction, "ClearZmAction", K::Method, T::Empty, {}, [](F& f, Args&, Variant&) { f.log << QStringLiteral("ClearZmAction"); return S_OK; }},
        {D::HasHotSpot, "HasHotSpot", K::Method, T::Boolean, {}, [](F& f, Args&, Variant& r) { r = Variant(f.hasHotSpot); return S_OK; }},
        {D::MediaPlay, "MediaPlay", K::Method, T::Empty, {}, [](F& f, Args&, Variant&) { f.log << QStringLiteral("MediaPlay"); f.status = manager::zmPlaying; return S_OK; }},
        {D::MediaPause, "MediaPause", K::Method, T::Empty, {}, [](F& f, Args&, Variant&) { f.log << QStringLiteral("MediaPause"); f.status = manager::zmPaused; return S_OK; }},
        {D::MediaStop, "MediaStop", K::Method, T::Empty, {}, [](F& f, Args&, Variant&) { f.log << QStringLiteral("MediaStop"); f.status = manager::zmStopped; return S_OK; }},
        {D::MediaClear, "MediaClear", K::Method, T::Empty, {}, [](F& f, Args&, Variant&) {
             f.log << QStringLiteral("MediaClear");
             // The old status is captured before the reset so that StateChanged reports the real
             // transition, e.g. from playing to 0.
             const std::int32_t old = f.status;
             f.status = manager::zmNotReady;
             // StateChanged is raised before the optional Error, so listeners see the state change
             // first.
             f.raise(manager::ManEventId::StateChanged, {Variant(std::int16_t(old)), Variant(std::int16_t(0))});
             // When errorOnClear is set, Error 1001 follows the state change, with the same
             // message and source format that open uses for 1003.
             if (f.errorOnClear)
                 f.raise(manager::ManEventId::Error, {Variant(std::int16_t(1001)), Variant(manager::managerErrorMessage(1001)),
                                                      Variant(QString::fromLatin1(manager::kErrorSource))});
             return S_OK;
         }},
    };
#undef FAKE_FLAG
    // Returns the same static instance on every call, so references to it stay valid for the whole
    // program run.
    return table;
}

}  // namespace zmtest
