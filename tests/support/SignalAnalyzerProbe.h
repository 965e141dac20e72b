#pragma once

#include "plugin/SignalAnalyzer.h"

#include <cstdint>

namespace orvex
{
// Reaches into the analyser's state so tests and benchmarks can check and time what the snapshot
// alone cannot show. The analyser names it its friend; this is its one definition.
struct SignalAnalyzerProbe
{
    SignalAnalyzer& a;

    float holdTime() const { return a.holdTime; }
    float idleTime() const { return a.idleTime; }
    float spectrumClock() const { return a.spectrumClock; }
    std::int32_t historySlot() const { return a.historySlot; }
    std::int32_t ringFill() const { return a.ringFill; }
    std::int32_t ringWrite() const { return a.ringWrite; }
    float ringLeft (int slot) const { return a.ringLeft[slot]; }
    float ringRight (int slot) const { return a.ringRight[slot]; }
    float smoothed (int band) const { return a.smoothed[band]; }
    std::int32_t samplesPerColumn() const { return a.samplesPerColumn; }
    std::int64_t completedColumns() const { return a.completedColumns; }
    std::int32_t pointsCount() const { return a.pointsCount; }
    std::int32_t pairCounter() const { return a.pairCounter; }
    double sumLL() const { return a.sumLL; }
    double meanSquare (int c) const { return a.meanSquare[c]; }
    double sampleRate() const { return a.sampleRate; }
    bool bandInterpolates (int band) const { return a.bandBins[band].interpolate; }

    // The waveform stage's stored state.
    float columnMin (std::int64_t c) const { return a.columnMin[c & 16383]; }
    float columnMax (std::int64_t c) const { return a.columnMax[c & 16383]; }
    double columnMeanSquare (std::int64_t c) const { return a.columnMeanSquare[c & 16383]; }
    std::int32_t columnFill() const { return a.columnFill; }
    std::int32_t pendingCount() const { return a.pendingCount; }
    float pendingMin() const { return a.pendingMin; }
    float pendingMax() const { return a.pendingMax; }
    double pendingSum() const { return a.pendingSum; }

    bool computeSpectrum (float elapsed, std::int32_t smoothing = 1)
    {
        return a.computeSpectrum (a.snapshot, a.sampleRate, smoothing, elapsed);
    }

    // The frame's transform of one channel: `work` (16384 floats) holds the windowed samples on
    // entry and the magnitudes of the first `bins` bins on return.
    void transformToMagnitudes (float* work, std::int32_t bins) const { a.transformToMagnitudes (work, bins); }

    void applyBallistics (const float* raw, std::int32_t smoothing, float elapsed)
    {
        a.applyBallistics (a.snapshot, raw, smoothing, elapsed);
    }

    void pushSample (float left, float right, const AnalysisRequest& request)
    {
        a.lastRequest = request;
        a.pushSample (left, right);
    }

    const AnalysisSnapshot& snapshot() const { return a.snapshot; }
};
} // namespace orvex
