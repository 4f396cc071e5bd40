// The library's creatable classes and their registration.

#include "bookmarks/cBmkFolder.h"
#include "bookmarks/cBmkItem.h"
#include "bookmarks/cIEBookMark.h"
#include "bookmarks/cNetscapeBookmark.h"
#include "bookmarks/cPlayBmkFolder.h"
#include "bookmarks/cPlayBmkItem.h"
#include "bookmarks/cPlayBookmark.h"
#include "platform/automation/ClassRegistry.h"

namespace zm::favlist {
namespace {

// Each row ties a class id and its registered name to the factory template for that class, so a
// new creatable class needs one row here.
const ClassEntry kClasses[] = {
    {FavlistClsid::cBmkItem, "Favlist.cBmkItem", &createInstance<cBmkItem>},
    {FavlistClsid::cBmkFolder, "Favlist.cBmkFolder", &createInstance<cBmkFolder>},
    {FavlistClsid::cNetscapeBookmark, "Favlist.cNetscapeBookmark", &createInstance<cNetscapeBookmark>},
    {FavlistClsid::cIEBookMark, "Favlist.cIEBookMark", &createInstance<cIEBookMark>},
    {FavlistClsid::cPlayBmkItem, "Favlist.cPlayBmkItem", &createInstance<cPlayBmkItem>},
    {FavlistClsid::cPlayBmkFolder, "Favlist.cPlayBmkFolder", &createInstance<cPlayBmkFolder>},
    {FavlistClsid::cPlayBookmark, "Favlist.cPlayBookmark", &createInstance<cPlayBookmark>},
};

}  // namespace
}  // namespace zm::favlist

// Hands the table to the library's export macro, the only place kClasses is used.
ZM_EXPORT_CLASSES(zm::favlist::kClasses)
