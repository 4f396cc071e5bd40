/*
 * Drives one converter object through its dispatch interface alone. create finds it in the class
 * registry by ProgID. put sets one property per call, startOpen splits the FileName put in two
 * where the converter offers IOpenAhead, and mediaClear invokes its clear method. After each call
 * the thread's error information is cleared, and Invoke's results are not checked.
 */
#include "plugin/browser/ZmTrojanDriver.h"

#include "interfaces/ContentOrigin.h"

#include "interfaces/ZmNetsPI.h"
#include "platform/automation/OpenAhead.h"
#include "platform/automation/ClassRegistry.h"

namespace zm::npplugin {

std::unique_ptr<ZmTrojanDriver> ZmTrojanDriver::create()
{
    ComPtr<IDispatch> dispatch = ClassRegistry::create<IDispatch>(QString::fromLatin1(kZmTrojanProgId));
    clearErrorInfo();  // a converter that is not there is not the user's concern
    if (!dispatch) return nullptr;
    return std::unique_ptr<ZmTrojanDriver>(new ZmTrojanDriver(std::move(dispatch)));
}

void ZmTrojanDriver::put(const ConverterPut& put)
{
    Args args{put.value};
    dispatch_->Invoke(put.id, InvokeKind::PropertyPut, args, nullptr);
    clearErrorInfo();  // the viewing control reports its own failures
}

void ZmTrojanDriver::startOpen(const ConverterPut& fileName)
{
    const auto ahead = dispatch_.query<IOpenAhead>();
    // Without IOpenAhead the name goes in as one ordinary property put.
    if (!ahead) return put(fileName);
    // The empty second argument passes no ready callback.
    ahead->StartOpen(fileName.value.asString(), {});
    clearErrorInfo();
}

void ZmTrojanDriver::markFromNetwork() { zm::markFromNetwork(dispatch_.get()); }

bool ZmTrojanDriver::fromNetwork() const { return zm::fromNetwork(dispatch_.get()); }

void ZmTrojanDriver::mediaClear()
{
    Args none;
    dispatch_->Invoke(ZmTrojanDispId::MediaClear, InvokeKind::Method, none, nullptr);
    clearErrorInfo();
}

}  // namespace zm::npplugin
