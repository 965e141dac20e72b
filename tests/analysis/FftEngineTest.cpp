// Proves that the framework's transform runs on the statically linked FFTW engine and not on
// its much slower fallback: this program is linked with the FFTW real-to-complex entry point
// wrapped, so every call through it is counted.

#include "tests/analysis/AnalyzerRig.h"

#include <gtest/gtest.h>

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
