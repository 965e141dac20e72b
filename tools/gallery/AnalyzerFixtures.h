#pragma once

#include "plugin/AnalysisTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Real analysis snapshots for drawings, tests and benchmarks: generated stereo signals run through
// the analysis engine at the session's 60 Hz tick, exactly as the plug-in would see them.
namespace orvex::fixtures
{
struct StereoSignal
{
    double sampleRate = 48000.0;
    std::vector<float> left, right;
};

// A sine of `hz` at `sineGain` (full scale 1) over pink-ish noise at `noiseGain` RMS, slightly
// different per channel.
StereoSignal makeSineAndPinkNoise (double seconds, double sampleRate = 48000.0, double hz = 1000.0,
                                   float sineGain = 0.5f, float noiseGain = 0.05f, std::uint32_t seed = 1);

// A logarithmic sweep from `fromHz` to `toHz` over `seconds`, at `gain`, in both channels.
StereoSignal makeSweep (double seconds, double sampleRate = 48000.0, double fromHz = 20.0, double toHz = 20000.0,
                        float gain = 0.5f);

// The first `seconds` of the signal.
StereoSignal firstSeconds (const StereoSignal& signal, double seconds);

// Every stage on, not frozen, 4 s of waveform history.
AnalysisRequest everyStage();

// Feeds the signal to a fresh analyser one tick's worth of frames at a time (1 / tickHz seconds)
// and calls `onTick` with every snapshot and its tick number.
void analyse (const StereoSignal& signal, const std::function<void (const AnalysisSnapshot&, int)>& onTick,
              const AnalysisRequest& request = everyStage(), int smoothing = 1, double tickHz = 60.0);

// The snapshot after the whole signal.
std::unique_ptr<AnalysisSnapshot> finalSnapshot (const StereoSignal& signal, int smoothing = 1);

// The snapshots of the last `count` ticks of the signal, oldest first (a live sequence).
std::vector<AnalysisSnapshot> lastSnapshots (const StereoSignal& signal, int count, int smoothing = 1);
} // namespace orvex::fixtures
