#pragma once

// Generated test signals turned into real analysis snapshots: the analyser fed the way the
// processor feeds it, in 60 Hz ticks. Used by the gallery's graph sheets and the graph benchmarks.
#include "plugin/SignalAnalyzer.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace orvex::signals
{
enum class Kind
{
    stereoMix,
    outOfPhase,
    mono,
    oneChannel,
    clippingSquare,
    silence,
    noise
};

inline const char* nameOf (Kind kind)
{
    switch (kind)
    {
        case Kind::stereoMix:
            return "stereo mix";
        case Kind::outOfPhase:
            return "out of phase";
        case Kind::mono:
            return "mono";
        case Kind::oneChannel:
            return "left only";
        case Kind::clippingSquare:
            return "clipping square";
        case Kind::silence:
            return "silence";
        case Kind::noise:
            break;
    }
    return "full-scale noise";
}

// Frame i of the signal at `rate`: left and right.
class Generator
{
public:
    Generator (Kind k, double sampleRate)
        : kind (k),
          rate (sampleRate)
    {}

    std::pair<float, float> frame (std::int64_t i)
    {
        const auto t = static_cast<double> (i) / rate;
        const auto sine = [t] (double hz, double phase = 0.0)
        { return static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * hz * t + phase)); };
        const auto noise = [this] { return random.nextFloat() * 2.0f - 1.0f; };
        // A slow swell, so that the history shows a shape and not a flat band.
        const auto swell =
            static_cast<float> (0.55 + 0.45 * std::sin (2.0 * juce::MathConstants<double>::pi * 0.6 * t));

        switch (kind)
        {
            case Kind::stereoMix:
            {
                // A common part and a part of each channel's own, the right one quieter.
                const auto common = 0.3f * sine (220.0);
                const auto left = common + 0.32f * sine (331.0) + 0.1f * noise();
                const auto right = common + 0.18f * sine (497.0, 0.7) + 0.08f * noise();
                return { swell * left, swell * right };
            }
            case Kind::outOfPhase:
            {
                const auto v = 0.7f * swell * sine (110.0);
                return { v, -v };
            }
            case Kind::mono:
            {
                const auto v = 0.65f * swell * sine (180.0);
                return { v, v };
            }
            case Kind::oneChannel:
                return { 0.7f * swell * sine (150.0), 0.0f };
            case Kind::clippingSquare:
            {
                const auto v = sine (95.0) >= 0.0f ? 1.25f : -1.25f;
                return { v, v };
            }
            case Kind::silence:
                return { 0.0f, 0.0f };
            case Kind::noise:
                break;
        }
        return { noise(), noise() };
    }

private:
    Kind kind;
    double rate;
    juce::Random random { 0x5eed };
};

// One analyser with its FIFO, fed in ticks of 1/60 s.
class SnapshotMaker
{
public:
    explicit SnapshotMaker (Kind kind, double sampleRate = 48000.0, float historySeconds = 4.0f)
        : generator (kind, sampleRate),
          rate (sampleRate)
    {
        request.historySeconds = historySeconds;
        analyzer->reset (sampleRate);
    }

    const AnalysisSnapshot& tick()
    {
        const auto due = static_cast<int> (std::floor (static_cast<double> (ticks + 1) * rate / 60.0)
                                           - std::floor (static_cast<double> (ticks) * rate / 60.0));
        ++ticks;
        float left[512], right[512];

        for (int done = 0; done < due;)
        {
            const int count = juce::jmin (512, due - done);
            for (int j = 0; j < count; ++j)
                std::tie (left[j], right[j]) = generator.frame (position++);
            fifo->push (left, right, static_cast<std::uint32_t> (count));
            done += count;
        }

        return analyzer->process (*fifo, 1, 1.0f / 60.0f, request);
    }

    // `seconds` of ticks; the last snapshot.
    const AnalysisSnapshot& run (double seconds)
    {
        const auto count = juce::jmax (1, static_cast<int> (std::lround (seconds * 60.0)));
        for (int t = 1; t < count; ++t)
            tick();
        return tick();
    }

private:
    Generator generator;
    double rate;
    std::unique_ptr<SignalAnalyzer> analyzer = std::make_unique<SignalAnalyzer>();
    std::unique_ptr<StereoFifo> fifo = std::make_unique<StereoFifo>();
    AnalysisRequest request { true, true, true, true, true, 4.0f };
    std::int64_t position = 0;
    std::int64_t ticks = 0;
};

// The snapshot after `seconds` of the signal (the history filled; 5.4 s ends on a swell's crest).
inline std::unique_ptr<AnalysisSnapshot> snapshotOf (Kind kind, double seconds = 5.4, float historySeconds = 4.0f)
{
    SnapshotMaker maker (kind, 48000.0, historySeconds);
    return std::make_unique<AnalysisSnapshot> (maker.run (seconds));
}
} // namespace orvex::signals
