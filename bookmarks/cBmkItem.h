/*
 * Declares the import bookmark object, two plain strings with property accessors.
 * FolderTree::build creates it through fromEntry, and the dispatch table reads and writes the
 * fields directly by member pointer.
 */
#pragma once
// One imported browser bookmark: its title and address.

#include "bookmarks/BookmarkNode.h"
#include "interfaces/Favlist.h"

namespace zm::favlist {

class cBmkItem final : public DispatchObject<cBmkItem, _cBmkItem> {
public:
    static ComPtr<cBmkItem> fromEntry(const BookmarkEntry& entry);

    QString Description() override { return description_; }
    void SetDescription(const QString& value) override { description_ = value; }
    QString Link() override { return link_; }
    void SetLink(const QString& value) override { link_ = value; }

    static const DispatchTable<cBmkItem>& dispatchTable();
    static QString typeName() { return QStringLiteral("cBmkItem"); }

private:
    QString description_;
    QString link_;
};

}  // namespace zm::favlist
