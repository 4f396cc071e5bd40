// The classes of the tracking library.

#include "platform/automation/ClassRegistry.h"
#include "track/HistmTrack.h"
#include "track/clsLPRECT.h"

namespace zm::tracer {
namespace {

const ClassEntry kClasses[] = {
    {CLSID_HistmTrack, ProgId_HistmTrack, &createInstance<HistmTrack>},
    {CLSID_clsLPRECT, ProgId_clsLPRECT, &createInstance<clsLPRECT>},
};

}  // namespace
}  // namespace zm::tracer

ZM_EXPORT_CLASSES(zm::tracer::kClasses)
