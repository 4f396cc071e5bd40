/*
 * Holds one content document in memory: its version numbers, the video facts and file name it
 * describes, a changed flag and the collection of its objects. Most scalar properties read and
 * write fields of one VideoFacts value, so they share its state. Reading goes from Read or
 * readImage through readFrom with a ByteReader, and commit then moves what the reader staged into
 * the document. Save and SaveChecked write the document back, while AddObject, DeleteObject,
 * RenameObject and the two lookups work on the same collection.
 */
#pragma once
// cZmFile: the content document, its objects and the content file it reads and saves.

#include "data/ByteReader.h"
#include "data/StagedDocument.h"
#include "data/VideoFacts.h"

namespace zmdata {

class ZmFile : public zm::DispatchObject<ZmFile, _cZmFile> {
public:
    ZmFile();

    // The flag changes only through SetChanged in the accessors shown here; whether saving or
    // reading sets it depends on the implementation.
    bool Changed() override { return changed_; }
    void SetChanged(bool v) override { changed_ = v; }
    // Each version part is a separate 16-bit field of facts_, so a full version needs three getter
    // calls.
    std::int16_t VerRevision() override { return facts_.verRevision; }
    void SetVerRevision(std::int16_t v) override { facts_.verRevision = v; }
    std::int16_t VerMinor() override { return facts_.verMinor; }
    void SetVerMinor(std::int16_t v) override { facts_.verMinor = v; }
    std::int16_t VerMajor() override { return facts_.verMajor; }
    void SetVerMajor(std::int16_t v) override { facts_.verMajor = v; }
    std::int32_t VideoFileLength() override { return facts_.fileLength; }
    void SetVideoFileLength(std::int32_t v) override { facts_.fileLength = v; }
    float VideoDuration() override { return facts_.duration; }
    void SetVideoDuration(float v) override { facts_.duration = v; }
    std::int16_t VideoHeight() override { return facts_.height; }
    void SetVideoHeight(std::int16_t v) override { facts_.height = v; }
    std::int16_t VideoWidth() override { return facts_.width; }
    void SetVideoWidth(std::int16_t v) override { facts_.width = v; }
    float VideoFrameRate() override { return facts_.frameRate; }
    void SetVideoFrameRate(float v) override { facts_.frameRate = v; }
    TimeFormatType TimeFormat() override { return facts_.timeFormat; }
    void SetTimeFormat(TimeFormatType v) override { facts_.timeFormat = v; }
    ComPtr<_cObject> GetObjectByName(const QString& name) override;
    ComPtr<_cObject> GetObjectByIndex(std::int16_t index) override;
    QString DesignTimeVideo() override { return facts_.designTimeVideo; }
    void SetDesignTimeVideo(const QString& v) override;
    QString VideoURL() override { return facts_.videoURL; }
    void SetVideoURL(const QString& v) override;
    // Returns the live collection, not a snapshot, so items added or removed through it change the
    // document's object list directly.
    ComPtr<zm::ICollection> Objects() override { return objects_; }
    HRESULT ObjNum(std::int16_t* out) override;
    std::int16_t Save() override;
    HRESULT Read(bool* out) override;
    QString FileName() override { return fileName_; }
    void SetFileName(const QString& v) override;
    std::int32_t ClassDebugID() override { return classDebugId_; }
    HRESULT AddObject(const QString& name, const QString& link, const zm::Variant& description, ComPtr<_cObject>& out) override;
    HRESULT ObjIndex(const QString& name, std::int16_t* out) override;
    HRESULT DeleteObject(const QString& name) override;
    HRESULT RenameObject(const QString& name, const QString& newName) override;
    HRESULT SaveChecked() override;

    // Read of a file image already in memory, for callers that have the bytes (and for the
    // mutation tests). FileName only names the file in messages.
    HRESULT readImage(const QByteArray& bytes, bool* out);

    static const zm::DispatchTable<ZmFile>& dispatchTable();
    static QString typeName() { return QStringLiteral("cZmFile"); }

private:
    HRESULT checkPositions() const;
    HRESULT readFrom(ByteReader& in, bool* out);
    // Empties objects_ so that a new read does not mix objects from two files.
    void clearObjects();
    // Puts what a reader built into the document.
    void commit(StagedDocument& staged);
    HRESULT readFault();

    // Set once at construction; the getter has no setter.
    std::int32_t classDebugId_;
    VideoFacts facts_;
    QString fileName_;
    bool changed_ = false;
    // Owned by the document; Objects and the name and index lookups all reach the same instance.
    ComPtr<zm::Collection> objects_;
};

}  // namespace zmdata
