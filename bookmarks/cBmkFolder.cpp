/*
 * Maps the folder's dispatch ids to FolderBase's handlers. Each property has a get and a put at
 * the same id: object properties are put by reference and Name by value. AllItems is a method that
 * returns a collection.
 */
#include "bookmarks/cBmkFolder.h"

namespace zm::favlist {

const DispatchTable<cBmkFolder>& cBmkFolder::dispatchTable()
{
    static const DispatchTable<cBmkFolder> table{
        {1, "Name", InvokeKind::PropertyGet, VarType::String, {}, &getName},
        {1, "Name", InvokeKind::PropertyPut, VarType::String, {}, &putName},
        {2, "SubFolders", InvokeKind::PropertyGet, VarType::Object, {}, &getSubFolders},
        {2, "SubFolders", InvokeKind::PropertyPutRef, VarType::Object, {}, &putSubFolders},
        {3, "bmkItems", InvokeKind::PropertyGet, VarType::Object, {}, &getItems},
        {3, "bmkItems", InvokeKind::PropertyPutRef, VarType::Object, {}, &putItems},
        {4, "Parent", InvokeKind::PropertyGet, VarType::Object, {}, &getParent},
        {4, "Parent", InvokeKind::PropertyPutRef, VarType::Object, {}, &putParent},
        {5, "AllItems", InvokeKind::Method, VarType::Object, {}, &allItems},
    };
    return table;
}

}  // namespace zm::favlist
