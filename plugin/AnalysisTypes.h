#pragma once

#include <cstdint>

namespace orvex
{
// What the views need from one analysis tick.
struct AnalysisRequest
{
    bool spectrum = false;       // the spectrum is shown somewhere
    bool stereo = false;         // the stereo view is shown somewhere
    bool levels = false;         // the level meters are shown
    bool running = false;        // not frozen: spectrum and waveform are recomputed only while set
    bool waveform = false;       // the waveform is shown somewhere
    float historySeconds = 4.0f; // waveform history: 1, 2, 4 or 8 seconds
};

// The fixed-size record the analyser fills on every tick and every view copies from. It holds
// no pointers, so a plain copy is a complete, independent snapshot. Levels and spectra in dB.
struct AnalysisSnapshot
{
    static constexpr int numBands = 512;
    static constexpr int stereoCapacity = 4096;
    static constexpr int maxStereoPoints = 2048;
    static constexpr int maxWaveColumns = 2048;
    static constexpr float floorDb = -100.0f;

    float spectrum[numBands];         // band i at 20 * 1000^(i/511) Hz
    float spectrumDelayed[numBands];  // the spectrum of four computations earlier
    float stereoLeft[stereoCapacity]; // the first stereoPoints are valid, oldest first
    float stereoRight[stereoCapacity];
    float waveMin[maxWaveColumns];
    float waveMax[maxWaveColumns];
    float waveRms[maxWaveColumns];
    std::int64_t waveIdentity; // changes with every waveform rebuild
    std::int32_t waveColumns;  // valid waveform columns, 1..2048
    std::int64_t waveStart;    // index of the first column, in output columns
    double waveEnd;            // the present moment, in output columns
    double waveSpan;           // the history length, in output columns
    float waveSeconds;         // history length the columns cover, 1..8
    float peakDb[2];
    float rmsDb[2];
    float correlation; // -1..1
    float stereoWidth; // percent, 0..100
    bool clip;         // an overload within the last second
    double sampleRate;
    std::int32_t stereoPoints; // valid stereo points, 0..2048

    AnalysisSnapshot() noexcept { resetToTemplate(); }

    // The content of a freshly reset snapshot.
    void resetToTemplate() noexcept
    {
        for (int i = 0; i < numBands; ++i)
        {
            spectrum[i] = floorDb;
            spectrumDelayed[i] = floorDb;
        }

        for (int i = 0; i < stereoCapacity; ++i)
        {
            stereoLeft[i] = 0.0f;
            stereoRight[i] = 0.0f;
        }

        for (int i = 0; i < maxWaveColumns; ++i)
        {
            waveMin[i] = 0.0f;
            waveMax[i] = 0.0f;
            waveRms[i] = 0.0f;
        }

        waveIdentity = 0;
        waveColumns = maxWaveColumns;
        waveStart = 0;
        waveEnd = 0.0;
        waveSpan = 0.0;
        waveSeconds = 4.0f;
        peakDb[0] = peakDb[1] = floorDb;
        rmsDb[0] = rmsDb[1] = floorDb;
        correlation = 1.0f;
        stereoWidth = 0.0f;
        clip = false;
        sampleRate = 44100.0;
        stereoPoints = 0;
    }
};
} // namespace orvex
