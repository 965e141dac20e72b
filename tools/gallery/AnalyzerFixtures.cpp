/*
 * Generates repeatable test signals and runs them through SignalAnalyzer without an audio device.
 * Everything that needs snapshots goes through analyse, which cuts a signal into tick-sized
 * blocks, pushes each into a StereoFifo, lets the analyser process it and hands the result to a
 * callback. The snapshot helpers are callbacks on top of that loop, and keep either the last
 * result or a run of them. The analyser and fifo are made anew for every run, so no state passes
 * from one signal to the next.
 */
#include "tools/gallery/AnalyzerFixtures.h"

#include "plugin/SignalAnalyzer.h"
#include "plugin/StereoFifo.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace orvex::fixtures
{
namespace
{
constexpr double twoPi = 6.283185307179586;

// White noise through a three-pole filter: about -3 dB per octave over the audio band.
class PinkNoise
{
public:
    explicit PinkNoise (std::uint32_t seed)
        : random (seed)
    {}

    // Each call moves the filter states on by one sample, so every channel needs its own instance,
    // called once per frame.
    float next()
    {
        const auto white = static_cast<double> (normal (random));
        b0 = 0.99765 * b0 + white * 0.0990460;
        b1 = 0.96300 * b1 + white * 0.2965164;
        b2 = 0.57000 * b2 + white * 1.0526913;
        return static_cast<float> ((b0 + b1 + b2 + white * 0.1848) * 0.25);
    }

private:
    std::mt19937 random;
    std::normal_distribution<float> normal { 0.0f, 1.0f };
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
};
} // namespace

StereoSignal makeSineAndPinkNoise (double seconds, double sampleRate, double hz, float sineGain, float noiseGain,
                                   std::uint32_t seed)
{
    StereoSignal signal;
    signal.sampleRate = sampleRate;
    const auto frames = static_cast<std::size_t> (seconds * sampleRate);
    signal.left.resize (frames);
    signal.right.resize (frames);

    // Neighbouring seeds give the channels different noise, while the same seed repeats the same
    // signal on the next run.
    PinkNoise noiseLeft (seed), noiseRight (seed + 1);

    for (std::size_t i = 0; i < frames; ++i)
    {
        const auto phase = twoPi * hz * static_cast<double> (i) / sampleRate;
        const auto sine = sineGain * static_cast<float> (std::sin (phase));
        signal.left[i] = sine + noiseGain * noiseLeft.next();
        // The right sine is 10 % quieter and 0.4 rad ahead of the left, so the stereo stages get
        // something other than mono.
        signal.right[i] = sineGain * 0.9f * static_cast<float> (std::sin (phase + 0.4)) + noiseGain * noiseRight.next();
    }

    return signal;
}

StereoSignal makeSweep (double seconds, double sampleRate, double fromHz, double toHz, float gain)
{
    StereoSignal signal;
    signal.sampleRate = sampleRate;
    const auto frames = static_cast<std::size_t> (seconds * sampleRate);
    signal.left.resize (frames);
    signal.right.resize (frames);

    // The phase of an exponential sweep: its frequency is fromHz * (toHz / fromHz)^(t / seconds).
    const auto k = std::log (toHz / fromHz);

    for (std::size_t i = 0; i < frames; ++i)
    {
        const auto t = static_cast<double> (i) / sampleRate;
        // The integral of the sweep's frequency; at t = 0 the bracket is 0, so the sine starts
        // from zero. It divides by k, so the two frequencies have to differ and both be positive.
        const auto phase = twoPi * fromHz * seconds / k * (std::exp (k * t / seconds) - 1.0);
        signal.left[i] = signal.right[i] = gain * static_cast<float> (std::sin (phase));
    }

    return signal;
}

StereoSignal firstSeconds (const StereoSignal& signal, double seconds)
{
    auto part = signal;
    // Negative lengths count as 0 and lengths past the end give the whole signal.
    const auto frames =
        std::min (part.left.size(), static_cast<std::size_t> (std::max (seconds, 0.0) * part.sampleRate));
    part.left.resize (frames);
    part.right.resize (frames);
    return part;
}

AnalysisRequest everyStage()
{
    return { true, true, true, true, true, 4.0f };
}

void analyse (const StereoSignal& signal, const std::function<void (const AnalysisSnapshot&, int)>& onTick,
              const AnalysisRequest& request, int smoothing, double tickHz)
{
    // Both are large: keep them off the stack.
    auto analyzer = std::make_unique<SignalAnalyzer>();
    auto fifo = std::make_unique<StereoFifo>();
    analyzer->reset (signal.sampleRate);

    // 48000 / 60 gives 800 frames. The result has to be at least 1, or the loop below would not
    // advance.
    const auto framesPerTick = static_cast<std::size_t> (std::round (signal.sampleRate / tickHz));
    const auto dt = static_cast<float> (1.0 / tickHz);
    int tick = 0;

    for (std::size_t position = 0; position < signal.left.size(); position += framesPerTick)
    {
        // The last block may be shorter than a tick; it is still processed with the full dt.
        const auto count = std::min (framesPerTick, signal.left.size() - position);
        fifo->push (signal.left.data() + position, signal.right.data() + position, static_cast<std::uint32_t> (count));
        onTick (analyzer->process (*fifo, smoothing, dt, request), tick++);
    }
}

std::unique_ptr<AnalysisSnapshot> finalSnapshot (const StereoSignal& signal, int smoothing)
{
    auto result = std::make_unique<AnalysisSnapshot>();
    // Every tick overwrites the result, so the last one remains. An empty signal has no ticks and
    // leaves the default snapshot.
    analyse (
        signal, [&result] (const AnalysisSnapshot& snapshot, int) { *result = snapshot; }, everyStage(), smoothing);
    return result;
}

std::vector<AnalysisSnapshot> lastSnapshots (const StereoSignal& signal, int count, int smoothing)
{
    const auto framesPerTick = static_cast<std::size_t> (std::round (signal.sampleRate / 60.0));
    // Rounded up, as analyse also runs a tick for a partial last block: 240000 frames at 800 per
    // tick are 300 ticks, 240001 are 301. The 60 Hz here has to match the default tickHz of
    // analyse.
    const auto ticks = static_cast<int> ((signal.left.size() + framesPerTick - 1) / framesPerTick);
    std::vector<AnalysisSnapshot> result;
    result.reserve (static_cast<std::size_t> (std::max (count, 0)));

    analyse (
        signal,
        [&] (const AnalysisSnapshot& snapshot, int tick)
        {
            // With 300 ticks and a count of 10 this keeps ticks 290 to 299; a count above the
            // number of ticks keeps them all.
            if (tick >= ticks - count)
                result.push_back (snapshot);
        },
        everyStage(), smoothing);
    return result;
}
} // namespace orvex::fixtures
