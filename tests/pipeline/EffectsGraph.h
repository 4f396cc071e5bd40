#pragma once
// A filter graph of the media layer with the effects filter in it, playing a generated clip whose
// lower half is one known colour; helpers to show a position and read what was presented.

#include "interfaces/ZmFilter.h"
#include "platform/media/FilterGraph.h"
#include "tests/support/TestNeeds.h"

#include <QImage>
#include <gtest/gtest.h>

namespace zmtest {

// 160 x 120, 25 frames per second, 100 frames (4 s), uncompressed: flat colours stay exact.
QString effectsClip();

// Tests on the effects clip; skipped where this machine cannot make it.
class ClipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clip_ = effectsClip();
        if (clip_.isEmpty()) ZM_MISSING() << "no test clip on this machine";
    }
    QString clip_;
};

// Lets events run until `done` or `timeoutMs`.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000);

struct EffectsGraph {
    // A graph, with the effects filter created through the class registry and added when asked.
    explicit EffectsGraph(bool withFilter = true);
    ~EffectsGraph();

    bool render(const QString& clip);
    // Pauses at `seconds` and returns the frame presented for that seek (null on time-out).
    QImage showAt(double seconds);

    zm::ComPtr<zm::IGraphBuilder> graph;
    zm::ComPtr<zm::IMediaGraph> media;
    zm::ComPtr<zm::IUnknown> filterObject;
    zm::ComPtr<zm::IZmFilter> filter;
};

}  // namespace zmtest
