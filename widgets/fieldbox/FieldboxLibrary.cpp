// The classes of the Fieldbox library.

#include "platform/automation/ClassRegistry.h"
#include "widgets/fieldbox/ComboText.h"
#include "widgets/fieldbox/MultiPanels.h"

namespace {
// The registry table ties each class id and ProgID to the factory that creates that control;
// ZM_EXPORT_CLASSES publishes it.
const zm::ClassEntry kClasses[] = {
    {zm::FieldboxClsid::ComboText, zm::kComboTextProgId, &zm::createInstance<zm::controls::ComboText>},
    {zm::FieldboxClsid::MultiPanels, zm::kMultiPanelsProgId, &zm::createInstance<zm::controls::MultiPanels>},
};
}  // namespace

ZM_EXPORT_CLASSES(kClasses)
