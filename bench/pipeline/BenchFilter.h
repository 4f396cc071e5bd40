#pragma once
// The effects filter as the benchmarks use it: created through the class registry (the build's
// registry folder next to the program), loaded with a packed block.

#include "interfaces/ZmFilter.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/media/MediaInterfaces.h"

#include <benchmark/benchmark.h>
#include <gst/gst.h>

#include <vector>

struct BenchFilter {
    // Skips the benchmark with an error when the filter library is not registered.
    BenchFilter(benchmark::State& state, const std::vector<std::int32_t>& block)
    {
        gst_init(nullptr, nullptr);
        zm::ComPtr<zm::IUnknown> filter;
        zm::ClassRegistry::createObject(QString::fromLatin1(zm::ProgID_ZmEffectsFilter), zm::IUnknown::iid, filter.put());
        control = filter.query<zm::IZmFilter>();
        source = filter.query<zm::IElementFilter>();
        if (!control || !source) {
            state.SkipWithError("libZmFilter is not registered");
            return;
        }
        control->SetData(reinterpret_cast<const std::uint8_t*>(block.data()), block.size() * 4);
    }
    explicit operator bool() const { return bool(source); }
    GstElement* element() const { return source->element(); }

    zm::ComPtr<zm::IZmFilter> control;
    zm::ComPtr<zm::IElementFilter> source;
};
