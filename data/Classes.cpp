// The creatable classes of zmData.

#include "data/Action.h"
#include "data/KeyFrame.h"
#include "data/ZmFile.h"
#include "data/ZmObject.h"
#include "platform/automation/ClassRegistry.h"

namespace zmdata {
namespace {

// Each creatable class pairs its class id and program id with the `createInstance` factory for its
// C++ type; there are five in all.
const zm::ClassEntry kClasses[] = {
    {kZmFileClsid, kZmFileProgId, &zm::createInstance<ZmFile>},
    {kObjectClsid, kObjectProgId, &zm::createInstance<ZmObject>},
    {kKeyFrameClsid, kKeyFrameProgId, &zm::createInstance<KeyFrame>},
    {kActionClsid, kActionProgId, &zm::createInstance<Action>},
    {kFontClsid, kFontProgId, &zm::createInstance<zm::StdFont>},
};

}  // namespace
}  // namespace zmdata

ZM_EXPORT_CLASSES(zmdata::kClasses)
