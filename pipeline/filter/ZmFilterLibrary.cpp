// The classes of libZmFilter: the effects filter and its property page.

#include "interfaces/ZmFilter.h"
#include "pipeline/filter/EffectsFilter.h"
#include "pipeline/filter/EffectsPropertyPage.h"
#include "platform/automation/ClassRegistry.h"

namespace {

using namespace zm;

ComPtr<IUnknown> createFilter()
{
    auto filter = make<pipeline::EffectsFilter>();
    if (!filter->element()) return {};  // GStreamer could not start
    return filter.query<IUnknown>();
}

const ClassEntry kClasses[] = {
    {CLSID_ZmEffectsFilter, ProgID_ZmEffectsFilter, &createFilter},
    {CLSID_ZmEffectsPropertyPage, ProgID_ZmEffectsPropertyPage, &createInstance<pipeline::EffectsPropertyPage>},
};

}  // namespace

ZM_EXPORT_CLASSES(kClasses)
