#pragma once
// The effects filter's GStreamer element "zmeffects": an in-place video filter for 24-bit BGR
// that hands every frame to the shared filter state. Registered in-process, never installed.

#include "pipeline/filter/ContentLoader.h"
#include "pipeline/filter/EffectsFilterState.h"

#include <memory>

typedef struct _GstElement GstElement;

namespace zm::pipeline {

class EffectsElement {
public:
    // A new floating element bound to the state; null when GStreamer cannot start.
    static GstElement* create(std::shared_ptr<EffectsFilterState> state);
    // What the pipeline the element has joined says about its video.
    static GraphFacts factsOf(GstElement* element);
};

}  // namespace zm::pipeline
