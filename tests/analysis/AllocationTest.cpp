// The analyser runs once per UI tick and must not allocate after construction: this program
// replaces the global allocation functions to count every allocation while a test watches.

#include "tests/analysis/AnalyzerRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace
{
std::atomic<bool> watching { false };
std::atomic<int> allocations { 0 };

void* allocate (std::size_t size)
{
    if (watching.load (std::memory_order_relaxed))
        allocations.fetch_add (1, std::memory_order_relaxed);

    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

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

    watching = true;

    for (int t = 0; t < 600; ++t)
    {
        if (t % 7 != 6)
            rig.fifo->push (left.data(), right.data(), 800);

        rig.analyzer->process (*rig.fifo, t % 3, 1.0f / 60.0f, requests[(t / 60) % 5]);

        if (t == 300)
            rig.analyzer->reset (96000.0);

        if (t == 400)
            rig.analyzer->reset (std::numeric_limits<double>::quiet_NaN());
    }

    watching = false;
    EXPECT_EQ (allocations.load(), 0);
}
} // namespace
