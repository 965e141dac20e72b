// The analyser runs once per UI tick and must not allocate after construction.

#include "tests/analysis/AnalyzerRig.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace orvex;
using namespace orvex::test;

TEST (Allocation, TicksAndResetsAllocateNothing)
{
    Rig rig;
    const auto tone = sine (1000.0, 48000.0);
    std::vector<float> left (800), right (800);

    for (std::size_t i = 0; i < left.size(); ++i)
        std::tie (left[i], right[i]) = tone (static_cast<std::int64_t> (i));

    AnalysisRequest requests[] { allStages (8.0f), allStages (1.0f), only (true, false, true, false),
                                 only (false, true, false, true), allStages (4.0f) };
    requests[4].running = false;

    // Built after the rig and the vectors, so that their own allocations do not count.
    const AllocationCounter counter;

    for (int t = 0; t < 600; ++t)
    {
        // One tick in seven brings no samples, so the idle path is covered too.
        if (t % 7 != 6)
            rig.fifo->push (left.data(), right.data(), 800);

        // Smoothing changes on each tick and the request after 60, so each of the five requests
        // gets two turns in 600 ticks.
        rig.analyzer->process (*rig.fifo, t % 3, 1.0f / 60.0f, requests[(t / 60) % 5]);

        if (t == 300)
            rig.analyzer->reset (96000.0);

        // An unusable rate still clears the stages but keeps the rate in use, here 96000.
        if (t == 400)
            rig.analyzer->reset (std::numeric_limits<double>::quiet_NaN());
    }

    EXPECT_EQ (counter.count(), 0);
}
} // namespace
