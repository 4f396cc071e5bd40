// The class of the ZmNetsPI library.

#include "platform/automation/ClassRegistry.h"
#include "plugin/converter/ZmTrojan.h"

namespace {
const zm::ClassEntry kClasses[] = {
    {zm::ZmNetsPIClsid::ZmTrojan, zm::kZmTrojanProgId, &zm::converter::createZmTrojan},
};
}  // namespace

ZM_EXPORT_CLASSES(kClasses)
