/*
 * Drives the whole analyser tick by tick through a test rig and checks the behaviour its stages
 * share: draining the input FIFO, the spectrum clock, staleness and decay, freezing, switching
 * stages on and off, non-finite input and reset. A test feeds a generated signal together with a
 * request that says which stages run, then compares the published snapshot and, through a probe,
 * the internal state. The snapshot a tick returns is a live reference, so tests copy it by value
 * where they need earlier readings after further ticks.
 */
#include "tests/analysis/AnalyzerRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
using namespace orvex;
using namespace orvex::test;

// Frame i carries (i + 1, -(i + 1)), so a lost, repeated or swapped sample shows as a wrong value,
// and the zero of a cleared slot cannot pass for data. Whole numbers of this size are exact in
// float, which allows equality checks.
Signal ramp()
{
    return [] (std::int64_t i) { return std::make_pair (static_cast<float> (i + 1), -static_cast<float> (i + 1)); };
}

// A failing ASSERT leaves this helper but not the calling test, since gtest's fatal assertions
// return from the current function. The loops cover the full capacity of the arrays, not just the
// waveColumns or stereoPoints in use, so the unused tail must hold finite values too.
void expectAllFinite (const AnalysisSnapshot& s)
{
    for (int i = 0; i < AnalysisSnapshot::numBands; ++i)
    {
        ASSERT_TRUE (std::isfinite (s.spectrum[i])) << i;
        ASSERT_TRUE (std::isfinite (s.spectrumDelayed[i])) << i;
    }

    for (int i = 0; i < AnalysisSnapshot::maxWaveColumns; ++i)
        ASSERT_TRUE (std::isfinite (s.waveMin[i]) && std::isfinite (s.waveMax[i]) && std::isfinite (s.waveRms[i])) << i;

    for (int i = 0; i < AnalysisSnapshot::stereoCapacity; ++i)
        ASSERT_TRUE (std::isfinite (s.stereoLeft[i]) && std::isfinite (s.stereoRight[i])) << i;

    for (int c = 0; c < 2; ++c)
        EXPECT_TRUE (std::isfinite (s.peakDb[c]) && std::isfinite (s.rmsDb[c]));

    EXPECT_TRUE (std::isfinite (s.correlation) && std::isfinite (s.stereoWidth));
    EXPECT_TRUE (std::isfinite (s.waveEnd) && std::isfinite (s.waveSpan));
}

TEST (SignalAnalyzer, DrainsEveryFrameInOrderAcrossIndexWraps)
{
    // Starting read positions: the slot wrap of the ring and the wrap of the 32-bit indices.
    for (const std::uint32_t start : { 0u, 32768u - 300u, 0xffffffffu - 200u })
    {
        Rig rig;
        // Equal indices mean an empty FIFO. From 32768 - 300 the frames cross the slot wrap after
        // 300 of them; from 0xffffffff - 200 the index passes through zero after 201, and start +
        // 1000u wraps with it to 799.
        rig.fifo->writeIndex = start;
        rig.fifo->readIndex = start;

        rig.tick (ramp(), 1000, only (true, true, false, false));

        EXPECT_EQ (rig.fifo->readIndex.load(), start + 1000u);

        auto probe = rig.probe();
        ASSERT_EQ (probe.ringFill(), 1000);

        for (int j = 0; j < 1000; ++j)
        {
            // The mask keeps the slot within 0 to 8191 even when the subtraction goes below zero:
            // -1 & 8191 is 8191.
            const int slot = (probe.ringWrite() - 1000 + j) & 8191;
            ASSERT_EQ (probe.ringLeft (slot), static_cast<float> (j + 1)) << start;
            ASSERT_EQ (probe.ringRight (slot), -static_cast<float> (j + 1)) << start;
        }

        // The point cloud holds every second frame, oldest first.
        const auto& s = probe.snapshot();
        ASSERT_EQ (s.stereoPoints, 500);

        for (int i = 0; i < 500; ++i)
            ASSERT_EQ (s.stereoLeft[i], static_cast<float> (2 * i + 1));
    }
}

TEST (SignalAnalyzer, StagesThatAreNotRequestedTakeNoSamples)
{
    Rig rig;
    const auto& s = rig.tick (constant (0.5f, 0.5f), 4000, only (false, false, false, false));
    auto probe = rig.probe();

    // The FIFO is drained although no stage wants the frames; left in place, they would reach a
    // stage requested later as old audio.
    EXPECT_EQ (rig.fifo->numReady(), 0u);
    EXPECT_EQ (probe.ringFill(), 0);
    EXPECT_EQ (probe.sumLL(), 0.0);
    EXPECT_EQ (probe.completedColumns(), 0);
    EXPECT_EQ (s.peakDb[0], -100.0f);
    EXPECT_EQ (s.waveIdentity, 0);
}

