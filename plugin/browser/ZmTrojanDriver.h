#pragma once
// The plug-in's client of one converter: created through the class registry by ProgID and
// reached only through IDispatch, by the converter's dispatch identifiers.

#include "plugin/browser/ConverterSetup.h"
#include "platform/automation/Dispatch.h"

#include <memory>

namespace zm::npplugin {

class ZmTrojanDriver {
public:
    // Null when the converter is not registered or cannot be created.
    static std::unique_ptr<ZmTrojanDriver> create();

    void put(const ConverterPut& put);
    // The FileName put, in two stages where the converter takes them (IOpenAhead): the control
    // ends the open itself once its video has prerolled, so the browser can start the page's
    // other instances meanwhile.
    void startOpen(const ConverterPut& fileName);
    void mediaClear();
    // The converter's content origin (IContentOrigin, beside its dispatch interface).
    void markFromNetwork();
    bool fromNetwork() const;

private:
    explicit ZmTrojanDriver(ComPtr<IDispatch> dispatch) : dispatch_(std::move(dispatch)) {}
    ComPtr<IDispatch> dispatch_;
};

}  // namespace zm::npplugin
