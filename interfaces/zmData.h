#pragma once
// The content data model library zmData: the content document (cZmFile), its hotspot objects
// (cObject), their key frames (cKeyFrame) and actions (cAction), and the font object an action's
// TextFont holds. Create the classes through the registry by ProgID or class identifier and call
// them early-bound through these interfaces or late-bound by the dispatch identifiers below;
// the identifiers and the member order are fixed, late-bound callers rely on them.

#include "platform/automation/Collection.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/StdFont.h"

#include <QString>
#include <cstdint>

namespace zmdata {

using zm::ComPtr;
using zm::DispId;
using zm::Guid;
using zm::HRESULT;

// ---- Enumerations -------------------------------------------------------------------------

enum TimeFormatType : std::int32_t {
    zmtfFrames = 1,  // key-frame times in a content file are frame numbers
    zmtfTime = 2,    // they are milliseconds
};

enum ShapeType : std::int32_t {
    shpRectangle = 1,
    shpellipse = 2,
    shpParallelogram = 3,
};

enum EffectType : std::int32_t {
    efNoEffect = 0,
    efWhiteOutline = 1,
    efHighlight = 2,
    efDark = 3,
    efGrey = 4,
    efNegative = 5,
    efRed = 6,
    efGreen = 7,
    efBlue = 8,
};

enum ActionType : std::int32_t {
    actNoAction = 0,
    actlinkToHTML = 1,
    actLinkToZMF = 2,
    actLinkToVideo = 3,
    actLinkToAudio = 4,
    actLinkToImg = 5,
    actLinkToText = 6,
    actJump = 7,
    actExec = 8,
};

// Identifiers of the enumerations (as a type library would carry them).
constexpr Guid kTimeFormatTypeId = Guid::parse("7DBC41F2-57AD-4C4F-9A48-658EAC3756AA");
constexpr Guid kShapeTypeId = Guid::parse("0A794B6C-374F-4530-8655-2495FD9BBCAE");
constexpr Guid kEffectTypeId = Guid::parse("A8D3527D-9B97-4ED7-B318-2FAEA016D394");
constexpr Guid kActionTypeId = Guid::parse("A7185FC7-1D31-4185-A230-065B05F99E55");

// ---- Classes ------------------------------------------------------------------------------

constexpr Guid kZmFileClsid = Guid::parse("10D489B4-4920-460F-A03B-7E22073A223A");
constexpr Guid kObjectClsid = Guid::parse("B8F86E63-22D3-4AE6-9818-3B1A7AF3865F");
constexpr Guid kKeyFrameClsid = Guid::parse("71454B7C-21CC-44EB-9060-9026F05963C2");
constexpr Guid kActionClsid = Guid::parse("40B48A61-5A45-4686-9399-5A691F596305");
constexpr Guid kFontClsid = Guid::parse("2C158084-FA26-414A-B6FE-188198C19767");

constexpr const char* kZmFileProgId = "zmData.cZmFile";
constexpr const char* kObjectProgId = "zmData.cObject";
constexpr const char* kKeyFrameProgId = "zmData.cKeyFrame";
constexpr const char* kActionProgId = "zmData.cAction";
// The font object of cAction.TextFont (never stored in a content file).
constexpr const char* kFontProgId = "zmData.StdFont";

// The one error that crosses the library's boundary: an unexpected failure inside cZmFile.Read.
constexpr HRESULT kReadError = zm::OBJECT_ERROR_BASE + 9999;  // 0x8004270F
constexpr const char* kReadErrorSource = "cZmFile:zmf_FileRead Method";
constexpr const char* kUnknownErrorText = "An unknown error has occurred!";

// ---- Dispatch identifiers, in the order of each dual interface ----------------------------

namespace ZmFileDispId {
constexpr DispId Changed = 0x6803000F;
constexpr DispId VerRevision = 0x6803000E;
constexpr DispId VerMinor = 0x6803000D;
constexpr DispId VerMajor = 0x6803000C;
constexpr DispId VideoFileLength = 0x6803000B;
constexpr DispId VideoDuration = 0x6803000A;
constexpr DispId VideoHeight = 0x68030009;
constexpr DispId VideoWidth = 0x68030008;
constexpr DispId VideoFrameRate = 0x68030007;
constexpr DispId TimeFormat = 0x68030006;
constexpr DispId GetObjectByName = 0x60030010;
constexpr DispId GetObjectByIndex = 0x60030011;
constexpr DispId DesignTimeVideo = 0x68030005;
constexpr DispId VideoURL = 0x68030004;
constexpr DispId Objects = 0x68030003;
constexpr DispId ObjNum = 0x68030002;
constexpr DispId Save = 0x60030018;
constexpr DispId Read = 0x60030019;
constexpr DispId FileName = 0x68030001;
constexpr DispId ClassDebugID = 0x68030000;
constexpr DispId AddObject = 0x6003001D;
constexpr DispId ObjIndex = 0x6003001E;
constexpr DispId DeleteObject = 0x6003001F;
constexpr DispId RenameObject = 0x60030020;
}  // namespace ZmFileDispId

namespace ObjectDispId {
constexpr DispId Segments = 0x40030009;
constexpr DispId Action = 0x68030008;
constexpr DispId Shape = 0x68030006;
constexpr DispId Effect = 0x68030005;
constexpr DispId AddKeyFrame = 0x60030009;
constexpr DispId DelKeyFrame = 0x6003000A;
constexpr DispId GetKeyFrameByIndex = 0x6003000B;
constexpr DispId GetKeyFrameByTime = 0x6003000C;
constexpr DispId KeyframeNum = 0x68030004;
constexpr DispId KeyFrames = 0x68030003;
constexpr DispId Description = 0x68030002;
constexpr DispId Name = 0x68030001;
constexpr DispId ClassDebugID = 0x68030000;
}  // namespace ObjectDispId

namespace KeyFrameDispId {
constexpr DispId Offset = 0x68030009;
constexpr DispId Position = 0x68030007;
constexpr DispId IsEndFrame = 0x68030006;
constexpr DispId Y2 = 0x68030005;
constexpr DispId X2 = 0x68030004;
constexpr DispId Y1 = 0x68030003;
constexpr DispId X1 = 0x68030002;
constexpr DispId Frame = 0x68030001;
constexpr DispId ClassDebugID = 0x68030000;
}  // namespace KeyFrameDispId

namespace ActionDispId {
constexpr DispId Link = 0x40030001;
constexpr DispId Frame = 0x40030002;
constexpr DispId SelStart = 0x40030003;
constexpr DispId SelEnd = 0x40030004;
constexpr DispId DisplayTime = 0x40030005;
constexpr DispId JumpTo = 0x40030006;
constexpr DispId WindowLeft = 0x40030007;
constexpr DispId WindowTop = 0x40030008;
constexpr DispId WindowWidth = 0x40030009;
constexpr DispId WindowHeight = 0x4003000A;
constexpr DispId ActionID = 0x68030001;
constexpr DispId ClassDebugID = 0x68030000;
constexpr DispId TextFont = 0x4003000C;
}  // namespace ActionDispId

// The font object is the platform's standard font (members with the standard font's identifiers).
namespace FontDispId = zm::FontDispId;

// ---- Interfaces ---------------------------------------------------------------------------

// A font description: what cAction.TextFont holds.
using zm::IFontDisp;

// One outline of a hotspot object at one frame. A plain data class: every put stores its value.
struct _cKeyFrame : zm::IDispatch {
    static constexpr Guid iid = Guid::parse("ACFA92F3-F6B3-486C-ADB7-6DD8AA7177EF");
    using Base = zm::IDispatch;
    virtual std::int16_t Offset() = 0;
    virtual void SetOffset(std::int16_t v) = 0;
    virtual std::int32_t Position() = 0;  // milliseconds
    virtual void SetPosition(std::int32_t v) = 0;
    virtual bool IsEndFrame() = 0;
    virtual void SetIsEndFrame(bool v) = 0;
    virtual std::int16_t Y2() = 0;
    virtual void SetY2(std::int16_t v) = 0;
    virtual std::int16_t X2() = 0;
    virtual void SetX2(std::int16_t v) = 0;
    virtual std::int16_t Y1() = 0;
    virtual void SetY1(std::int16_t v) = 0;
    virtual std::int16_t X1() = 0;
    virtual void SetX1(std::int16_t v) = 0;
    virtual std::int32_t Frame() = 0;  // 1-based
    virtual void SetFrame(std::int32_t v) = 0;
    virtual std::int32_t ClassDebugID() = 0;

protected:
    ~_cKeyFrame() = default;
};

// What a click on an object does. A plain data class: every put stores its value.
struct _cAction : zm::IDispatch {
    static constexpr Guid iid = Guid::parse("58042E50-75D8-4A8B-B6E4-91DA990E386D");
    using Base = zm::IDispatch;
    virtual QString Link() = 0;
    virtual void SetLink(const QString& v) = 0;
    virtual QString Frame() = 0;  // browser frame name of a web link
    virtual void SetFrame(const QString& v) = 0;
    virtual std::int32_t SelStart() = 0;
    virtual void SetSelStart(std::int32_t v) = 0;
    virtual std::int32_t SelEnd() = 0;
    virtual void SetSelEnd(std::int32_t v) = 0;
    virtual std::int32_t DisplayTime() = 0;
    virtual void SetDisplayTime(std::int32_t v) = 0;
    virtual std::int32_t JumpTo() = 0;
    virtual void SetJumpTo(std::int32_t v) = 0;
    virtual std::int32_t WindowLeft() = 0;
    virtual void SetWindowLeft(std::int32_t v) = 0;
    virtual std::int32_t WindowTop() = 0;
    virtual void SetWindowTop(std::int32_t v) = 0;
    virtual std::int32_t WindowWidth() = 0;
    virtual void SetWindowWidth(std::int32_t v) = 0;
    virtual std::int32_t WindowHeight() = 0;
    virtual void SetWindowHeight(std::int32_t v) = 0;
    virtual ActionType ActionID() = 0;
    virtual void SetActionID(ActionType v) = 0;
    virtual std::int32_t ClassDebugID() = 0;
    // Empty on a new action. The put takes a font object (IFontDisp) or nothing; anything else
    // is a type mismatch and keeps the old font.
    virtual ComPtr<IFontDisp> TextFont() = 0;
    virtual HRESULT SetTextFont(zm::IUnknown* font) = 0;

protected:
    ~_cAction() = default;
};

// One hotspot object: name, description, shape, effect, action and key frames kept in
// ascending Frame order, each under the key of its frame number ("00005").
struct _cObject : zm::IDispatch {
    static constexpr Guid iid = Guid::parse("B8F86E63-22D3-4AE6-9818-3B1A7AF38660");
    using Base = zm::IDispatch;
    // A plain field for the holder's own use; the library never fills, reads or stores it.
    virtual ComPtr<zm::ICollection> Segments() = 0;
    virtual HRESULT SetSegments(zm::IUnknown* collection) = 0;
    virtual ComPtr<_cAction> Action() = 0;
    // Refuses anything but a cAction with VBE_TYPE_MISMATCH and keeps the old action.
    virtual HRESULT SetAction(zm::IUnknown* action) = 0;
    virtual ShapeType Shape() = 0;
    virtual void SetShape(ShapeType v) = 0;
    virtual EffectType Effect() = 0;
    virtual void SetEffect(EffectType v) = 0;
    // `out` is empty when the frame number is in use; VBE_OVERFLOW past 32767 key frames.
    virtual HRESULT AddKeyFrame(std::int32_t fm, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, bool isEndFrame,
                                ComPtr<_cKeyFrame>& out) = 0;
    virtual bool DelKeyFrame(std::int32_t fm) = 0;
    virtual ComPtr<_cKeyFrame> GetKeyFrameByIndex(std::int32_t index) = 0;
    virtual ComPtr<_cKeyFrame> GetKeyFrameByTime(std::int32_t fm) = 0;
    virtual std::int32_t KeyframeNum() = 0;
    // The live collection: changes made through it bypass the object's rules.
    virtual ComPtr<zm::ICollection> KeyFrames() = 0;
    virtual QString Description() = 0;
    virtual void SetDescription(const QString& v) = 0;
    virtual QString Name() = 0;
    virtual void SetName(const QString& v) = 0;
    virtual std::int32_t ClassDebugID() = 0;

protected:
    ~_cObject() = default;
};

// The content document.
struct _cZmFile : zm::IDispatch {
    static constexpr Guid iid = Guid::parse("5D8B1E8E-2F63-4B5A-9C1D-7A3F0E6B2C41");
    using Base = zm::IDispatch;
    virtual bool Changed() = 0;
    virtual void SetChanged(bool v) = 0;
    virtual std::int16_t VerRevision() = 0;
    virtual void SetVerRevision(std::int16_t v) = 0;
    virtual std::int16_t VerMinor() = 0;
    virtual void SetVerMinor(std::int16_t v) = 0;
    virtual std::int16_t VerMajor() = 0;
    virtual void SetVerMajor(std::int16_t v) = 0;
    virtual std::int32_t VideoFileLength() = 0;
    virtual void SetVideoFileLength(std::int32_t v) = 0;
    virtual float VideoDuration() = 0;  // seconds
    virtual void SetVideoDuration(float v) = 0;
    virtual std::int16_t VideoHeight() = 0;
    virtual void SetVideoHeight(std::int16_t v) = 0;
    virtual std::int16_t VideoWidth() = 0;
    virtual void SetVideoWidth(std::int16_t v) = 0;
    virtual float VideoFrameRate() = 0;  // frames per second
    virtual void SetVideoFrameRate(float v) = 0;
    virtual TimeFormatType TimeFormat() = 0;
    virtual void SetTimeFormat(TimeFormatType v) = 0;
    // Exact, case-sensitive name match; empty when none.
    virtual ComPtr<_cObject> GetObjectByName(const QString& name) = 0;
    virtual ComPtr<_cObject> GetObjectByIndex(std::int16_t index) = 0;
    virtual QString DesignTimeVideo() = 0;
    virtual void SetDesignTimeVideo(const QString& v) = 0;
    virtual QString VideoURL() = 0;
    virtual void SetVideoURL(const QString& v) = 0;
    // The live collection: changes made through it bypass the document's rules.
    virtual ComPtr<zm::ICollection> Objects() = 0;
    virtual HRESULT ObjNum(std::int16_t* out) = 0;
    // Writes FileName in format 2.0. Returns 0 whatever happens, as callers expect; a failure
    // shows its message and leaves Changed and the previous file as they were. Use SaveChecked
    // to learn the outcome.
    virtual std::int16_t Save() = 0;
    // Reads FileName. Fails with kReadError (source kReadErrorSource) on an unexpected failure.
    virtual HRESULT Read(bool* out) = 0;
    virtual QString FileName() = 0;
    virtual void SetFileName(const QString& v) = 0;
    virtual std::int32_t ClassDebugID() = 0;
    // `out` is empty when the name is in use. The description may be missing (counts as "").
    virtual HRESULT AddObject(const QString& name, const QString& link, const zm::Variant& description, ComPtr<_cObject>& out) = 0;
    virtual HRESULT ObjIndex(const QString& name, std::int16_t* out) = 0;
    virtual HRESULT DeleteObject(const QString& name) = 0;
    virtual HRESULT RenameObject(const QString& name, const QString& newName) = 0;

    // Not in the dual interface: Save with its outcome. S_OK when the file was written; else the
    // failure (its error info carries the message Save shows, which SaveChecked shows as well).
    virtual HRESULT SaveChecked() = 0;

protected:
    ~_cZmFile() = default;
};

}  // namespace zmdata
