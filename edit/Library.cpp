// The classes of the ZelEdit library ("Zelmarin Edit Module").

#include "edit/cHotSpot.h"
#include "edit/cZelEdit.h"
#include "platform/automation/ClassRegistry.h"

namespace zm::zeledit {
namespace {

const ClassEntry kClasses[] = {
    {CLSID_cZelEdit, ProgId_cZelEdit, &createInstance<cZelEdit>},
    {CLSID_cHotSpot, ProgId_cHotSpot, &createInstance<cHotSpot>},
};

}  // namespace
}  // namespace zm::zeledit

ZM_EXPORT_CLASSES(zm::zeledit::kClasses)
