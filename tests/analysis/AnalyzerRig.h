/*
 * Drives a SignalAnalyzer in process, without a host, by feeding generated signals through a
 * StereoFifo and calling process once per tick. A Signal maps a frame number to a left and right
 * sample; push asks it for consecutive frames, tick pushes and then analyses, and run and runIdle
 * repeat that at 60 ticks per second. The frame position lives in the Rig and carries on between
 * calls, so a signal passes through several of them without a jump. Returned snapshots belong to
 * the analyser and are overwritten by its next tick.
 */
#pragma once

#include "tests/support/SignalAnalyzerProbe.h"

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <functional>
#include <tuple>
#include <memory>
#include <utility>
#include <vector>

namespace orvex::test
{
inline constexpr float tickDt = 1.0f / 60.0f;

inline AnalysisRequest allStages (float historySeconds = 4.0f)
{
    return { true, true, true, true, true, historySeconds };
}

// The fourth field stays true whatever the arguments are, and waveform goes into the fifth, so the
// parameters do not line up with the fields one to one.
inline AnalysisRequest only (bool spectrum, bool stereo, bool levels, bool waveform)
{
    return { spectrum, stereo, levels, true, waveform, 4.0f };
}

// Frame i of a test signal, left and right.
using Signal = std::function<std::pair<float, float> (std::int64_t)>;

inline Signal sine (double hz, double rate, float leftGain = 1.0f, float rightGain = 1.0f)
{
    return [=] (std::int64_t i)
    {
        // The phase comes from the absolute frame number in double precision, so it gathers no
        // error over long runs and does not depend on the block size.
        const auto v =
            static_cast<float> (std::sin (2.0 * 3.14159265358979323846 * hz * static_cast<double> (i) / rate));
        return std::make_pair (v * leftGain, v * rightGain);
    };
}

inline Signal constant (float left, float right)
{
    return [=] (std::int64_t) { return std::make_pair (left, right); };
}

// One analyser with its FIFO, fed the way the processor feeds it: blocks of at most 512.
struct Rig
{
    std::unique_ptr<SignalAnalyzer> analyzer = std::make_unique<SignalAnalyzer>();
    // Two channels of 32768 floats take 256 KB, too much to place on the stack with confidence.
    std::unique_ptr<StereoFifo> fifo = std::make_unique<StereoFifo>();
    std::int64_t position = 0;
    double rate;

    explicit Rig (double sampleRate = 48000.0)
        : rate (sampleRate)
    {
        analyzer->reset (sampleRate);
    }

    SignalAnalyzerProbe probe() { return { *analyzer }; }

    // The count stored by the FIFO is ignored while position moves on regardless. Keep a single
    // call within the 32768 frames the FIFO holds, or the signal gets a gap.
    void push (const Signal& signal, int frames)
    {
        std::vector<float> left (512), right (512);

        for (int done = 0; done < frames;)
        {
            const int count = std::min (512, frames - done);

            for (int j = 0; j < count; ++j)
                std::tie (left[static_cast<std::size_t> (j)], right[static_cast<std::size_t> (j)]) =
                    signal (position++);

            fifo->push (left.data(), right.data(), static_cast<std::uint32_t> (count));
            done += count;
        }
    }

    const AnalysisSnapshot& tick (const Signal& signal, int frames, const AnalysisRequest& request, float dt = tickDt,
                                  std::int32_t smoothing = 1)
    {
        if (frames > 0)
            push (signal, frames);

        return analyzer->process (*fifo, smoothing, dt, request);
    }

    const AnalysisSnapshot& idle (const AnalysisRequest& request, float dt = tickDt, std::int32_t smoothing = 1)
    {
        return analyzer->process (*fifo, smoothing, dt, request);
    }

    // `seconds` of ticks at 60 Hz, each bringing its share of frames.
    const AnalysisSnapshot& run (const Signal& signal, double seconds, const AnalysisRequest& request,
                                 std::int32_t smoothing = 1)
    {
        const auto ticks = static_cast<int> (std::lround (seconds * 60.0));
        const AnalysisSnapshot* last = &probe().snapshot();

        for (int t = 0; t < ticks; ++t)
        {
            // Spreads rates that 60 does not divide: 11025 Hz gives 183, 184, 184, 184 frames, 735
            // in four ticks. The schedule starts again at t = 0 with each call.
            const auto due = static_cast<int> (std::floor ((t + 1) * rate / 60.0) - std::floor (t * rate / 60.0));
            last = &tick (signal, due, request, tickDt, smoothing);
        }

        return *last;
    }

    const AnalysisSnapshot& runIdle (double seconds, const AnalysisRequest& request)
    {
        const auto ticks = static_cast<int> (std::lround (seconds * 60.0));
        const AnalysisSnapshot* last = &probe().snapshot();

        for (int t = 0; t < ticks; ++t)
            last = &idle (request);

        return *last;
    }
};

// The same values in both arrays (all finite here, so value equality is what matters).
template <std::size_t size>
bool sameValues (const float (&a)[size], const float* b)
{
    // The size comes from `a` alone; `b` must point to at least as many values.
    return std::equal (a, a + size, b);
}

inline int framesPerTick (double rate)
{
    // Rounds down: 48000 gives 800, but 11025 gives 183 on every tick, where run would average
    // 183.75.
    return static_cast<int> (rate / 60.0);
}
} // namespace orvex::test
