/*
 * Records the reader's puts on its own staged facts and objects, marking each put the document
 * counts as a change. A per-name count refuses a duplicate name in addObject, and rename keeps it
 * right.
 */
#include "data/StagedDocument.h"

namespace zmdata {

void StagedDocument::putVideoURL(const QString& v)
{
    facts_.videoURL = v;
    changed_ = true;
}

void StagedDocument::putDesignTimeVideo(const QString& v)
{
    facts_.putDesignTimeVideo(v);
    changed_ = true;
}

ComPtr<ZmObject> StagedDocument::addObject(const QString& name, const QString& link)
{
    if (hasName(name)) return {};
    ComPtr<ZmObject> o = zm::make<ZmObject>();
    o->SetName(name);
    o->Action()->SetLink(link);
    objects_.push_back(o);
    ++names_[name];
    changed_ = true;
    return o;
}

void StagedDocument::dropObjects()
{
    // Marks the objects as replaced, so commit empties the document's list and adds none.
    replacesObjects_ = true;
    objects_.clear();
    names_.clear();
}

void StagedDocument::rename(ZmObject& object, const QString& name)
{
    // The old name's count drops and its entry goes only at zero, so hasName stays true while
    // another staged object still carries it.
    if (--names_[object.Name()] <= 0) names_.remove(object.Name());
    object.SetName(name);
    ++names_[name];
}

}  // namespace zmdata
