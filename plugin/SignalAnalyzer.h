#pragma once

#include "plugin/AnalysisTypes.h"
#include "plugin/StereoFifo.h"

#include <juce_dsp/juce_dsp.h>

#include <cstdint>

namespace orvex
{
// The analysis engine of one instance: drains the FIFO once per UI tick into four independent
// stages (spectrum, stereo, levels, waveform) and fills one AnalysisSnapshot. Message thread
// only. Large (about 600 KB): keep it inside a heap object. Nothing is allocated
// after construction.
class SignalAnalyzer
{
public:
    static constexpr int fftOrder = 13;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr int numBins = fftSize / 2; // highest bin index of the one-sided spectrum
    static constexpr int numBands = AnalysisSnapshot::numBands;
    static constexpr int historyRows = 8;
    static constexpr int pointCapacity = AnalysisSnapshot::maxStereoPoints;
    static constexpr int columnCapacity = 16384;

    SignalAnalyzer();

    // Clears every stage for this rate. A rate that is not finite and positive cannot be
    // analysed at: the stages are cleared and the rate in use stays.
    void reset (double rate) noexcept;

    // One tick: dt in seconds, already limited to 0.001..0.2 by the caller; smoothing 0..2.
    // The reference stays valid until the next call.
    const AnalysisSnapshot& process (StereoFifo& fifo, std::int32_t smoothing, float dt,
                                     const AnalysisRequest& request) noexcept;

    // The last snapshot made, without analysing anything (its sampleRate is the rate in use).
    const AnalysisSnapshot& getSnapshot() const noexcept { return snapshot; }

private:
    friend struct SignalAnalyzerProbe;

    void pushSample (float left, float right) noexcept;
    void pushSamples (const float* left, const float* right, std::int32_t count) noexcept;
    void feedSpectrum (const float* left, const float* right, std::int32_t count) noexcept;
    void feedStereo (const float* left, const float* right, std::int32_t count) noexcept;
    void feedLevels (const float* left, const float* right, std::int32_t count) noexcept;
    void feedWaveform (const float* left, const float* right, std::int32_t count) noexcept;

    bool computeSpectrum (AnalysisSnapshot& out, double rate, std::int32_t smoothing, float elapsed) noexcept;
    void transformToMagnitudes (float* work, std::int32_t bins) const noexcept;
    static void binMagnitudes (float* data, std::int32_t bins) noexcept;
    void gatherBands (float* raw) const noexcept;
    void applyBallistics (AnalysisSnapshot& out, const float* raw, std::int32_t smoothing, float elapsed) noexcept;
    void prepareBands (double rate) noexcept;

    void buildWaveform (AnalysisSnapshot& out, double rate, float seconds) noexcept;
    template <int group>
    void gatherWhole (AnalysisSnapshot& out, double* sums, std::int64_t first, std::int32_t from,
                      std::int32_t to) const noexcept;
    void updateStereo (AnalysisSnapshot& out, std::int32_t n, float dt, bool stale) noexcept;
    void updateLevels (AnalysisSnapshot& out, std::int32_t n, double rate, float dt, bool stale) noexcept;

    void clearStereo() noexcept;
    void clearLevels() noexcept;
    void clearWaveform() noexcept;
    static std::int32_t columnSizeFor (double rate) noexcept;

    // Which bins feed one band; depends only on the band and the rate, so it is worked out
    // once per rate instead of three powers per band and frame.
    struct BandBins
    {
        std::int32_t first = 1;
        std::int32_t last = 1;
        std::int32_t bin = 1;     // lower bin of the interpolation
        float frac = 0.0f;        // weight of the upper bin; may lie outside 0..1 near the limits
        bool interpolate = false; // narrower than 1.2 bins
    };

    // Spectrum stage
    juce::dsp::FFT fft { fftOrder };
    float ringLeft[fftSize] {};
    float ringRight[fftSize] {};
    float window[fftSize] {};
    alignas (64) float workLeft[2 * fftSize] {};
    alignas (64) float workRight[2 * fftSize] {};
    float smoothed[numBands] {};
    float history[historyRows][numBands] {};
    float windowSum = 0.0f;
    std::int32_t ringWrite = 0;
    std::int32_t ringFill = 0;
    std::int32_t historySlot = 0;
    BandBins bandBins[numBands] {};
    double bandRate = 0.0;     // the rate bandBins were worked out for
    std::int32_t binsUsed = 1; // magnitudes needed: bins 0..binsUsed-1

    // Stereo stage
    double sumLL = 0.0;
    double sumRR = 0.0;
    double sumLR = 0.0;
    float pointsLeft[pointCapacity] {};
    float pointsRight[pointCapacity] {};
    std::int32_t pointsWrite = 0;
    std::int32_t pointsCount = 0;
    std::int32_t pairCounter = 0; // parity only (0 or 1): a running count would overflow

    // Level stage
    double meanSquare[2] {};
    double sumSquares[2] {};
    float peak[2] {};
    float overloadHold = 0.0f;

    // Waveform stage
    float columnMin[columnCapacity] {};
    float columnMax[columnCapacity] {};
    double columnMeanSquare[columnCapacity] {};
    std::int32_t columnWrite = 0;
    std::int32_t columnFill = 0;
    std::int32_t pendingCount = 0;
    std::int32_t samplesPerColumn = 44;
    float pendingMin = 0.0f;
    float pendingMax = 0.0f;
    double pendingSum = 0.0;
    std::int64_t completedColumns = 0;

    // Driver state
    AnalysisSnapshot snapshot;
    double sampleRate = 44100.0;
    float spectrumClock = 0.0f;
    float sinceSpectrum = 0.0f;
    float idleTime = 0.0f;
    float holdTime = 0.12f;
    bool spectrumDirty = false;
    bool waveformDirty = false;
    AnalysisRequest lastRequest { true, true, true, true, false, 4.0f };

    JUCE_DECLARE_NON_COPYABLE (SignalAnalyzer)
};
} // namespace orvex
