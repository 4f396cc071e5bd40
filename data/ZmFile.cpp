/*
 * Implements the document's automation object: its video facts, its object collection looked up by
 * name and 1-based position, and Read and Save of content files. Read takes the format from the
 * first bytes, lets a format reader fill a StagedDocument, and only after the reader returns
 * commits that into facts_ and objects_, so window events during the read see the old document.
 * Save builds the whole image in memory before a QSaveFile writes it. changed_ is set by puts and
 * object edits, and cleared by a Save that writes and by a Read without a fault other than format
 * 1.0.
 */
#include "data/ZmFile.h"

#include "data/AppError.h"
#include "data/ContentFormat.h"
#include "data/DispatchHelpers.h"
#include "data/Format1Reader.h"
#include "data/Format20Reader.h"
#include "data/Format20Writer.h"
#include "data/InstanceCounter.h"
#include "data/ReadPump.h"
#include "platform/system/Prompts.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <limits>

namespace zmdata {

namespace {

const QString kTitle = QStringLiteral("zmData");
// The coded error number that readFault raises for every read failure.
constexpr int kReadErrorNumber = 9999;
// Object positions are returned as Integers, so more than 32767 objects cannot be counted.
constexpr std::int32_t kMaxPosition = std::numeric_limits<std::int16_t>::max();
// Read takes the format from the first bytes: the content-file text, its 0x1A and two version bytes.
constexpr qsizetype kHeaderBytes = 25;

// An item that is no _cObject gives an empty pointer, which the lookups skip.
ComPtr<_cObject> objectOf(const zm::Variant& item) { return item.asUnknown().query<_cObject>(); }

}  // namespace

// Each instance takes the next debug id and gets its own object collection.
ZmFile::ZmFile() : classDebugId_(nextClassDebugId()), objects_(zm::Collection::create()) {}

void ZmFile::SetDesignTimeVideo(const QString& v)
{
    // Through VideoFacts, so a VideoURL of only spaces also takes the value.
    facts_.putDesignTimeVideo(v);
    changed_ = true;
}

void ZmFile::SetVideoURL(const QString& v)
{
    facts_.videoURL = v;
    changed_ = true;
}

void ZmFile::SetFileName(const QString& v)
{
    fileName_ = v;
    changed_ = true;
}

// Scans from position 1; the first object whose Name equals the text exactly (case counts) is
// returned, and no match gives an empty pointer.
ComPtr<_cObject> ZmFile::GetObjectByName(const QString& name)
{
    const std::int32_t count = objects_->Count();
    for (std::int32_t p = 1; p <= count; ++p) {
        ComPtr<_cObject> o = objectOf(objects_->at(p));
        if (o && o->Name() == name) return o;
    }
    return {};
}

// The index goes to the collection as given, and its item through objectOf.
ComPtr<_cObject> ZmFile::GetObjectByIndex(std::int16_t index) { return objectOf(objects_->at(index)); }

// Raises an overflow once the count exceeds 32767, so ObjNum and ObjIndex never cut a count or
// position down to 16 bits.
HRESULT ZmFile::checkPositions() const
{
    // Positions in the document are Integers.
    return objects_->Count() > kMaxPosition ? zm::raise(zm::VBE_OVERFLOW, typeName()) : zm::S_OK;
}

HRESULT ZmFile::ObjNum(std::int16_t* out)
{
    if (!out) return zm::E_POINTER;
    const HRESULT r = checkPositions();
    if (zm::failed(r)) return r;
    *out = static_cast<std::int16_t>(objects_->Count());
    return zm::S_OK;
}

// Gives 0 when no object has the name, else the position of the first match, which fits 16 bits
// because checkPositions passed.
HRESULT ZmFile::ObjIndex(const QString& name, std::int16_t* out)
{
    if (!out) return zm::E_POINTER;
    const HRESULT r = checkPositions();
    if (zm::failed(r)) return r;
    *out = 0;
    const std::int32_t count = objects_->Count();
    for (std::int32_t p = 1; p <= count; ++p) {
        ComPtr<_cObject> o = objectOf(objects_->at(p));
        if (o && o->Name() == name) {
            *out = static_cast<std::int16_t>(p);
            break;
        }
    }
    return zm::S_OK;
}

// An existing name gives S_OK, an empty out and no change. A given description is converted to
// text, and a failed conversion raises with this type's name before anything is added; a missing
// one gives empty text. The result is read back from the last position, as the collection holds
// it.
HRESULT ZmFile::AddObject(const QString& name, const QString& link, const zm::Variant& description, ComPtr<_cObject>& out)
{
    out.reset();
    if (GetObjectByName(name)) return zm::S_OK;
    ComPtr<ZmObject> o = zm::make<ZmObject>();
    o->SetName(name);
    o->Action()->SetLink(link);
    QString text;
    if (!description.isMissing()) {
        const HRESULT r = description.toString(text);
        if (zm::failed(r)) return zm::raise(r, typeName());
    }
    o->SetDescription(text);
    const HRESULT r = objects_->Add(zm::Variant(o));
    if (zm::failed(r)) return r;
    changed_ = true;
    out = objectOf(objects_->at(objects_->Count()));
    return zm::S_OK;
}

HRESULT ZmFile::DeleteObject(const QString& name)
{
    ComPtr<_cObject> o = GetObjectByName(name);
    // An unknown name is no error and changes nothing.
    if (!o) return zm::S_OK;
    std::int16_t position = 0;
    const HRESULT r = ObjIndex(name, &position);
    if (zm::failed(r)) return r;
    // Removes item 1 as many times as the count was, which empties the object's key-frame
    // collection before the object leaves.
    if (ComPtr<zm::ICollection> keys = o->KeyFrames())
        for (std::int32_t n = keys->Count(); n > 0; --n) keys->Remove(zm::Variant(1));
    // The position ObjIndex found is that of the first object with the name, the same one
    // GetObjectByName returned.
    objects_->Remove(zm::Variant(std::int32_t(position)));
    changed_ = true;
    return zm::S_OK;
}

HRESULT ZmFile::RenameObject(const QString& name, const QString& newName)
{
    // When newName already belongs to an object (including name itself) nothing happens and no
    // error is raised, so names stay unique; changed_ is never set here.
    if (GetObjectByName(newName)) return zm::S_OK;
    ComPtr<_cObject> o = GetObjectByName(name);
    if (!o) return zm::raise(zm::VBE_OBJECT_NOT_SET, typeName());
    o->SetName(newName);
    return zm::S_OK;
}

void ZmFile::clearObjects()
{
    // From the back: the same end state as removing the first one each time, without moving
    // the rest of the list on every removal.
    for (std::int32_t n = objects_->Count(); n > 0; --n) objects_->Remove(zm::Variant(n));
}

// ---- Read ---------------------------------------------------------------------------------

HRESULT ZmFile::readFault() { return raiseAppError(kReadErrorNumber, QString::fromLatin1(kReadErrorSource)); }

// The staged facts always replace the document's; objects are replaced only when the reader
// emptied the list. changed_ is only raised here, never cleared, so Read decides when it clears.
void ZmFile::commit(StagedDocument& staged)
{
    facts_ = staged.facts();
    if (staged.replacesObjects()) {
        clearObjects();
        objects_->reserve(static_cast<int>(staged.objects().size()));  // readers stop at 32767 objects
        for (const auto& o : staged.objects()) objects_->Add(zm::Variant(o));
    }
    if (staged.changed()) changed_ = true;
}

// out is true only when a format reader ran without a fault. A missing file or a folder gives S_OK
// and false with the document untouched; a file that cannot be opened raises the read error.
HRESULT ZmFile::Read(bool* out)
{
    if (!out) return zm::E_POINTER;
    *out = false;
    // Exactly the file named: no pattern matching, and a folder is no file.
    if (!QFileInfo(fileName_).isFile()) return zm::S_OK;
    // Read in pieces from the file itself: a file of any size reads in bounded memory, and one
    // that is no content file is told from its first bytes without loading the rest.
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return readFault();
    ByteReader in(file);
    return readFrom(in, out);
}

// The same read from bytes in memory, with the same staging and commit.
HRESULT ZmFile::readImage(const QByteArray& bytes, bool* out)
{
    if (!out) return zm::E_POINTER;
    *out = false;
    ByteReader in(bytes);
    return readFrom(in, out);
}

HRESULT ZmFile::readFrom(ByteReader& in, bool* out)
{
    // Window events run during a read; one of them may drop the caller's last reference.
    ComPtr<ZmFile> keepAlive(this);
    const ContentFormat format = detectFormat(in.peek(kHeaderBytes));
    // A device failure while looking at the header is a fault raised before anything is staged.
    if (in.failed()) return readFault();
    // Staged from the current facts: the format 1.0 reset keeps every fact but time unit and rate,
    // the others start from defaults except reserved.
    StagedDocument staged(facts_);
    if (format == ContentFormat::V10)
        staged.facts().resetForFormat10();
    else
        staged.facts().resetForRead();
    // A file that cannot be read on is a failure, not an early end.
    const auto ended = [&in](ReadEnd end) { return in.failed() ? ReadEnd::Fault : end; };
    // Complete by default, so NotContent and Unsupported reach the commit below: the reset facts
    // replace the document's, changed_ clears and out stays false.
    ReadEnd end = ReadEnd::Complete;
    switch (format) {
    case ContentFormat::NotContent:
        break;
    case ContentFormat::Unsupported:
        zm::msgBox(QStringLiteral("The file format is not supported in this version of program."), zm::vbOKOnly | zm::vbExclamation, kTitle);
        break;
    case ContentFormat::V10:
        // A format 1.0 read that ends truncated is still committed and reports true; only a fault
        // breaks out.
        end = ended(Format1Reader(in, staged).read10());
        if (end == ReadEnd::Fault) break;
        staged.facts().verMajor = 1;
        staged.facts().verMinor = 0;
        commit(staged);
        *out = true;
        return zm::S_OK;  // Changed stays as the reader left it
    case ContentFormat::V12:
        // A truncated 1.2 read also sets out true, and its commit below clears changed_.
        end = ended(Format1Reader(in, staged).read12());
        if (end == ReadEnd::Fault) break;
        staged.facts().verMajor = 1;
        staged.facts().verMinor = 2;
        *out = true;
        break;
    case ContentFormat::V20: {
        // The pump lets window events run during the long 2.0 read; keepAlive holds this object
        // meanwhile.
        ReadPump pump;
        end = ended(Format20Reader(in, staged, pump).read());
        if (end == ReadEnd::Fault) break;
        staged.facts().verMajor = 2;
        staged.facts().verMinor = 0;
        *out = end == ReadEnd::Complete;
        // A truncated 2.0 file keeps its facts but leaves the document without objects, clears
        // changed_, and reports false after the message.
        if (end == ReadEnd::Truncated) {
            staged.dropObjects();
            commit(staged);
            changed_ = false;
            zm::msgBox(QStringLiteral("Can't open file: \"%1\".").arg(fileName_), zm::vbOKOnly | zm::vbCritical, kTitle);
            return zm::S_OK;
        }
        break;
    }
    }
    // Reached on a fault as well, so the staged facts, and objects when replaced, go into the
    // document before the error is raised.
    commit(staged);
    if (end == ReadEnd::Fault) return readFault();
    changed_ = false;
    return zm::S_OK;
}

// ---- Save ---------------------------------------------------------------------------------

HRESULT ZmFile::SaveChecked()
{
    // The image is complete before the file is touched, and it replaces the old file only once
    // it is written whole: a failed save leaves the previous file as it was.
    QByteArray image;
    // The writer fills the image from facts_ and objects_; when it returns false the file is never
    // opened.
    bool written = Format20Writer(facts_).write(*objects_, image);
    if (written) {
        QSaveFile file(fileName_);
        // Written only when every byte went out and commit replaced the old file; without a commit
        // QSaveFile discards its temporary file.
        written = file.open(QIODevice::WriteOnly) && file.write(image) == image.size() && file.commit();
    }
    if (!written) {
        // The user sees the message and the caller gets E_FAIL with the same text; changed_ stays
        // as it was.
        const QString text = QStringLiteral("Unresolved error in writing zelmarin file.");
        zm::msgBox(text, zm::vbOKOnly | zm::vbCritical, kTitle);
        return zm::raise(zm::E_FAIL, typeName(), text);
    }
    changed_ = false;
    return zm::S_OK;
}

std::int16_t ZmFile::Save()
{
    // Always returns 0: a failure shows only SaveChecked's message, and the error info is cleared
    // so the automation call raises nothing.
    if (zm::failed(SaveChecked())) zm::clearErrorInfo();
    return 0;
}

// ---- Dispatch -----------------------------------------------------------------------------

const zm::DispatchTable<ZmFile>& ZmFile::dispatchTable()
{
    using namespace detail;
    using zm::Args;
    using zm::InvokeKind;
    using zm::ParamSpec;
    using zm::VarType;
    using zm::Variant;
    using F = ZmFile;
    namespace id = ZmFileDispId;
    // The object-name parameter shared by AddObject, ObjIndex, DeleteObject and RenameObject.
    const ParamSpec objName{VarType::String, true, false, "ObjName"};
    static const zm::DispatchTable<ZmFile> table{
        propPut<F, &F::SetChanged>(id::Changed, "Changed", VarType::Boolean),
        propGet<F, &F::Changed>(id::Changed, "Changed", VarType::Boolean),
        propPut<F, &F::SetVerRevision>(id::VerRevision, "VerRevision", VarType::Integer),
        propGet<F, &F::VerRevision>(id::VerRevision, "VerRevision", VarType::Integer),
        propPut<F, &F::SetVerMinor>(id::VerMinor, "VerMinor", VarType::Integer),
        propGet<F, &F::VerMinor>(id::VerMinor, "VerMinor", VarType::Integer),
        propPut<F, &F::SetVerMajor>(id::VerMajor, "VerMajor", VarType::Integer),
        propGet<F, &F::VerMajor>(id::VerMajor, "VerMajor", VarType::Integer),
        propPut<F, &F::SetVideoFileLength>(id::VideoFileLength, "VideoFileLength", VarType::Long),
        propGet<F, &F::VideoFileLength>(id::VideoFileLength, "VideoFileLength", VarType::Long),
        propPut<F, &F::SetVideoDuration>(id::VideoDuration, "VideoDuration", VarType::Single),
        propGet<F, &F::VideoDuration>(id::VideoDuration, "VideoDuration", VarType::Single),
        propPut<F, &F::SetVideoHeight>(id::VideoHeight, "VideoHeight", VarType::Integer),
        propGet<F, &F::VideoHeight>(id::VideoHeight, "VideoHeight", VarType::Integer),
        propPut<F, &F::SetVideoWidth>(id::VideoWidth, "VideoWidth", VarType::Integer),
        propGet<F, &F::VideoWidth>(id::VideoWidth, "VideoWidth", VarType::Integer),
        propPut<F, &F::SetVideoFrameRate>(id::VideoFrameRate, "VideoFrameRate", VarType::Single),
        propGet<F, &F::VideoFrameRate>(id::VideoFrameRate, "VideoFrameRate", VarType::Single),
        propPut<F, &F::SetTimeFormat>(id::TimeFormat, "TimeFormat", VarType::Long),
        propGet<F, &F::TimeFormat>(id::TimeFormat, "TimeFormat", VarType::Long),
        {id::GetObjectByName, "GetObjectByName", InvokeKind::Method, VarType::Object, {ParamSpec{VarType::String, true, false, "ObjectName"}},
         [](F& f, Args& a, Variant& r) {
             r = Variant(f.GetObjectByName(a[0].asString()));
             return zm::S_OK;
         }},
        {id::GetObjectByIndex, "GetObjectByIndex", InvokeKind::Method, VarType::Object, {ParamSpec{VarType::Integer, false, false, "Index"}},
         [](F& f, Args& a, Variant& r) {
             r = Variant(f.GetObjectByIndex(a[0].asInteger()));
             return zm::S_OK;
         }},
        propPut<F, &F::SetDesignTimeVideo>(id::DesignTimeVideo, "DesignTimeVideo", VarType::String),
        propGet<F, &F::DesignTimeVideo>(id::DesignTimeVideo, "DesignTimeVideo", VarType::String),
        propPut<F, &F::SetVideoURL>(id::VideoURL, "VideoURL", VarType::String),
        propGet<F, &F::VideoURL>(id::VideoURL, "VideoURL", VarType::String),
        propGet<F, &F::Objects>(id::Objects, "Objects", VarType::Object),
        {id::ObjNum, "ObjNum", InvokeKind::PropertyGet, VarType::Integer, {},
         [](F& f, Args&, Variant& r) {
             std::int16_t n = 0;
             const HRESULT hr = f.ObjNum(&n);
             // Set even when ObjNum fails, then holding 0.
             r = Variant(n);
             return hr;
         }},
        {id::Save, "Save", InvokeKind::Method, VarType::Integer, {},
         [](F& f, Args&, Variant& r) {
             r = Variant(f.Save());
             return zm::S_OK;
         }},
        {id::Read, "Read", InvokeKind::Method, VarType::Boolean, {},
         [](F& f, Args&, Variant& r) {
             bool ok = false;
             const HRESULT hr = f.Read(&ok);
             // The boolean goes out beside the HRESULT, so a failed read still gives false.
             r = Variant(ok);
             return hr;
         }},
        propPut<F, &F::SetFileName>(id::FileName, "FileName", VarType::String),
        propGet<F, &F::FileName>(id::FileName, "FileName", VarType::String),
        propGet<F, &F::ClassDebugID>(id::ClassDebugID, "ClassDebugID", VarType::Variant),
        {id::AddObject, "AddObject", InvokeKind::Method, VarType::Object,
         {objName, ParamSpec{VarType::String, true, false, "ObjLink"}, ParamSpec{VarType::Variant, true, true, "ObjDescription"}},
         [](F& f, Args& a, Variant& r) {
             ComPtr<_cObject> o;
             // a[2] goes as the Variant itself, so AddObject can tell a missing description from
             // an empty one.
             const HRESULT hr = f.AddObject(a[0].asString(), a[1].asString(), a[2], o);
             r = Variant(o);
             return hr;
         }},
        {id::ObjIndex, "ObjIndex", InvokeKind::Method, VarType::Integer, {objName},
         [](F& f, Args& a, Variant& r) {
             std::int16_t n = 0;
             const HRESULT hr = f.ObjIndex(a[0].asString(), &n);
             r = Variant(n);
             return hr;
         }},
        {id::DeleteObject, "DeleteObject", InvokeKind::Method, VarType::Empty, {objName},
         [](F& f, Args& a, Variant&) { return f.DeleteObject(a[0].asString()); }},
        {id::RenameObject, "RenameObject", InvokeKind::Method, VarType::Empty, {objName, ParamSpec{VarType::String, true, false, "NewObjName"}},
         [](F& f, Args& a, Variant&) { return f.RenameObject(a[0].asString(), a[1].asString()); }},
    };
    return table;
}

}  // namespace zmdata