// Twice 800 frames at 48 kHz is 0.033 s and is raised to the lower limit of 0.12 s; 4800 frames
// give 0.2 s as they are; 12000 land on the upper limit of 0.5 s; 30000 at 44.1 kHz would give
// 1.36 s and are cut to that limit.
TEST (SignalAnalyzer, HoldTimeIsTwiceTheFramesOfTheLastCallWithinLimits)
{
    struct Case
    {
        double rate;
        int frames;
        float hold;
    };

    for (const auto& c : { Case { 48000.0, 800, 0.12f }, Case { 48000.0, 4800, 0.2f }, Case { 48000.0, 12000, 0.5f },
                           Case { 44100.0, 30000, 0.5f } })
    {
        Rig rig (c.rate);
        rig.tick (constant (0.1f, 0.1f), c.frames, allStages());
        EXPECT_FLOAT_EQ (rig.probe().holdTime(), c.hold) << c.frames;

        // A call without frames keeps it and counts idle time.
        rig.idle (allStages(), 0.05f);
        EXPECT_FLOAT_EQ (rig.probe().holdTime(), c.hold);
        EXPECT_FLOAT_EQ (rig.probe().idleTime(), 0.05f);
    }
}

TEST (SignalAnalyzer, SpectrumDecaysOnlyOnceTheAnalysisIsStale)
{
    Rig rig;
    const auto request = allStages();
    rig.run (sine (1000.0, 48000.0), 0.5, request);
    const auto& s = rig.tick (sine (1000.0, 48000.0), 800, request, 0.03f); // computes, so nothing is pending
    const AnalysisSnapshot before = s;
    // Band 289 is where 1 kHz falls: 511 * log10 (1000 / 20) / 3 = 289.4.
    const float smoothedPeak = rig.probe().smoothed (289);
    ASSERT_GT (before.spectrum[289], -3.0f);

    // Hold time is 0.12 s after 800-frame ticks: seven idle ticks (0.117 s) are not stale.
    for (int t = 0; t < 7; ++t)
    {
        rig.idle (request);
        ASSERT_TRUE (sameValues (s.spectrum, before.spectrum)) << t;
        ASSERT_EQ (s.waveIdentity, before.waveIdentity);
    }

    // ...but the peak reading falls meanwhile.
    EXPECT_LT (s.peakDb[0], before.peakDb[0]);

    float previous = s.spectrum[289];
    bool decayed = false;

    for (int t = 0; t < 180; ++t)
    {
        rig.idle (request);
        ASSERT_LE (s.spectrum[289], previous);
        decayed = decayed || s.spectrum[289] < previous;
        previous = s.spectrum[289];
    }

    EXPECT_TRUE (decayed);
    // 180 ticks are 3 s, or 15 time constants of 0.2 s, which leaves about 3e-7 of the distance to
    // the floor.
    EXPECT_NEAR (s.spectrum[289], -100.0f, 0.1f);

    // Only what is shown decays: the ballistics state and the delayed trace stay.
    EXPECT_EQ (rig.probe().smoothed (289), smoothedPeak);
    EXPECT_TRUE (sameValues (s.spectrumDelayed, before.spectrumDelayed));
    EXPECT_EQ (s.waveIdentity, before.waveIdentity);
}

TEST (SignalAnalyzer, StaleSpectrumDecaysWithA02SecondTimeConstantFromItsLastFrame)
{
    Rig rig;
    const auto request = only (true, false, false, false);
    rig.run (sine (1000.0, 48000.0), 0.5, request);
    const auto& s = rig.tick (sine (1000.0, 48000.0), 800, request, 0.03f); // the last frame
    const float last = s.spectrum[289];
    ASSERT_GT (last, -3.0f);

    // Each decay goes the whole way from the last frame: the idle time before the analysis went
    // stale counts, and so does every tick between two decays.
    double sinceFrame = 0.0;
    float previous = last;
    int decays = 0;

    for (int t = 0; t < 60; ++t)
    {
        rig.idle (request);
        sinceFrame += static_cast<double> (tickDt);

        // A changed value marks a decay. Ticks in between leave the level alone, and comparing
        // those with the curve would fail because sinceFrame has moved on.
        if (s.spectrum[289] != previous)
        {
            ++decays;
            const double expected = -100.0 + (static_cast<double> (last) + 100.0) * std::exp (-sinceFrame / 0.2);
            ASSERT_NEAR (s.spectrum[289], expected, 2.0e-3) << "after " << sinceFrame << " s";
            previous = s.spectrum[289];
        }
    }

    EXPECT_GE (decays, 25);
}

