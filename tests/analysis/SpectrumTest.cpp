#include "tests/analysis/AnalyzerRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
using namespace orvex;
using namespace orvex::test;

int bandOf (double hz)
{
    return static_cast<int> (std::lround (511.0 * std::log10 (hz / 20.0) / 3.0));
}

double bandCentre (int band)
{
    return 20.0 * std::pow (1000.0, band / 511.0);
}

float loudestNear (const AnalysisSnapshot& s, int band)
{
    return *std::max_element (s.spectrum + band - 2, s.spectrum + band + 3);
}

TEST (Spectrum, FullScaleSineReadsNearZeroDbAndOneChannelAbout3DbLower)
{
    struct Case { double rate; double hz; };

    for (const auto& c : { Case { 44100.0, 1000.0 }, Case { 48000.0, 1000.0 }, Case { 96000.0, 1000.0 },
                           Case { 44100.0, 100.0 }, Case { 48000.0, 10000.0 } })
    {
        Rig both (c.rate), leftOnly (c.rate);
        const auto& b = both.run (sine (c.hz, c.rate), 1.0, only (true, false, false, false));
        const auto& l = leftOnly.run (sine (c.hz, c.rate, 1.0f, 0.0f), 1.0, only (true, false, false, false));

        const int band = bandOf (c.hz);
        const auto loudest = static_cast<int> (std::max_element (b.spectrum, b.spectrum + 512) - b.spectrum);

        EXPECT_LE (std::abs (loudest - band), 1) << c.rate << " " << c.hz;
        EXPECT_GT (loudestNear (b, band), -1.5f) << c.rate << " " << c.hz;   // the window's scalloping
        EXPECT_LT (loudestNear (b, band), 0.05f);
        EXPECT_NEAR (loudestNear (b, band) - loudestNear (l, band), 3.0103f, 0.01f);

        // Far from the tone the window's sidelobes are deep.
        EXPECT_LT (b.spectrum[bandOf (c.hz * 4.0)], -80.0f);
    }
}

TEST (Spectrum, SilenceSettlesAtTheFloorAndNeverBelow)
{
    Rig rig;
    rig.run (sine (1000.0, 48000.0), 0.5, only (true, false, false, false));
    const auto& s = rig.run (constant (0.0f, 0.0f), 3.0, only (true, false, false, false));

    for (int i = 0; i < 512; ++i)
    {
        ASSERT_GE (s.spectrum[i], -100.0f) << i;
        ASSERT_LT (s.spectrum[i], -99.99f) << i;
        ASSERT_GE (s.spectrumDelayed[i], -100.0f) << i;
    }

    // All-zero bins from the start read exactly the floor.
    Rig quiet;
    const auto& q = quiet.run (constant (0.0f, 0.0f), 0.5, only (true, false, false, false));
    EXPECT_EQ (*std::min_element (q.spectrum, q.spectrum + 512), -100.0f);
    EXPECT_EQ (*std::max_element (q.spectrum, q.spectrum + 512), -100.0f);
}

TEST (Spectrum, NothingIsComputedBeforeTheRingHolds8192Samples)
{
    Rig rig;
    auto probe = rig.probe();
    const auto request = only (true, false, false, false);
    const auto tone = sine (1000.0, 48000.0);

    for (int i = 0; i < 8191; ++i)
        probe.pushSample (tone (i).first, tone (i).second, request);

    const AnalysisSnapshot before = probe.snapshot();
    EXPECT_FALSE (probe.computeSpectrum (1.0f / 35.0f));
    EXPECT_EQ (std::memcmp (probe.snapshot().spectrum, before.spectrum, sizeof (before.spectrum)), 0);
    EXPECT_EQ (probe.historySlot(), 0);

    probe.pushSample (tone (8191).first, tone (8191).second, request);
    EXPECT_TRUE (probe.computeSpectrum (1.0f / 35.0f));
    EXPECT_EQ (probe.historySlot(), 1);
    EXPECT_GT (probe.snapshot().spectrum[bandOf (1000.0)], -100.0f);
}

