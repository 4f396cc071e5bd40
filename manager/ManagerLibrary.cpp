// The class of libZelmarinMan: the playback manager.

#include "interfaces/ZelmarinMan.h"
#include "manager/ZelmarinMan.h"
#include "platform/automation/ClassRegistry.h"

namespace {

using namespace zm;

ComPtr<IUnknown> createManager()
{
    auto manager = make<manager::ZelmarinMan>();
    if (!manager->constructed()) return {};  // no content document or window: creation fails
    return manager.query<IUnknown>();
}

const ClassEntry kClasses[] = {
    {manager::CLSID_ZelmarinMan, manager::ProgID_ZelmarinMan, &createManager},
};

}  // namespace

ZM_EXPORT_CLASSES(kClasses)
