// The classes of libNetsound: the audio encoding renderer and its property page.

#include "interfaces/Netsound.h"
#include "export/audio/NetsoundFilter.h"
#include "export/audio/NetsoundPropertyPage.h"
#include "platform/automation/ClassRegistry.h"

namespace {

using namespace zm;

ComPtr<IUnknown> createRenderer()
{
    auto filter = make<netsound::NetsoundFilter>();
    if (!filter->element()) return {};  // GStreamer could not start
    return filter.query<IUnknown>();
}

const ClassEntry kClasses[] = {
    {CLSID_NetsoundRenderer, ProgID_NetsoundRenderer, &createRenderer},
    {CLSID_NetsoundPropertyPage, ProgID_NetsoundPropertyPage, &createInstance<netsound::NetsoundPropertyPage>},
};

}  // namespace

ZM_EXPORT_CLASSES(kClasses)