TEST (Spectrum, BallisticsMoveByTheFractionOfTheirTimeConstant)
{
    struct Case { std::int32_t smoothing; float attack; float release; };
    const float elapsed = 1.0f / 35.0f;

    for (const auto& c : { Case { 0, 0.02f, 0.09f }, Case { 1, 0.045f, 0.2f }, Case { 2, 0.08f, 0.38f },
                           Case { -3, 0.02f, 0.09f }, Case { 7, 0.08f, 0.38f } })
    {
        Rig rig;
        auto probe = rig.probe();
        float raw[512];

        std::fill (raw, raw + 512, 0.0f);
        probe.applyBallistics (raw, c.smoothing, elapsed);
        const float rise = (probe.snapshot().spectrum[300] + 100.0f) / 100.0f;
        EXPECT_NEAR (rise, 1.0f - std::exp (-elapsed / c.attack), 1.0e-5f) << c.smoothing;

        probe.applyBallistics (raw, c.smoothing, 1000.0f);   // settle at 0 dB
        std::fill (raw, raw + 512, -100.0f);
        probe.applyBallistics (raw, c.smoothing, elapsed);
        const float fall = -probe.snapshot().spectrum[300] / 100.0f;
        EXPECT_NEAR (fall, 1.0f - std::exp (-elapsed / c.release), 1.0e-5f) << c.smoothing;

        if (c.smoothing == 1)
        {
            EXPECT_NEAR (rise, 0.47f, 0.005f);
            EXPECT_NEAR (fall, 0.133f, 0.002f);
        }
    }
}

TEST (Spectrum, NeighboursOfAnIsolatedPeakRiseTo85DbBelowIt)
{
    struct Case { int peak; int below; int above; };

    for (const auto& c : { Case { 200, 199, 201 }, Case { 0, -1, 1 }, Case { 511, 510, -1 } })
    {
        Rig rig;
        auto probe = rig.probe();
        float raw[512];
        std::fill (raw, raw + 512, -100.0f);
        raw[c.peak] = 0.0f;

        probe.applyBallistics (raw, 1, 1000.0f);
        const auto& s = probe.snapshot();

        EXPECT_NEAR (s.spectrum[c.peak], 0.0f, 1.0e-4f) << c.peak;

        for (const int n : { c.below, c.above })
        {
            if (n >= 0)
            {
                EXPECT_NEAR (s.spectrum[n], -85.0f, 1.0e-4f) << n;
            }
        }

        for (const int far : { c.peak - 2, c.peak + 2 })
        {
            if (far >= 0 && far < 512)
            {
                EXPECT_NEAR (s.spectrum[far], -100.0f, 1.0e-4f) << far;
            }
        }
    }
}

TEST (Spectrum, DelayedTraceIsTheSpectrumOfFourComputationsEarlier)
{
    Rig rig;
    auto probe = rig.probe();
    const auto request = only (true, false, false, false);
    std::vector<std::vector<float>> outputs;
    std::int64_t i = 0;

    for (int computation = 1; computation <= 12; ++computation)
    {
        const auto tone = sine (500.0 * computation, 48000.0, 0.08f * static_cast<float> (computation), 0.5f);

        for (int j = 0; j < 8192; ++j, ++i)
            probe.pushSample (tone (i).first, tone (i).second, request);

        ASSERT_TRUE (probe.computeSpectrum (1.0f / 35.0f));
        const auto& s = probe.snapshot();
        outputs.emplace_back (s.spectrum, s.spectrum + 512);

        // The history starts at the floor; real values come from the fifth computation on.
        if (computation <= 4)
            EXPECT_EQ (*std::max_element (s.spectrumDelayed, s.spectrumDelayed + 512), -100.0f) << computation;
        else
            EXPECT_EQ (std::memcmp (s.spectrumDelayed, outputs[static_cast<std::size_t> (computation - 5)].data(),
                                    sizeof (s.spectrumDelayed)), 0) << computation;
    }
}

TEST (Spectrum, LowBandsInterpolateBetweenTwoBinsAt44100)
{
    Rig rig (44100.0);
    auto probe = rig.probe();

    for (int band = 0; band < 512; ++band)
    {
        const double hz = bandCentre (band);

        if (hz < 470.0)
        {
            EXPECT_TRUE (probe.bandInterpolates (band)) << hz;
        }
        else if (hz > 490.0)
        {
            EXPECT_FALSE (probe.bandInterpolates (band)) << hz;
        }
    }
}
} // namespace
