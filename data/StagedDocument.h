#pragma once
// What a reader builds before it goes into the document: the video facts and new objects,
// private to the reader until the read ends. Window events that run during a read therefore
// see the document as it was, never half read, and cannot change what the reader builds.

#include "data/ReadEnd.h"
#include "data/VideoFacts.h"
#include "data/ZmObject.h"

#include <QHash>
#include <vector>

namespace zmdata {

class StagedDocument {
public:
    explicit StagedDocument(const VideoFacts& facts) : facts_(facts) {}

    VideoFacts& facts() { return facts_; }
    void putVideoURL(const QString& v);
    void putDesignTimeVideo(const QString& v);

    // The reader has emptied the document's object list (its content replaces the old one).
    void replaceObjects() { replacesObjects_ = true; }
    bool replacesObjects() const { return replacesObjects_; }
    // A read that failed leaves the document without objects.
    void dropObjects();

    // As cZmFile.AddObject: empty when an object of that name exists.
    ComPtr<ZmObject> addObject(const QString& name, const QString& link);
    void rename(ZmObject& object, const QString& name);
    bool hasName(const QString& name) const { return names_.value(name) > 0; }
    const std::vector<ComPtr<ZmObject>>& objects() const { return objects_; }

    // Whether a put the document counts as a change (VideoURL, DesignTimeVideo, AddObject) ran.
    bool changed() const { return changed_; }

private:
    VideoFacts facts_;
    std::vector<ComPtr<ZmObject>> objects_;
    QHash<QString, int> names_;  // name -> number of staged objects carrying it
    bool replacesObjects_ = false;
    bool changed_ = false;
};

}  // namespace zmdata
