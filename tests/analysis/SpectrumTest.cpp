/*
 * Checks the spectrum stage from the sample ring to the published bands. Several tests bypass the
 * analyser's tick: through a probe they push samples, or hand over finished band levels, and
 * trigger a step themselves, which puts the elapsed time under their control. The path runs
 * through window, transform, 512 logarithmic bands, blending with neighbours, attack and release,
 * and a history that feeds the delayed trace. A direct evaluation of the same formulas is the
 * reference for a whole frame.
 */
#include "tests/analysis/AnalyzerRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using namespace orvex;
using namespace orvex::test;

// Spreads 512 bands evenly on a logarithmic scale over three decades: 20 Hz gives 0, 20 kHz gives
// 511, and 1 kHz gives 289.4, rounded to 289. Frequencies outside that range give indices outside
// the array.
int bandOf (double hz)
{
    return static_cast<int> (std::lround (511.0 * std::log10 (hz / 20.0) / 3.0));
}

// Inverse of bandOf up to rounding: band 289 is centred at about 994.7 Hz.
double bandCentre (int band)
{
    return 20.0 * std::pow (1000.0, band / 511.0);
}

// Takes the loudest of five bands, since a tone can land on a neighbour. The band must lie between
// 2 and 509 for the range to stay inside the array.
float loudestNear (const AnalysisSnapshot& s, int band)
{
    return *std::max_element (s.spectrum + band - 2, s.spectrum + band + 3);
}

// The frame as the formulas give it, evaluated directly: the framework's frequency-only
// transform, three powers per band, the ring read index by index, one bin at a time.
std::vector<float> referenceFirstFrame (const std::vector<float>& left, const std::vector<float>& right, double rate,
                                        std::int32_t smoothing, float elapsed)
{
    std::vector<float> window (8192);
    float windowSum = 0.0f;

    for (int j = 0; j < 8192; ++j)
    {
        // A Hann window that reaches zero at both ends, hence the divisor 8191. Its sum is close
        // to 4095.5.
        window[static_cast<std::size_t> (j)] = 0.5f - 0.5f * std::cos (static_cast<float> (j) * 6.2831855f / 8191.0f);
        windowSum += window[static_cast<std::size_t> (j)];
    }

    // JUCE's frequency-only transform works in place and needs room for twice the transform size;
    // order 13 means 2^13 = 8192 points.
    std::vector<float> workLeft (16384, 0.0f), workRight (16384, 0.0f);

    for (std::size_t j = 0; j < 8192; ++j)
    {
        workLeft[j] = left[j] * window[j];
        workRight[j] = right[j] * window[j];
    }

    juce::dsp::FFT fft (13);
    fft.performFrequencyOnlyForwardTransform (workLeft.data(), true);
    fft.performFrequencyOnlyForwardTransform (workRight.data(), true);

    // A sine of amplitude 1 centred on a bin gives a magnitude of half the window sum, so this
    // scale brings it back to 1, or 0 dB.
    const float scale = 2.0f / windowSum;
    const double bw = rate * 0.0001220703125;
    const auto mag = [&] (int k)
    {
        const float l = workLeft[static_cast<std::size_t> (k)] * scale;
        const float r = workRight[static_cast<std::size_t> (k)] * scale;
        // Averages the power of the two channels, so a tone in just one of them reads 1 / sqrt (2)
        // of its amplitude, or 3.01 dB less.
        return std::sqrt ((l * l + r * r) * 0.5f);
    };

    std::vector<float> raw (512);

    for (int i = 0; i < 512; ++i)
    {
        const double lo = 20.0 * std::pow (1000.0, (i - 0.5) / 511.0);
        const double hi = 20.0 * std::pow (1000.0, (i + 0.5) / 511.0);
        // Bin 0, the constant offset, is left out, and bands above half the sample rate fall back
        // to the last bin: at 22050 Hz the top band would start near bin 7380 and is held at 4096.
        const int first = std::max (std::min (static_cast<int> (std::floor (lo / bw)), 4096), 1);
        const double ceiling = std::ceil (hi / bw);
        const int last = first > ceiling ? first : std::min (static_cast<int> (ceiling), 4096);
        float m = 0.0f;

        // A band narrower than about a bin may contain no bin centre, so it interpolates. Wider
        // bands take their loudest bin, which keeps a single tone at its level instead of
        // averaging it away.
        if (1.2 * bw > hi - lo)
        {
            const double pos = 20.0 * std::pow (1000.0, i / 511.0) / bw;
            // The clamp keeps b off bin 0 and b + 1 within the last bin. At 192 kHz band 0 sits at
            // 20 / 23.4375 = 0.853, so b is 1 and the fraction is -0.147: the line through bins 1
            // and 2 is extended downwards.
            const int b = std::max (std::min (static_cast<int> (pos), 4095), 1);
            const auto frac = static_cast<float> (pos - b);
            m = mag (b + 1) * frac + mag (b) * (1.0f - frac);
        }
        else
        {
            for (int k = first; k <= last; ++k)
                m = std::max (mag (k), m);
        }

        // The comparison keeps a zero or negative magnitude away from the logarithm.
        raw[static_cast<std::size_t> (i)] = std::max (m > 1.0e-8f ? 20.0f * std::log10 (m) : -100.0f, -100.0f);
    }

    const float attack[] { 0.02f, 0.045f, 0.08f }, release[] { 0.09f, 0.2f, 0.38f };
    const auto s = static_cast<std::size_t> (std::clamp (smoothing, 0, 2));
    const float attackCoef = std::exp (-elapsed / attack[s]);
    const float releaseCoef = std::exp (-elapsed / release[s]);
    std::vector<float> smoothed (512, -100.0f);

    for (std::size_t i = 0; i < 512; ++i)
    {
        const float below = raw[i == 0 ? 0 : i - 1];
        const float above = raw[i == 511 ? 511 : i + 1];
        // Blending raises the bands beside a peak, while the maximum keeps the peak itself from
        // being lowered. It reads the neighbours' raw levels, not the smoothed ones, so the order
        // of the loop does not matter.
        const float target = std::max (0.15f * above + (0.7f * raw[i] + 0.15f * below), raw[i]);
        const float coef = smoothed[i] < target ? attackCoef : releaseCoef;
        smoothed[i] = smoothed[i] + (1.0f - coef) * (target - smoothed[i]);
    }

    return smoothed;
}

