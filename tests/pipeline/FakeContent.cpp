/*
 * Serves automation objects that act as a content document, built from the plain FakeDoc,
 * FakeObject and FakeKey values. FakeZmFile answers property gets from its document and hands out
 * a FakeObjectClass per one-based index, and that object in turn hands out FakeKeyFrame objects;
 * each child wraps its own copy of the value. FakeContentClass puts a document, a fresh log and a
 * creatable flag into file-scope globals and registers createRegistered under a fixed class id and
 * "zmData.cZmFile". The factory reads those globals at each creation, so the most recently
 * constructed FakeContentClass decides what gets made. A shared FakeLog records FileName puts and
 * Read calls so callers can inspect them.
 */
#include "tests/pipeline/FakeContent.h"

#include "platform/automation/ClassRegistry.h"

namespace zmtest {

using namespace zm;

namespace {

// The class id that both registration and unregistration use; the constructor and destructor must
// pass the same value.
constexpr Guid kFakeClsid = Guid::parse("{7A0C1E55-93B2-4D1F-8E0A-2F6B5C4D3E21}");

// Shows one FakeKey as read-only properties. The 16-bit fields are returned as short so that each
// Variant matches the Integer type declared in its table entry.
class FakeKeyFrame : public DispatchObject<FakeKeyFrame, IDispatch> {
public:
    explicit FakeKeyFrame(FakeKey k) : k_(k) {}
    static QString typeName() { return QStringLiteral("cKeyFrame"); }
    static const DispatchTable<FakeKeyFrame>& dispatchTable()
    {
        using K = FakeKeyFrame;
        // Built once, on the first call, and shared by every instance; each entry binds a dispatch
        // id and a name to a getter that reads k_.
        static const DispatchTable<K> table{
            {0x68030001, "Frame", InvokeKind::PropertyGet, VarType::Long, {}, [](K& s, Args&, Variant& r) { r = Variant(s.k_.frame); return S_OK; }},
            {0x68030002, "X1", InvokeKind::PropertyGet, VarType::Integer, {}, [](K& s, Args&, Variant& r) { r = Variant(short(s.k_.x1)); return S_OK; }},
            {0x68030003, "Y1", InvokeKind::PropertyGet, VarType::Integer, {}, [](K& s, Args&, Variant& r) { r = Variant(short(s.k_.y1)); return S_OK; }},
            {0x68030004, "X2", InvokeKind::PropertyGet, VarType::Integer, {}, [](K& s, Args&, Variant& r) { r = Variant(short(s.k_.x2)); return S_OK; }},
            {0x68030005, "Y2", InvokeKind::PropertyGet, VarType::Integer, {}, [](K& s, Args&, Variant& r) { r = Variant(short(s.k_.y2)); return S_OK; }},
            {0x68030006, "IsEndFrame", InvokeKind::PropertyGet, VarType::Boolean, {}, [](K& s, Args&, Variant& r) { r = Variant(s.k_.end); return S_OK; }},
            {0x68030007, "Position", InvokeKind::PropertyGet, VarType::Long, {}, [](K& s, Args&, Variant& r) { r = Variant(s.k_.position); return S_OK; }},
            {0x68030009, "Offset", InvokeKind::PropertyGet, VarType::Integer, {}, [](K& s, Args&, Variant& r) { r = Variant(short(s.k_.offset)); return S_OK; }},
        };
        return table;
    }

private:
    // A copy of the key, so later changes to the object it came from never reach this frame.
    FakeKey k_;
};

class FakeObjectClass : public DispatchObject<FakeObjectClass, IDispatch> {
public:
    explicit FakeObjectClass(FakeObject o) : o_(std::move(o)) {}
    static QString typeName() { return QStringLiteral("cObject"); }
    static const DispatchTable<FakeObjectClass>& dispatchTable()
    {
        using O = FakeObjectClass;
        static const DispatchTable<O> table{
            {0x68030004, "KeyframeNum", InvokeKind::PropertyGet, VarType::Long, {}, [](O& s, Args&, Variant& r) { r = Variant(int(s.o_.keys.size())); return S_OK; }},
            {0x68030005, "Effect", InvokeKind::PropertyGet, VarType::Long, {}, [](O& s, Args&, Variant& r) { r = Variant(s.o_.effect); return S_OK; }},
            {0x68030006, "Shape", InvokeKind::PropertyGet, VarType::Long, {}, [](O& s, Args&, Variant& r) { r = Variant(s.o_.shape); return S_OK; }},
            {0x6003000B, "GetKeyFrameByIndex", InvokeKind::Method, VarType::Object, {ParamSpec{VarType::Long, false, false, "Index"}},
             [](O& s, Args& a, Variant& r) {
                 // The index is one-based: 1 reads keys[0], and for three keys, 0 or 4 return
                 // VBE_SUBSCRIPT and leave r untouched.
                 const int i = a[0].asLong();
                 if (i < 1 || i > int(s.o_.keys.size())) return VBE_SUBSCRIPT;
                 // Each call makes a new key frame object holding a copy of the key.
                 r = Variant(make<FakeKeyFrame>(s.o_.keys[std::size_t(i - 1)]));
                 return S_OK;
             }},
        };
        return table;
    }

private:
    FakeObject o_;
};

class FakeZmFile : public DispatchObject<FakeZmFile, IDispatch> {
public:
    // log may be empty (the header defaults it), and the FileName and Read handlers check for that
    // before writing.
    FakeZmFile(FakeDoc d, std::shared_ptr<FakeLog> log) : d_(std::move(d)), log_(std::move(log)) {}
    static QString typeName() { return QStringLiteral("cZmFile"); }
    static const DispatchTable<FakeZmFile>& dispatchTable()
    {
        using F = FakeZmFile;
        static const DispatchTable<F> table{
            {0x68030001, "FileName", InvokeKind::PropertyPut, VarType::String, {}, [](F& s, Args& a, Variant&) {
                 // A property put carries its new value as the last argument, hence a.back(). Each
                 // put is appended, so setting the same name twice shows up as two entries.
                 if (s.log_) s.log_->fileNames.push_back(a.back().asString());
                 return S_OK;
             }},
            {0x60030019, "Read", InvokeKind::Method, VarType::Boolean, {}, [](F& s, Args&, Variant& r) {
                 // Read counts every call and returns readResult whether or not a FileName was put
                 // first.
                 if (s.log_) ++s.log_->reads;
                 r = Variant(s.d_.readResult);
                 return S_OK;
             }},
            {0x6803000C, "VerMajor", InvokeKind::PropertyGet, VarType::Integer, {}, [](F& s, Args&, Variant& r) { r = Variant(short(s.d_.verMajor)); return S_OK; }},
            {0x68030007, "VideoFrameRate", InvokeKind::PropertyGet, VarType::Single, {}, [](F& s, Args&, Variant& r) { r = Variant(s.d_.frameRate); return S_OK; }},
            {0x68030008, "VideoWidth", InvokeKind::PropertyGet, VarType::Integer, {}, [](F& s, Args&, Variant& r) { r = Variant(short(s.d_.width)); return S_OK; }},
            {0x68030009, "VideoHeight", InvokeKind::PropertyGet, VarType::Integer, {}, [](F& s, Args&, Variant& r) { r = Variant(short(s.d_.height)); return S_OK; }},
            {0x6803000A, "VideoDuration", InvokeKind::PropertyGet, VarType::Single, {}, [](F& s, Args&, Variant& r) { r = Variant(s.d_.duration); return S_OK; }},
            {0x68030006, "TimeFormat", InvokeKind::PropertyGet, VarType::Long, {}, [](F& s, Args&, Variant& r) { r = Variant(s.d_.timeFormat); return S_OK; }},
            {0x68030002, "ObjNum", InvokeKind::PropertyGet, VarType::Integer, {}, [](F& s, Args&, Variant& r) { r = Variant(short(s.d_.objects.size())); return S_OK; }},
            {0x60030011, "GetObjectByIndex", InvokeKind::Method, VarType::Object, {ParamSpec{VarType::Integer, false, false, "Index"}},
             [](F& s, Args& a, Variant& r) {
                 // Same one-based rule as GetKeyFrameByIndex, checked against the number of
                 // objects.
                 const int i = a[0].asInteger();
                 if (i < 1 || i > int(s.d_.objects.size())) return VBE_SUBSCRIPT;
                 r = Variant(make<FakeObjectClass>(s.d_.objects[std::size_t(i - 1)]));
                 return S_OK;
             }},
        };
        return table;
    }

private:
    FakeDoc d_;
    std::shared_ptr<FakeLog> log_;
};

// Set by the FakeContentClass constructor and read by createRegistered each time the registry
// creates the class.
FakeDoc g_doc;
std::shared_ptr<FakeLog> g_log;
bool g_creatable = true;

ComPtr<IUnknown> createRegistered()
{
    // Returning an empty pointer makes creation fail while the class stays registered.
    if (!g_creatable) return {};
    // Each creation builds a new document from a copy of g_doc, but all of them share g_log, so
    // reads and file names from every created document add up in one log.
    return makeFakeContent(g_doc, g_log).query<IUnknown>();
}

}  // namespace

ComPtr<IDispatch> makeFakeContent(const FakeDoc& doc, std::shared_ptr<FakeLog> log)
{
    // Returned through IDispatch, which is also the interface createRegistered queries IUnknown
    // from.
    return make<FakeZmFile>(doc, std::move(log)).query<IDispatch>();
}

FakeContentClass::FakeContentClass(const FakeDoc& doc, bool creatable)
{
    g_doc = doc;
    // A fresh log for each construction, so counts from an earlier instance never carry over into
    // log().
    g_log = std::make_shared<FakeLog>();
    g_creatable = creatable;
    // Registering under an id already in use is left to ClassRegistry; the globals above are
    // already replaced by the time it runs.
    ClassRegistry::registerInProcess(kFakeClsid, QStringLiteral("zmData.cZmFile"), &createRegistered);
}

FakeContentClass::~FakeContentClass()
{
    // Only the registration is undone; the globals keep their values until the next construction.
    ClassRegistry::unregisterInProcess(kFakeClsid);
}

std::shared_ptr<FakeLog> FakeContentClass::log() const
{
    return g_log;
}

}  // namespace zmtest
