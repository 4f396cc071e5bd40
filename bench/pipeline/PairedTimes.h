#pragma once
// Times of the two sides of a paired benchmark, taken alternately in one loop: each side's min
// and median, and how fast the measured side runs against the reference side (reference time
// over measured time: 1 is as fast, 0.5 takes twice as long), from the mins, the medians and
// pair by pair.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

struct PairedTimes {
    std::vector<double> measured, reference;  // seconds

    static double median(std::vector<double> v)
    {
        if (v.empty()) return 0;
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    }
    static double minimum(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

    // Counters named `<side>_min_<unit>` and `<side>_median_<unit>`, and `speed_min`,
    // `speed_median` for measured against reference.
    void report(benchmark::State& state, const std::string& side, const std::string& referenceSide, double unit, const std::string& unitName) const
    {
        state.counters[side + "_min_" + unitName] = minimum(measured) * unit;
        state.counters[side + "_median_" + unitName] = median(measured) * unit;
        state.counters[referenceSide + "_min_" + unitName] = minimum(reference) * unit;
        state.counters[referenceSide + "_median_" + unitName] = median(reference) * unit;
        if (minimum(measured) > 0) state.counters["speed_min"] = minimum(reference) / minimum(measured);
        if (median(measured) > 0) state.counters["speed_median"] = median(reference) / median(measured);
        // The speed within each pair, whose two sides ran next to each other.
        std::vector<double> pairs;
        for (std::size_t i = 0; i < measured.size() && i < reference.size(); ++i)
            if (measured[i] > 0) pairs.push_back(reference[i] / measured[i]);
        state.counters["pair_speed_min"] = minimum(pairs);
        state.counters["pair_speed_median"] = median(pairs);
    }
};
