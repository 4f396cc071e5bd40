// The classes of the Zel3D library.

#include "platform/automation/ClassRegistry.h"
#include "widgets/panel/ZelPanel.h"

namespace {
const zm::ClassEntry kClasses[] = {
    {zm::Zel3DClsid::ZelPanel, zm::kZelPanelProgId, &zm::createInstance<zm::controls::ZelPanel>},
};
}  // namespace

ZM_EXPORT_CLASSES(kClasses)
