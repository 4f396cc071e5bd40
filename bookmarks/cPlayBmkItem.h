/*
 * Declares the player bookmark as a dispatch object that keeps five fields behind plain getters
 * and setters. Static conversions to and from BookmarkEntry let folder walks and tree builders
 * move items without touching the fields directly.
 */
#pragma once
// One player bookmark: a web link with the content file, playback position and hotspot
// object where the viewer met it.

#include "bookmarks/BookmarkNode.h"
#include "interfaces/Favlist.h"

namespace zm::favlist {

class cPlayBmkItem final : public DispatchObject<cPlayBmkItem, _cPlayBmkItem> {
public:
    static ComPtr<cPlayBmkItem> fromEntry(const BookmarkEntry& entry);
    // Takes the interface rather than this class, so it can convert items from any implementation
    // found in a folder.
    static BookmarkEntry toEntry(_cPlayBmkItem& item);

    QString Description() override { return description_; }
    void SetDescription(const QString& value) override { description_ = value; }
    QString Link() override { return link_; }
    void SetLink(const QString& value) override { link_ = value; }
    QString zmf_Name() override { return zmfName_; }
    void Setzmf_Name(const QString& value) override { zmfName_ = value; }
    std::int32_t zmf_Position() override { return zmfPosition_; }
    void Setzmf_Position(std::int32_t value) override { zmfPosition_ = value; }
    QString zmf_ObjName() override { return zmfObjName_; }
    void Setzmf_ObjName(const QString& value) override { zmfObjName_ = value; }

    static const DispatchTable<cPlayBmkItem>& dispatchTable();
    static QString typeName() { return QStringLiteral("cPlayBmkItem"); }

private:
    QString description_;
    QString link_;
    QString zmfName_;
    // New or default-built items start at position 0.
    std::int32_t zmfPosition_ = 0;
    QString zmfObjName_;
};

}  // namespace zm::favlist