TEST (Spectrum, FrameEqualsTheFormulasEvaluatedDirectly)
{
    struct Case
    {
        double rate;
        std::int32_t smoothing;
        int extra;
        float gain;
        float elapsed;
    };

    // Extra samples move the ring's write position, so the window reads across the wrap. A long
    // elapsed time settles the ballistics, so the bands show their levels as they are: loud ones
    // above 0 dB and quiet ones near the floor.
    for (const auto& c : { Case { 44100.0, 1, 0, 1.0f, 1.0f / 35.0f }, Case { 48000.0, 0, 1000, 1.0f, 1.0f / 35.0f },
                           Case { 96000.0, 2, 5555, 1.0f, 1.0f / 35.0f }, Case { 22050.0, 1, 3, 16.0f, 1000.0f },
                           Case { 192000.0, 1, 8191, 0.001f, 1000.0f } })
    {
        // Gains of 16 and 0.001 move the levels by +24.1 dB and -60 dB. With 1000 s elapsed, the
        // weight of the old state, exp (-1000 / 0.045), is zero in float.
        Rig rig (c.rate);
        auto probe = rig.probe();
        const auto request = only (true, false, false, false);
        juce::Random random (42);
        std::vector<float> left, right;

        for (int i = 0; i < 8192 + c.extra; ++i)
        {
            const double t = i / c.rate;
            left.push_back (c.gain
                            * (static_cast<float> (0.7 * std::sin (2.0 * 3.14159265358979 * 60.0 * t))
                               + 0.01f * random.nextFloat()));
            right.push_back (c.gain
                             * (static_cast<float> (0.3 * std::sin (2.0 * 3.14159265358979 * 3777.0 * t))
                                - 0.02f * random.nextFloat()));
            probe.pushSample (left.back(), right.back(), request);
        }

        ASSERT_TRUE (probe.computeSpectrum (c.elapsed, c.smoothing));

        const std::vector<float> latestLeft (left.end() - 8192, left.end()),
            latestRight (right.end() - 8192, right.end());
        const auto expected = referenceFirstFrame (latestLeft, latestRight, c.rate, c.smoothing, c.elapsed);

        // The frame's magnitudes equal the framework's within 1e-6 relative (9e-6 dB), and its
        // levels lie within 1e-5 dB of the exact logarithm, as the library's do.
        for (int i = 0; i < 512; ++i)
            ASSERT_NEAR (probe.snapshot().spectrum[i], expected[static_cast<std::size_t> (i)], 2.0e-5f)
                << c.rate << " band " << i;
    }
}