TEST (SignalAnalyzer, SpectrumClockRunsAtMost35TimesASecond)
{
    // A long tick computes once and keeps the remainder of the clock.
    struct Case
    {
        float dt;
        int computations;
        float clock;
    };

    // The period is 1/35 s = 0.0286 s. A tick of 0.02 s is too short; 0.1 s covers three periods
    // but yields one computation and leaves 0.1 - 3/35 = 0.0143 s. 0.2 s is almost exactly seven
    // periods, so rounding decides what is left, and the expectation has to be computed in float
    // too.
    for (const auto& c : { Case { 0.02f, 0, 0.02f }, Case { 0.1f, 1, std::fmod (0.1f, 1.0f / 35.0f) },
                           Case { 0.2f, 1, std::fmod (0.2f, 1.0f / 35.0f) } })
    {
        // Fill the ring while frozen: the clock stays at 0.
        Rig rig;
        auto frozen = only (true, false, false, false);
        frozen.running = false;
        rig.tick (constant (0.2f, 0.2f), 8192, frozen);
        ASSERT_EQ (rig.probe().historySlot(), 0);
        ASSERT_EQ (rig.probe().spectrumClock(), 0.0f);

        rig.tick (constant (0.2f, 0.2f), 10, only (true, false, false, false), c.dt);
        EXPECT_EQ (rig.probe().historySlot(), c.computations) << c.dt;
        EXPECT_FLOAT_EQ (rig.probe().spectrumClock(), c.clock) << c.dt;
    }

    // At 60 Hz with fresh frames every tick: 35 frames in 60 ticks, never two in one tick.
    Rig rig;
    rig.tick (constant (0.2f, 0.2f), 8192, only (true, false, false, false), 0.001f);
    int computations = 0;
    int previousSlot = rig.probe().historySlot();

    for (int t = 0; t < 600; ++t)
    {
        rig.tick (constant (0.2f, 0.2f), 800, only (true, false, false, false));
        const int slot = rig.probe().historySlot();
        // The slot runs round 8 entries. Adding 8 keeps the difference from going negative: from 7
        // to 0 it gives (0 - 7 + 8) % 8 = 1.
        const int step = (slot - previousSlot + 8) % 8;
        ASSERT_LE (step, 1);
        computations += step;
        previousSlot = slot;
    }

    // 600 ticks of 1/60 s are 10 s, hence 350 periods; accumulated rounding may push the last one
    // past the end.
    EXPECT_GE (computations, 349);
    EXPECT_LE (computations, 350);
}

TEST (SignalAnalyzer, TheRequestsSmoothingSetsTheBallistics)
{
    struct Case
    {
        std::int32_t smoothing;
        float attack;
        float release;
    };
    const float elapsed = 0.03f;

    for (const auto& c : { Case { 0, 0.02f, 0.09f }, Case { 1, 0.045f, 0.2f }, Case { 2, 0.08f, 0.38f } })
    {
        // Where the bands head for: the same ring, settled in one frame.
        Rig reference;
        auto frozen = only (true, false, false, false);
        frozen.running = false;
        // Frozen, the tick fills the ring but leaves the ballistics at the floor, so the direct
        // call below starts fresh. Its 1000 s make exp (-elapsed / attack) vanish, and the bands
        // land on their targets at once.
        reference.tick (sine (1000.0, 48000.0), 8192, frozen);
        ASSERT_TRUE (reference.probe().computeSpectrum (1000.0f, c.smoothing));
        const AnalysisSnapshot target = reference.probe().snapshot();

        // Through the driver: the first frame rises by the attack's share of the way...
        Rig rig;
        const auto request = only (true, false, false, false);
        // 0.03 s exceeds the period of 1/35 s, so this tick computes. The result must be a copy:
        // the next tick of the same rig overwrites the snapshot, and rose is compared with fell.
        const AnalysisSnapshot rose = rig.tick (sine (1000.0, 48000.0), 8192, request, elapsed, c.smoothing);
        int checked = 0;

        for (int band = 0; band < 512; ++band)
        {
            if (target.spectrum[band] > -90.0f)
            {
                // Both distances are measured from the -100 dB floor where the bands start. With
                // smoothing 0 the share is 1 - exp (-0.03 / 0.02) = 0.777.
                EXPECT_NEAR ((rose.spectrum[band] + 100.0f) / (target.spectrum[band] + 100.0f),
                             1.0f - std::exp (-elapsed / c.attack), 1.0e-4f)
                    << c.smoothing << " band " << band;
                ++checked;
            }
        }

        // ...and a ring of silence brings every band down by the release's share.
        const auto& fell = rig.tick (constant (0.0f, 0.0f), 8192, request, elapsed, c.smoothing);

        for (int band = 0; band < 512; ++band)
        {
            if (rose.spectrum[band] > -90.0f)
            {
                // With smoothing 0 the share is 1 - exp (-0.03 / 0.09) = 0.283. The time that
                // counts is the tick's 0.03 s, not the clock, which also carries 0.0014 s left
                // over from the first frame.
                EXPECT_NEAR ((rose.spectrum[band] - fell.spectrum[band]) / (rose.spectrum[band] + 100.0f),
                             1.0f - std::exp (-elapsed / c.release), 1.0e-4f)
                    << c.smoothing << " band " << band;
            }
        }

        EXPECT_GT (checked, 5) << c.smoothing;
    }
}

