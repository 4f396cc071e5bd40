#pragma once
// The bookmark library Favlist ("Zelmarin Bookmark Module"): the player's bookmark store and its
// own bookmark file (cPlayBookmark, cPlayBmkFolder, cPlayBmkItem) and the read-only imports of
// browser bookmarks (cNetscapeBookmark, cIEBookMark building cBmkFolder / cBmkItem trees).
// Create the classes by ProgID ("Favlist." and the class name) through the class registry.
//
// Collections are the platform's 1-based Collection; a collection field reads as an empty
// collection until something is put in it. Parent references do not own their folder: a
// folder's Parent reads as empty once the parent is gone.

#include "platform/automation/Collection.h"
#include "platform/automation/Events.h"

namespace zm {

namespace FavlistClsid {
constexpr Guid cBmkItem = Guid::parse("2AE7114B-8102-467E-A3D9-2F057CC83DE9");
constexpr Guid cBmkFolder = Guid::parse("0988A058-7CA1-4DF3-AFCF-0CAF1812E47E");
constexpr Guid cNetscapeBookmark = Guid::parse("10E32E67-52A8-4862-9D0C-65D156519C81");
constexpr Guid cIEBookMark = Guid::parse("2C2725D6-ED2C-41EE-B5CE-1BAA4257E45D");
constexpr Guid cPlayBmkItem = Guid::parse("D0EB47FE-ED3F-4AFD-91FF-46A4C8A09BAE");
constexpr Guid cPlayBmkFolder = Guid::parse("B2DFC0C5-2B77-47B8-A718-79DA3BB2347E");
constexpr Guid cPlayBookmark = Guid::parse("C1576F35-B0C2-4688-B21A-E48FD93F72D5");
}  // namespace FavlistClsid

// ---------------------------------------------------------------------------------------------
// Import tree

struct _cBmkItem : IDispatch {
    static constexpr Guid iid = Guid::parse("3E77462C-9737-41EE-9F98-F10B026D766A");
    using Base = IDispatch;
    virtual QString Description() = 0;
    virtual void SetDescription(const QString& value) = 0;
    virtual QString Link() = 0;
    virtual void SetLink(const QString& value) = 0;

protected:
    ~_cBmkItem() = default;
};

struct _cBmkFolder : IDispatch {
    static constexpr Guid iid = Guid::parse("55AFBFD9-C0DF-4DC2-9BBB-C0C65D3DE2B7");
    using Base = IDispatch;
    virtual QString Name() = 0;
    virtual void SetName(const QString& value) = 0;
    virtual ComPtr<ICollection> SubFolders() = 0;
    virtual void SetSubFolders(ICollection* value) = 0;
    virtual ComPtr<ICollection> bmkItems() = 0;
    virtual void SetBmkItems(ICollection* value) = 0;
    virtual ComPtr<_cBmkFolder> Parent() = 0;
    // Fails with a type mismatch for a folder that is not of this library.
    virtual HRESULT SetParent(_cBmkFolder* value) = 0;
    // The subtree's bookmarks, depth first; fails on a tree nested deeper than the library reads.
    virtual HRESULT AllItems(ComPtr<ICollection>& out) = 0;

protected:
    ~_cBmkFolder() = default;
};

struct _cNetscapeBookmark : IDispatch {
    static constexpr Guid iid = Guid::parse("01AE4CFD-2A56-4670-9330-AC5270783E29");
    using Base = IDispatch;
    virtual void SetBmkFolder(_cBmkFolder* value) = 0;
    virtual ComPtr<_cBmkFolder> BmkFolder() = 0;
    virtual void SetBookmarks(ICollection* value) = 0;
    virtual ComPtr<ICollection> Bookmarks() = 0;
    virtual HRESULT Refresh() = 0;
    // The URL list of the Netscape bookmark file; empty (nothing) when it has no link.
    virtual HRESULT NetscapeBookmarks(ComPtr<ICollection>& out) = 0;
    virtual HRESULT NSBmk(ComPtr<_cBmkFolder>& out) = 0;
    virtual HRESULT ReadFromBookmarkFile(const QString& bookmarkFile, const Variant& folderName, ComPtr<_cBmkFolder>& out) = 0;

protected:
    ~_cNetscapeBookmark() = default;
};

struct _cIEBookMark : IDispatch {
    static constexpr Guid iid = Guid::parse("AEADA793-127C-46AE-8EA4-BC46947E7B2E");
    using Base = IDispatch;
    virtual void SetBmkFolder(_cBmkFolder* value) = 0;
    virtual ComPtr<_cBmkFolder> BmkFolder() = 0;
    virtual void SetBookmarks(ICollection* value) = 0;
    virtual ComPtr<ICollection> Bookmarks() = 0;
    virtual HRESULT Save() = 0;
    virtual HRESULT Refresh() = 0;
    // Nothing when no favourites folder is configured.
    virtual HRESULT IEBmk(ComPtr<_cBmkFolder>& out) = 0;
    virtual HRESULT IEBmk_Folder(const QString& path, ComPtr<_cBmkFolder>& out) = 0;

protected:
    ~_cIEBookMark() = default;
};

// ---------------------------------------------------------------------------------------------
// Player tree and store

struct _cPlayBmkItem : IDispatch {
    static constexpr Guid iid = Guid::parse("34758FC2-70B1-46CD-ADE1-D14852B65D7F");
    using Base = IDispatch;
    virtual QString Description() = 0;
    virtual void SetDescription(const QString& value) = 0;
    virtual QString Link() = 0;
    virtual void SetLink(const QString& value) = 0;
    virtual QString zmf_Name() = 0;
    virtual void Setzmf_Name(const QString& value) = 0;
    virtual std::int32_t zmf_Position() = 0;
    virtual void Setzmf_Position(std::int32_t value) = 0;
    virtual QString zmf_ObjName() = 0;
    virtual void Setzmf_ObjName(const QString& value) = 0;

protected:
    ~_cPlayBmkItem() = default;
};

struct _cPlayBmkFolder : IDispatch {
    static constexpr Guid iid = Guid::parse("13EDEBC4-0628-4067-82E3-43C60B2E9927");
    using Base = IDispatch;
    virtual QString Name() = 0;
    virtual void SetName(const QString& value) = 0;
    virtual ComPtr<ICollection> SubFolders() = 0;
    virtual void SetSubFolders(ICollection* value) = 0;
    virtual ComPtr<ICollection> bmkItems() = 0;
    virtual void SetBmkItems(ICollection* value) = 0;
    virtual ComPtr<_cPlayBmkFolder> Parent() = 0;
    virtual HRESULT SetParent(_cPlayBmkFolder* value) = 0;
    virtual bool Expanded() = 0;
    virtual void SetExpanded(bool value) = 0;
    virtual HRESULT DupFolder(ComPtr<_cPlayBmkFolder>& out) = 0;
    virtual HRESULT AllItems(ComPtr<ICollection>& out) = 0;

protected:
    ~_cPlayBmkFolder() = default;
};

// Event interface __cPlayBookmark: GoToBookmark(mark As cPlayBmkItem) with dispatch identifier 1.
constexpr Guid kPlayBookmarkEvents = Guid::parse("29AF0577-C393-4AA5-A2EA-887F64018C43");
constexpr DispId DISPID_GoToBookmark = 1;

// Also answers IConnectionPoints for kPlayBookmarkEvents.
struct _cPlayBookmark : IDispatch {
    static constexpr Guid iid = Guid::parse("CC42C5EF-4331-47FB-A062-86075D0A962E");
    using Base = IDispatch;
    virtual QString CurrentFolderKey() = 0;
    virtual void SetCurrentFolderKey(const QString& value) = 0;
    virtual ComPtr<_cPlayBmkFolder> CurrentFolder() = 0;
    virtual void SetCurrentFolder(_cPlayBmkFolder* value) = 0;
    virtual void SetBmkFolder(_cPlayBmkFolder* value) = 0;
    virtual ComPtr<_cPlayBmkFolder> BmkFolder() = 0;
    virtual void SetBookmarks(ICollection* value) = 0;
    virtual ComPtr<ICollection> Bookmarks() = 0;
    // Writes BmkFolder to the file (a temporary file renamed over it); a failure leaves the
    // previous file as it was.
    virtual HRESULT Save(const QString& bookmarkFile) = 0;
    virtual HRESULT Refresh() = 0;
    virtual HRESULT NetscapeBookmarks(ComPtr<ICollection>& out) = 0;
    virtual HRESULT NSBmk(ComPtr<_cPlayBmkFolder>& out) = 0;
    virtual HRESULT ReadFromBookmarkFile(const QString& bookmarkFile, const Variant& folderName, ComPtr<_cPlayBmkFolder>& out) = 0;
    // The folder at an index path such as "/2/1/", or nothing.
    virtual ComPtr<_cPlayBmkFolder> GetAFolder(const QString& folderIndexStr) = 0;
    virtual void RaiseGoToBookmark(_cPlayBmkItem* itm) = 0;

protected:
    ~_cPlayBookmark() = default;
};

}  // namespace zm