TEST (Spectrum, FullScaleSineReadsNearZeroDbAndOneChannelAbout3DbLower)
{
    struct Case
    {
        double rate;
        double hz;
    };

    for (const auto& c : { Case { 44100.0, 1000.0 }, Case { 48000.0, 1000.0 }, Case { 96000.0, 1000.0 },
                           Case { 44100.0, 100.0 }, Case { 48000.0, 10000.0 } })
    {
        Rig both (c.rate), leftOnly (c.rate);
        const auto& b = both.run (sine (c.hz, c.rate), 1.0, only (true, false, false, false));
        const auto& l = leftOnly.run (sine (c.hz, c.rate, 1.0f, 0.0f), 1.0, only (true, false, false, false));

        // The quiet band checked at the end lies two octaves from the tone, downwards for 10 kHz
        // because 40 kHz would map to band 562, past the array.
        const int band = bandOf (c.hz);
        const auto loudest = static_cast<int> (std::max_element (b.spectrum, b.spectrum + 512) - b.spectrum);

        EXPECT_LE (std::abs (loudest - band), 1) << c.rate << " " << c.hz;
        EXPECT_GT (loudestNear (b, band), -1.5f) << c.rate << " " << c.hz; // the window's scalloping
        EXPECT_LT (loudestNear (b, band), 0.05f);
        EXPECT_NEAR (loudestNear (b, band) - loudestNear (l, band), 3.0103f, 0.01f);

        // Far from the tone the window's sidelobes are deep.
        EXPECT_LT (b.spectrum[bandOf (c.hz > 4000.0 ? c.hz / 4.0 : c.hz * 4.0)], -80.0f);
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
    // One sample short of a full ring. The refused call must leave the history slot as well as the
    // bands alone, or it would shift the delayed trace.
    EXPECT_FALSE (probe.computeSpectrum (1.0f / 35.0f));
    EXPECT_TRUE (sameValues (probe.snapshot().spectrum, before.spectrum));
    EXPECT_EQ (probe.historySlot(), 0);

    probe.pushSample (tone (8191).first, tone (8191).second, request);
    EXPECT_TRUE (probe.computeSpectrum (1.0f / 35.0f));
    EXPECT_EQ (probe.historySlot(), 1);
    EXPECT_GT (probe.snapshot().spectrum[bandOf (1000.0)], -100.0f);
}

TEST (Spectrum, BallisticsMoveByTheFractionOfTheirTimeConstant)
{
    struct Case
    {
        std::int32_t smoothing;
        float attack;
        float release;
    };
    const float elapsed = 1.0f / 35.0f;

    // Smoothing values outside 0 to 2 act as the nearest end: -3 like 0, and 7 like 2.
    for (const auto& c : { Case { 0, 0.02f, 0.09f }, Case { 1, 0.045f, 0.2f }, Case { 2, 0.08f, 0.38f },
                           Case { -3, 0.02f, 0.09f }, Case { 7, 0.08f, 0.38f } })
    {
        Rig rig;
        auto probe = rig.probe();
        float raw[512];

        // A flat input makes the blending with neighbours neutral, so the move measured at band
        // 300 comes from the ballistics alone.
        std::fill (raw, raw + 512, 0.0f);
        probe.applyBallistics (raw, c.smoothing, elapsed);
        const float rise = (probe.snapshot().spectrum[300] + 100.0f) / 100.0f;
        EXPECT_NEAR (rise, 1.0f - std::exp (-elapsed / c.attack), 1.0e-5f) << c.smoothing;

        probe.applyBallistics (raw, c.smoothing, 1000.0f); // settle at 0 dB
        std::fill (raw, raw + 512, -100.0f);
        probe.applyBallistics (raw, c.smoothing, elapsed);
        const float fall = -probe.snapshot().spectrum[300] / 100.0f;
        EXPECT_NEAR (fall, 1.0f - std::exp (-elapsed / c.release), 1.0e-5f) << c.smoothing;

        if (c.smoothing == 1)
        {
            // 1 - exp (-(1/35) / 0.045) = 0.470 on the way up, and 1 - exp (-(1/35) / 0.2) = 0.133
            // on the way down.
            EXPECT_NEAR (rise, 0.47f, 0.005f);
            EXPECT_NEAR (fall, 0.133f, 0.002f);
        }
    }
}

TEST (Spectrum, NeighboursOfAnIsolatedPeakRiseTo85DbBelowIt)
{
    struct Case
    {
        int peak;
        int below;
        int above;
    };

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
                // The blend gives 0.15 * 0 + 0.7 * -100 + 0.15 * -100 = -85 dB.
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

        // 8192 new samples replace the whole ring, and each tone has its own frequency and level,
        // so a trace taken from the wrong computation would not match.
        for (int j = 0; j < 8192; ++j, ++i)
            probe.pushSample (tone (i).first, tone (i).second, request);

        ASSERT_TRUE (probe.computeSpectrum (1.0f / 35.0f));
        const auto& s = probe.snapshot();
        // Stored as a copy, since the next computation overwrites the snapshot. Computation 5 is
        // compared with entry 0, and twelve rounds also take the history past its 8 slots.
        outputs.emplace_back (s.spectrum, s.spectrum + 512);

        // The history starts at the floor; real values come from the fifth computation on.
        if (computation <= 4)
            EXPECT_EQ (*std::max_element (s.spectrumDelayed, s.spectrumDelayed + 512), -100.0f) << computation;
        else
            EXPECT_TRUE (sameValues (s.spectrumDelayed, outputs[static_cast<std::size_t> (computation - 5)].data()))
                << computation;
    }
}

TEST (Spectrum, LowBandsInterpolateBetweenTwoBinsAt44100)
{
    Rig rig (44100.0);
    auto probe = rig.probe();

    for (int band = 0; band < 512; ++band)
    {
        const double hz = bandCentre (band);

        // At 44.1 kHz a bin is 5.38 Hz wide and a band spans about 1.35 % of its centre, so the
        // width reaches 1.2 bins, or 6.46 Hz, near 478 Hz. Bands between 470 and 490 Hz are left
        // out because they lie at the switch.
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