// Freezing stops what is shown, not the intake, while levels and stereo run on. The second signal
// differs in frequency, level and polarity, so a stage that reacts can be told from one that
// stands still.
TEST (SignalAnalyzer, FreezeKeepsSpectrumAndWaveformButNotLevelsOrStereo)
{
    Rig rig;
    auto request = allStages();
    const auto& s = rig.run (sine (1000.0, 48000.0, 0.5f, 0.5f), 0.5, request);
    const AnalysisSnapshot before = s;

    request.running = false;
    request.historySeconds = 1.0f; // a history change does not rebuild while frozen either
    rig.run (sine (3000.0, 48000.0, 1.0f, -1.0f), 0.3, request);

    EXPECT_TRUE (sameValues (s.spectrum, before.spectrum));
    EXPECT_EQ (s.waveIdentity, before.waveIdentity);
    EXPECT_EQ (s.waveSeconds, 4.0f);
    EXPECT_EQ (rig.probe().spectrumClock(), 0.0f);
    EXPECT_GT (s.peakDb[0], before.peakDb[0] + 5.0f);
    EXPECT_LT (s.correlation, 0.0f);

    // The frozen display took the samples in, so the first update after the freeze shows them.
    request.running = true;
    rig.tick (sine (3000.0, 48000.0, 1.0f, -1.0f), 800, request, 0.03f);
    EXPECT_EQ (s.waveSeconds, 1.0f);
    EXPECT_GT (s.waveIdentity, before.waveIdentity);
    EXPECT_FALSE (sameValues (s.spectrum, before.spectrum));
}

TEST (SignalAnalyzer, ARequestedAgainStageStartsClearButTheSpectrumKeepsItsRing)
{
    Rig rig;
    const auto& s = rig.run (constant (0.5f, 0.25f), 0.5, allStages());
    ASSERT_EQ (rig.probe().ringFill(), 8192);
    ASSERT_EQ (s.stereoPoints, 2048);
    ASSERT_GT (rig.probe().completedColumns(), 400);

    // One tick with nothing requested, then everything again.
    rig.tick (constant (0.5f, 0.25f), 800, only (false, false, false, false));
    EXPECT_EQ (rig.probe().ringFill(), 8192);

    rig.tick (constant (-0.5f, -0.5f), 10, allStages());
    auto probe = rig.probe();

    EXPECT_EQ (probe.ringFill(), 8192); // kept
    // The newest 10 slots hold -0.5, so the eleventh from the end is the last sample from before
    // the gap.
    EXPECT_EQ (probe.ringLeft ((probe.ringWrite() - 11) & 8191), 0.5f);
    EXPECT_EQ (s.stereoPoints, 5); // only the new pairs
    EXPECT_EQ (s.stereoLeft[0], -0.5f);
    EXPECT_EQ (probe.completedColumns(), 0); // 10 frames: no column yet
    EXPECT_EQ (s.waveMin[s.waveColumns - 1], -0.5f);
    EXPECT_EQ (s.waveMin[s.waveColumns - 2], 0.0f); // nothing older survives
    // The running mean square starts again from 0 and moves toward 0.25 at 4 per second, so ten
    // frames give about 0.00021. State kept from the first half second would read above 0.2.
    EXPECT_NEAR (probe.meanSquare (0), 0.25 * (1.0 - std::exp (-4.0 * 10.0 / 48000.0)), 1.0e-9);
}

