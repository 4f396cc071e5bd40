#pragma once
// Parent references that do not own their folder. A child holding its parent alive would make
// every tree a reference loop that is never freed; instead each folder has a life record that
// it clears when it dies, and a child's Parent reads through it.

#include "platform/automation/Unknown.h"

#include <memory>

namespace zm::favlist {

struct FolderLife {
    IUnknown* self = nullptr;  // cleared by the folder's destructor
};

// Answered by the folders of this library only.
struct IFolderAnchor : IUnknown {
    static constexpr Guid iid = Guid::parse("638E5AA7-6F6A-4EB0-9745-D65C0B787896");
    using Base = IUnknown;
    virtual std::shared_ptr<FolderLife> life() = 0;

protected:
    ~IFolderAnchor() = default;
};

class ParentLink {
public:
    template <class I>
    ComPtr<I> get() const
    {
        if (!life_ || !life_->self) return {};
        return ComPtr<IUnknown>(life_->self).template query<I>();
    }
    // Fails with a type mismatch for an object that is no folder of this library.
    HRESULT set(IUnknown* parent);

private:
    std::shared_ptr<FolderLife> life_;
};

}  // namespace zm::favlist
