/*
 * Moves a player bookmark between the live cPlayBmkItem object and the plain BookmarkEntry used in
 * folder trees, and exposes its five fields through the dispatch table. fromEntry and toEntry copy
 * the same five fields, so an entry survives a round trip unchanged.
 */
#include "bookmarks/cPlayBmkItem.h"

#include "bookmarks/DispatchHelpers.h"

namespace zm::favlist {

ComPtr<cPlayBmkItem> cPlayBmkItem::fromEntry(const BookmarkEntry& entry)
{
    // Each call makes a new object, so the result shares no state with any other item.
    auto item = make<cPlayBmkItem>();
    item->description_ = entry.description;
    item->link_ = entry.link;
    item->zmfName_ = entry.zmfName;
    item->zmfPosition_ = entry.zmfPosition;
    item->zmfObjName_ = entry.zmfObjName;
    return item;
}

BookmarkEntry cPlayBmkItem::toEntry(_cPlayBmkItem& item)
{
    // The entry is read through the interface, so this works for any _cPlayBmkItem. The brace
    // order must follow BookmarkEntry's fields: description, link, file name, position, object
    // name.
    return {item.Description(), item.Link(), item.zmf_Name(), item.zmf_Position(), item.zmf_ObjName()};
}

const DispatchTable<cPlayBmkItem>& cPlayBmkItem::dispatchTable()
{
    using T = cPlayBmkItem;
    static const DispatchTable<T> table{
        {1, "Description", InvokeKind::PropertyGet, VarType::String, {}, &getString<T, &T::description_>},
        {1, "Description", InvokeKind::PropertyPut, VarType::String, {}, &putString<T, &T::description_>},
        {2, "Link", InvokeKind::PropertyGet, VarType::String, {}, &getString<T, &T::link_>},
        {2, "Link", InvokeKind::PropertyPut, VarType::String, {}, &putString<T, &T::link_>},
        {3, "zmf_Name", InvokeKind::PropertyGet, VarType::String, {}, &getString<T, &T::zmfName_>},
        {3, "zmf_Name", InvokeKind::PropertyPut, VarType::String, {}, &putString<T, &T::zmfName_>},
        {4, "zmf_Position", InvokeKind::PropertyGet, VarType::Long, {},
         [](T& self, Args&, Variant& result) {
             result = Variant(self.zmfPosition_);
             return S_OK;
         }},
        {4, "zmf_Position", InvokeKind::PropertyPut, VarType::Long, {},
         [](T& self, Args& args, Variant&) {
             // The last argument is converted with asLong into the 32-bit position.
             self.zmfPosition_ = args.back().asLong();
             return S_OK;
         }},
        {5, "zmf_ObjName", InvokeKind::PropertyGet, VarType::String, {}, &getString<T, &T::zmfObjName_>},
        {5, "zmf_ObjName", InvokeKind::PropertyPut, VarType::String, {}, &putString<T, &T::zmfObjName_>},
    };
    return table;
}

}  // namespace zm::favlist
