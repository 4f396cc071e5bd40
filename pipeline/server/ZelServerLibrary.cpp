// The class of libZelServer: the graph server, under its versioned and version-independent ProgIDs.

#include "interfaces/ZelServer.h"
#include "pipeline/server/ZelFilGraph.h"
#include "platform/automation/ClassRegistry.h"

namespace {

using namespace zm;

ComPtr<IUnknown> createGraph()
{
    auto graph = make<pipeline::ZelFilGraph>();
    if (!graph->hasGraph()) return {};  // no media layer: creation fails
    return graph.query<IUnknown>();
}

const ClassEntry kClasses[] = {
    {CLSID_ZelFilGraph, ProgID_ZelFilGraph, &createGraph},
    {CLSID_ZelFilGraph, ProgID_ZelFilGraphAny, &createGraph},
};

}  // namespace

ZM_EXPORT_CLASSES(kClasses)
