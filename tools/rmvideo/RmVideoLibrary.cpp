// The class of libRmVideo: the streaming-media video renderer, registered under its filter name.

#include "interfaces/RmVideo.h"
#include "platform/automation/ClassRegistry.h"
#include "tools/rmvideo/RmVideoRenderer.h"

namespace {

const zm::ClassEntry kClasses[] = {
    {zm::CLSID_RmVideoRenderer, zm::ProgID_RmVideoRenderer, &zm::rmvideo::RmVideoRenderer::create},
};

}  // namespace

ZM_EXPORT_CLASSES(kClasses)