TEST (SignalAnalyzer, NonFiniteSamplesCountAsZeroInEveryStage)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();

    for (const auto bad : { nan, inf, -inf })
    {
        Rig rig;
        const Signal signal = [bad] (std::int64_t i)
        { return i % 3 == 0 ? std::make_pair (bad, 0.5f) : std::make_pair (0.5f, bad); };
        const auto& s = rig.run (signal, 2.0, allStages());
        expectAllFinite (s);

        // Each channel's bad samples are zeros: a third of the left, two thirds of the right.
        EXPECT_NEAR (s.peakDb[0], 20.0f * std::log10 (0.5f), 1.0e-4f);
        // The zeros still count as samples, so the mean square is 0.25 * 2/3, about -7.8 dB;
        // leaving them out would read -6 dB.
        EXPECT_NEAR (s.rmsDb[0], 10.0f * std::log10 (0.25f * 2.0f / 3.0f), 0.05f);
        EXPECT_NEAR (s.rmsDb[1], 10.0f * std::log10 (0.25f / 3.0f), 0.05f);
        EXPECT_GE (s.waveMin[s.waveColumns - 2], 0.0f);
        EXPECT_EQ (s.waveMax[s.waveColumns - 2], 0.5f);
    }
}

TEST (SignalAnalyzer, ResetClearsEveryStageForTheRate)
{
    struct Case
    {
        double rate;
        std::int32_t perColumn;
    };

    // The column sizes equal the rate over 1024, rounded up: 43.07 becomes 44, 46.9 becomes 47 and
    // 93.75 becomes 94.
    for (const auto& c : { Case { 44100.0, 44 }, Case { 48000.0, 47 }, Case { 96000.0, 94 } })
    {
        Rig rig (48000.0);
        rig.run (sine (440.0, 48000.0), 0.5, allStages());

        rig.analyzer->reset (c.rate);
        auto probe = rig.probe();
        const auto& s = probe.snapshot();
        const AnalysisSnapshot fresh;

        EXPECT_EQ (probe.samplesPerColumn(), c.perColumn);
        EXPECT_EQ (s.sampleRate, c.rate);
        EXPECT_EQ (probe.ringFill(), 0);
        EXPECT_EQ (probe.completedColumns(), 0);
        EXPECT_EQ (probe.pointsCount(), 0);
        EXPECT_EQ (probe.smoothed (100), -100.0f);
        EXPECT_TRUE (sameValues (s.spectrum, fresh.spectrum));
        EXPECT_TRUE (sameValues (s.waveMax, fresh.waveMax));
        EXPECT_EQ (s.waveColumns, 2048);
        EXPECT_EQ (s.waveSeconds, 4.0f);
        EXPECT_EQ (s.correlation, 1.0f);
        EXPECT_EQ (s.peakDb[1], -100.0f);
        EXPECT_EQ (s.waveIdentity, 0);
    }
}

TEST (SignalAnalyzer, ResetWithAnUnusableRateKeepsTheRateInUse)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    // NaN fails every ordered comparison and infinity passes a test for being positive, so both
    // need their own cases beside zero and the negatives.
    for (const double bad : { 0.0, -48000.0, inf, -inf, nan })
    {
        Rig rig (96000.0);
        rig.run (sine (440.0, 96000.0), 0.2, allStages());

        // The rate is refused, yet the stages are still cleared, as the empty ring shows, and the
        // analyser must then work normally at 96 kHz.
        rig.analyzer->reset (bad);
        auto probe = rig.probe();
        EXPECT_EQ (probe.sampleRate(), 96000.0) << bad;
        EXPECT_EQ (probe.snapshot().sampleRate, 96000.0);
        EXPECT_EQ (probe.samplesPerColumn(), 94);
        EXPECT_EQ (probe.ringFill(), 0);

        rig.run (sine (440.0, 96000.0), 0.3, allStages());
        expectAllFinite (probe.snapshot());
        EXPECT_GT (*std::max_element (probe.snapshot().spectrum, probe.snapshot().spectrum + 512), -3.0f);
    }

    // A fresh analyser given an unusable rate analyses at its initial 44.1 kHz.
    auto analyzer = std::make_unique<SignalAnalyzer>();
    analyzer->reset (nan);
    EXPECT_EQ (SignalAnalyzerProbe { *analyzer }.snapshot().sampleRate, 44100.0);
    EXPECT_EQ (SignalAnalyzerProbe { *analyzer }.samplesPerColumn(), 44);
}
} // namespace
