// Proves that the framework's transform runs on the statically linked FFTW engine and not on
// its much slower fallback: this program is linked with the FFTW real-to-complex entry point
// wrapped, so every call through it is counted.

#include "tests/analysis/AnalyzerRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

extern "C"
{
    void __real_fftwf_execute_dft_r2c (void* plan, void* in, void* out);

    static int fftwRealTransforms = 0;

    void __wrap_fftwf_execute_dft_r2c (void* plan, void* in, void* out)
    {
        ++fftwRealTransforms;
        __real_fftwf_execute_dft_r2c (plan, in, out);
    }
}

namespace
{
using namespace orvex::test;

TEST (FftEngine, FrequencyOnlyTransformRunsOnFftw)
{
    juce::dsp::FFT fft (13);
    std::vector<float> data (16384, 0.0f);
    data[3] = 1.0f; // an impulse: every bin's magnitude is 1

    fftwRealTransforms = 0;
    fft.performFrequencyOnlyForwardTransform (data.data(), true);

    EXPECT_EQ (fftwRealTransforms, 1);

    for (int k = 0; k <= 4096; ++k)
        ASSERT_NEAR (data[static_cast<std::size_t> (k)], 1.0f, 1.0e-5f) << k;
}

// The frame's magnitudes against the framework's frequency-only transform, bin by bin, within a
// millionth of the largest of: the bin itself; a millionth of the frame's peak (120 dB below it,
// single-precision squares lose digits); the magnitude that the frame's scaling turns into the
// -100 dB floor (a frame of denormal samples squares to nothing, and reads the floor either way).
TEST (FftEngine, FrameMagnitudesEqualTheFrameworksFrequencyOnlyTransform)
{
    struct Case
    {
        const char* name;
        std::function<float (int)> sample;
    };

    juce::Random random (5);
    std::vector<float> noise (8192);

    for (auto& v : noise)
        v = random.nextFloat() * 2.0f - 1.0f;

    const auto tone = [] (double cycles, float gain)
    { return [=] (int i) { return gain * static_cast<float> (std::sin (6.283185307179586 * cycles * i / 8192.0)); }; };

    const Case cases[] = {
        { "noise", [&] (int i) { return noise[static_cast<std::size_t> (i)]; } },
        { "tone at a bin", tone (100.0, 1.0f) },
        { "tone between bins", tone (1234.37, 0.5f) },
        { "impulse", [] (int i) { return i == 3 ? 1.0f : 0.0f; } },
        { "constant", [] (int) { return 0.25f; } },
        { "silence", [] (int) { return 0.0f; } },
        { "quiet noise", [&] (int i) { return 1.0e-15f * noise[static_cast<std::size_t> (i)]; } },
        { "loud noise", [&] (int i) { return 1.0e9f * noise[static_cast<std::size_t> (i)]; } },
        { "denormal samples", [&] (int i) { return 1.0e-39f * noise[static_cast<std::size_t> (i)]; } },
        { "quiet tone over loud",
          [&] (int i) { return 0.9f * tone (7.0, 1.0f) (i) + 1.0e-7f * noise[static_cast<std::size_t> (i)]; } },
    };

    Rig rig;
    auto probe = rig.probe();
    juce::dsp::FFT framework (13);

    for (const auto& c : cases)
    {
        std::vector<float> ours (16384, 0.0f), theirs (16384, 0.0f);

        for (int i = 0; i < 8192; ++i)
            ours[static_cast<std::size_t> (i)] = theirs[static_cast<std::size_t> (i)] = c.sample (i);

        fftwRealTransforms = 0;
        probe.transformToMagnitudes (ours.data(), 4097);
        EXPECT_EQ (fftwRealTransforms, 1) << c.name;

        framework.performFrequencyOnlyForwardTransform (theirs.data(), true);
        const float peak = *std::max_element (theirs.begin(), theirs.begin() + 4097);
        const float floorMagnitude = 1.0e-8f * 4095.5f / 2.0f; // 1e-8 after the scale 2 / window sum

        for (std::size_t k = 0; k <= 4096; ++k)
            ASSERT_LE (std::abs (ours[k] - theirs[k]),
                       1.0e-6f * std::max ({ theirs[k], 1.0e-6f * peak, floorMagnitude }))
                << c.name << " bin " << k << ": " << ours[k] << " against " << theirs[k];
    }
}

TEST (FftEngine, EachSpectrumFrameTakesTwoFftwTransforms)
{
    Rig rig;
    rig.run (sine (1000.0, 48000.0), 0.25, only (true, false, false, false));
    const int frames = rig.probe().historySlot();

    fftwRealTransforms = 0;
    ASSERT_TRUE (rig.probe().computeSpectrum (1.0f / 35.0f));
    EXPECT_EQ (fftwRealTransforms, 2);
    EXPECT_EQ (rig.probe().historySlot(), (frames + 1) % 8);
}
} // namespace
