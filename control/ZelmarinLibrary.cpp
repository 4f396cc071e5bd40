// The classes of the viewing-control library.

#include "control/PropertyPicker.h"
#include "control/ZMControlsPage.h"
#include "control/ZMGeneralPage.h"
#include "control/Zelmarin.h"
#include "platform/automation/ClassRegistry.h"

namespace {
// Maps each class id and prog id to its factory: the viewing control and three property-page
// classes.
const zm::ClassEntry kClasses[] = {
    {zm::ZelmarinClsid::Zelmarin, zm::kZelmarinProgId, &zm::createInstance<zm::control::Zelmarin>},
    {zm::ZelmarinClsid::ZMGeneral, zm::kZMGeneralProgId, &zm::createInstance<zm::control::ZMGeneralPage>},
    {zm::ZelmarinClsid::ZMControls, zm::kZMControlsProgId, &zm::createInstance<zm::control::ZMControlsPage>},
    {zm::ZelmarinClsid::PropertyPicker, zm::kPropertyPickerProgId, &zm::createInstance<zm::control::PropertyPicker>},
};
}  // namespace

// Exports this table as the library's creatable classes.
ZM_EXPORT_CLASSES(kClasses)
