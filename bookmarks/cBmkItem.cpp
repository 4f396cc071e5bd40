/*
 * Creates import items from plain entries and exposes their two strings through the member-pointer
 * handlers.
 */
#include "bookmarks/cBmkItem.h"

#include "bookmarks/DispatchHelpers.h"

namespace zm::favlist {

ComPtr<cBmkItem> cBmkItem::fromEntry(const BookmarkEntry& entry)
{
    auto item = make<cBmkItem>();
    // Only the description and link are copied; the entry's zmf fields have no place in this
    // class.
    item->description_ = entry.description;
    item->link_ = entry.link;
    return item;
}

const DispatchTable<cBmkItem>& cBmkItem::dispatchTable()
{
    using T = cBmkItem;
    static const DispatchTable<T> table{
        {1, "Description", InvokeKind::PropertyGet, VarType::String, {}, &getString<T, &T::description_>},
        {1, "Description", InvokeKind::PropertyPut, VarType::String, {}, &putString<T, &T::description_>},
        {2, "Link", InvokeKind::PropertyGet, VarType::String, {}, &getString<T, &T::link_>},
        {2, "Link", InvokeKind::PropertyPut, VarType::String, {}, &putString<T, &T::link_>},
    };
    return table;
}

}  // namespace zm::favlist
