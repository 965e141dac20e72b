/*
 * Checks the levels, stereo and waveform stages through the published snapshot, mostly with
 * signals whose readings can be worked out by hand. Tests feed ticks with frames or without; the
 * empty ones bring out how long a reading is held and how it decays once stale. Peak fall,
 * overload hold and the stereo glides run on tick time, whereas the waveform's position follows
 * the number of samples received. For the waveform, a plain rebuild from the stored columns is the
 * reference.
 */
#include "tests/analysis/AnalyzerRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
using namespace orvex;
using namespace orvex::test;

//==============================================================================
TEST (Levels, FullScaleSineReadsMinus3DbRmsAndZeroDbPeak)
{
    Rig rig;
    const auto& s = rig.run (sine (1000.0, 48000.0), 2.0, allStages());

    for (int c = 0; c < 2; ++c)
    {
        // A sine's mean square is half its squared peak: 10 * log10 (0.5) = -3.0103 dB.
        EXPECT_NEAR (s.rmsDb[c], -3.0103f, 0.01f);
        EXPECT_NEAR (s.peakDb[c], 0.0f, 0.001f);
    }

    EXPECT_NEAR (s.correlation, 1.0f, 1.0e-5f);
    EXPECT_NEAR (s.stereoWidth, 0.0f, 1.0e-3f);
}

TEST (Levels, OverloadIsHeldForAboutOneSecondAndNeedsFullScale)
{
    struct Case
    {
        float level;
        bool clips;
    };

    // These cases place the limit above 0.999 and no higher than 0.9999. The square wave carries
    // both polarities, so level -1 merely starts on the negative half.
    for (const auto& c : { Case { 1.0f, true }, Case { -1.0f, true }, Case { 0.9999f, true }, Case { 0.999f, false } })
    {
        Rig rig;
        const Signal square = [c] (std::int64_t i)
        { return std::make_pair ((i / 24) % 2 == 0 ? c.level : -c.level, 0.0f); };
        const auto& s = rig.run (square, 0.5, only (false, false, true, false));
        EXPECT_EQ (s.clip, c.clips) << c.level;

        // Silence follows: the indication stays for just under a second.
        int held = 0;

        for (int t = 0; t < 90; ++t)
            held += rig.tick (constant (0.0f, 0.0f), 800, only (false, false, true, false)).clip ? 1 : 0;

        // 60 ticks of 1/60 s minus the one that ran the hold down to zero.
        EXPECT_NEAR (held, c.clips ? 59 : 0, c.clips ? 1 : 0) << c.level;
    }
}

TEST (Levels, OverloadShowsWhileItsHoldOutlastsTheTick)
{
    // With ticks of 1/8 s the hold of one second runs out on the eighth tick after the overload:
    // the indication shows on the overload's tick and the six after it.
    Rig rig;
    const auto request = only (false, false, true, false);
    EXPECT_TRUE (rig.tick (constant (1.0f, 0.0f), 800, request, 0.125f).clip);

    // The overload's tick and these six add up to 7 * 0.125 = 0.875 s. The next one reaches 1 s
    // exactly, since 1/8 has no rounding error, so the edge can be tested without a tolerance.
    for (int t = 1; t <= 6; ++t)
        EXPECT_TRUE (rig.idle (request, 0.125f).clip) << t;

    EXPECT_FALSE (rig.idle (request, 0.125f).clip);
}

TEST (Levels, RmsHoldsBetweenBurstsAndFallsOnlyOnceStale)
{
    Rig rig;
    const auto request = only (false, false, true, false);
    const auto& s = rig.run (sine (1000.0, 48000.0), 1.0, request);
    const float rms = s.rmsDb[0];
    const float peak = s.peakDb[0];

    // 800-frame ticks hold for 0.12 s: seven idle ticks are a gap between bursts.
    for (int t = 0; t < 7; ++t)
    {
        rig.idle (request);
        EXPECT_EQ (s.rmsDb[0], rms) << t;
    }

    EXPECT_LT (s.peakDb[0], peak);

    // The eighth idle tick brings the idle time to 0.133 s, past the hold of 0.12 s.
    rig.idle (request);
    EXPECT_LT (s.rmsDb[0], rms);
}

TEST (Levels, PeakFallsBy22DbASecondDownToTheFloor)
{
    // With frames of silence (not stale) and with no frames at all (stale): the same fall.
    for (const bool withFrames : { true, false })
    {
        Rig rig;
        rig.tick (constant (1.0f, 0.5f), 800, only (false, false, true, false));

        const auto& s = withFrames ? rig.run (constant (0.0f, 0.0f), 1.0, only (false, false, true, false))
                                   : rig.runIdle (1.0, only (false, false, true, false));
        EXPECT_NEAR (s.peakDb[0], -22.0f, 0.01f);
        EXPECT_NEAR (s.peakDb[1], -6.0206f - 22.0f, 0.01f);

        // Together with the first second this makes 4.6 s, and 4.6 * 22 = 101.2 dB is more than
        // the way from 0 dB to the floor, so the left channel reaches the clamp at -100 dB as
        // well.
        rig.runIdle (3.6, only (false, false, true, false));
        EXPECT_EQ (s.peakDb[0], -100.0f);
        EXPECT_EQ (s.peakDb[1], -100.0f);
        EXPECT_LT (s.rmsDb[0], -60.0f); // decays with 0.25 s while stale
    }
}

TEST (Levels, SilenceReadsTheFloorNeverMinusInfinity)
{
    Rig rig;
    const auto& s = rig.run (constant (0.0f, 0.0f), 0.5, allStages());

    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ (s.rmsDb[c], -100.0f);
        EXPECT_EQ (s.peakDb[c], -100.0f);
    }

    EXPECT_LT (s.correlation, 0.02f); // glides toward the raw 0 of silence
    EXPECT_EQ (s.stereoWidth, 0.0f);
    EXPECT_EQ (s.waveRms[s.waveColumns - 2], 0.0f);
}

//==============================================================================
TEST (Stereo, CorrelationAndWidthOfChannelPairs)
{
    struct Case
    {
        const char* name;
        float left;
        float right;
        float correlation;
        float width;
    };
    // With one channel silent, L + R and L - R carry the same energy. The difference then holds
    // half of the total, and the square root of that half gives 70.7. Opposite channels put
    // everything into the difference and give 100.
    const float uncorrelatedWidth = 100.0f * std::sqrt (0.5f);

    for (const auto& c :
         { Case { "identical", 1.0f, 1.0f, 1.0f, 0.0f }, Case { "opposite", 0.7f, -0.7f, -1.0f, 100.0f },
           Case { "right silent", 0.5f, 0.0f, 0.0f, uncorrelatedWidth },
           Case { "left silent", 0.0f, 0.9f, 0.0f, uncorrelatedWidth } })
    {
        Rig rig;
        const auto& s = rig.run (sine (440.0, 48000.0, c.left, c.right), 1.5, only (false, true, false, false));
        EXPECT_NEAR (s.correlation, c.correlation, 1.0e-4f) << c.name;
        EXPECT_NEAR (s.stereoWidth, c.width, 1.0e-2f) << c.name;
        EXPECT_EQ (s.stereoPoints, 2048) << c.name;
    }
}

TEST (Stereo, CorrelationAndWidthGlideWithA012SecondTimeConstant)
{
    // From the fresh readings (correlation 1, width 0) toward opposite channels (-1, 100).
    for (const float dt : { 1.0f / 60.0f, 0.05f, 0.2f })
    {
        Rig rig;
        // The same 4800 frames come with three tick lengths, because the glide follows dt and not
        // the frame count: dt = 0.05 gives k = 0.341, correlation 0.318 and width 34.1.
        const auto& s = rig.tick (sine (440.0, 48000.0, 0.5f, -0.5f), 4800, only (false, true, false, false), dt);
        const float k = 1.0f - std::exp (-dt / 0.12f);
        EXPECT_NEAR (s.correlation, 1.0f - 2.0f * k, 1.0e-5f) << dt;
        EXPECT_NEAR (s.stereoWidth, 100.0f * k, 1.0e-3f) << dt;
    }
}

TEST (Stereo, CloudIsEverySecondSampleAcrossOddBlocksAndEmptiesWhenStale)
{
    Rig rig;
    const Signal counter = [] (std::int64_t i) { return std::make_pair (static_cast<float> (i), 0.5f); };
    const auto request = only (false, true, false, false);

    // Odd frame counts: the every-second rule carries from one tick to the next.
    for (int t = 0; t < 20; ++t)
    {
        const auto& s = rig.tick (counter, 801, request);
        ASSERT_TRUE (rig.probe().pairCounter() == 0 || rig.probe().pairCounter() == 1);

        // The first tick ends with frame 800, so 802 must come next; if the pairing restarted with
        // each tick, 801 would follow and the step would be 1.
        for (int i = 1; i < s.stereoPoints; ++i)
            ASSERT_EQ (s.stereoLeft[i] - s.stereoLeft[i - 1], 2.0f) << t;

        ASSERT_EQ (static_cast<std::int64_t> (s.stereoLeft[s.stereoPoints - 1]) % 2, 0);
    }

    const auto& s = rig.probe().snapshot();
    EXPECT_EQ (s.stereoPoints, 2048);
    // 20 * 801 frames end with index 16019, which is odd, so the newest point is 16018.
    EXPECT_EQ (s.stereoLeft[2047], static_cast<float> (20 * 801 - 1 - (20 * 801 - 1) % 2));

    // Idle but within the hold time: everything stays; once stale the cloud empties.
    const float correlation = s.correlation;
    rig.idle (request);
    EXPECT_EQ (s.stereoPoints, 2048);
    EXPECT_EQ (s.correlation, correlation);

    rig.runIdle (1.0, request);
    EXPECT_EQ (s.stereoPoints, 0);
    EXPECT_LT (std::abs (s.correlation), 0.01f * std::abs (correlation));
    EXPECT_LT (s.stereoWidth, 1.0f);
}

//==============================================================================
struct Grouping
{
    double rate;
    float seconds;
    // Stored columns that the history spans, before grouping.
    double inView;
    // Stored columns merged into one output column, a power of two.
    std::int64_t group;
};

TEST (Waveform, HistoryIsGroupedIntoAtMost2048Columns)
{
    // The examples of the grouping rule, and the limits of the history.
    for (const auto& g : { Grouping { 44100.0, 4.0f, 4009.0909, 2 }, Grouping { 44100.0, 8.0f, 8018.1818, 4 },
                           Grouping { 48000.0, 1.0f, 1021.2766, 1 }, Grouping { 96000.0, 2.0f, 2042.5532, 1 },
                           Grouping { 48000.0, 0.5f, 1021.2766, 1 }, Grouping { 48000.0, 20.0f, 8170.2128, 4 } })
    {
        // At 44.1 kHz a column holds 44 samples, so 4 s are 4 * 44100 / 44 = 4009.09 columns; in
        // pairs that is 2004.5, which fits. 2 s at 96 kHz still fit singly with 2042.6. Histories
        // of 0.5 s and 20 s are taken as 1 s and 8 s.
        Rig rig (g.rate);
        const auto request = allStages (g.seconds);
        const auto& s = rig.run (constant (0.5f, -0.5f), 0.5, request);

        EXPECT_EQ (s.waveSeconds, std::clamp (g.seconds, 1.0f, 8.0f));
        EXPECT_NEAR (s.waveSpan * static_cast<double> (g.group), g.inView, 1.0e-3) << g.rate << " " << g.seconds;
        EXPECT_NEAR (s.waveSpan, g.inView / static_cast<double> (g.group), 1.0e-3);
        EXPECT_LE (s.waveColumns, 2048);
        EXPECT_GE (s.waveColumns, static_cast<std::int32_t> (std::ceil (s.waveSpan)));
        // The start is negative while the recording is shorter than the history, as here, where
        // half a second is fed to views of at least one second.
        EXPECT_EQ (s.waveStart, static_cast<std::int64_t> (std::floor (s.waveEnd - s.waveSpan)));
    }
}

// The waveform as the rebuild's steps give it, one stored column at a time.
struct ReferenceWaveform
{
    std::vector<float> mins, maxs, rms;
    std::int64_t start = 0;
    double end = 0.0, span = 0.0;
};

// Builds the expected picture from the probe's stored columns, so it covers grouping and placement
// but not how samples became columns. Column numbers are absolute, counted from the start of the
// recording.
ReferenceWaveform referenceWaveform (const SignalAnalyzerProbe& p, double rate, float seconds)
{
    const float s = std::clamp (seconds, 1.0f, 8.0f);
    const double inView = std::clamp (static_cast<double> (s) * rate / p.samplesPerColumn(), 1.0, 16382.0);
    std::int64_t group = 1;

    // The two extra columns allow for partly covered ones at the edges of the view. At 48128 Hz
    // and 8 s there are 8192 stored columns: groups of four give 2048 + 2, which is too many, so
    // the group becomes 8.
    while (std::ceil (inView / static_cast<double> (group)) + 2.0 > 2048.0)
        group *= 2;

    ReferenceWaveform w;
    w.span = inView / static_cast<double> (group);
    // The pending column counts by its filled fraction, so the end moves with the samples instead
    // of jumping a whole column at a time.
    w.end = (static_cast<double> (p.pendingCount()) / p.samplesPerColumn() + static_cast<double> (p.completedColumns()))
        / static_cast<double> (group);
    w.start = static_cast<std::int64_t> (std::floor (w.end - w.span));
    const auto count = std::clamp<std::int64_t> (static_cast<std::int64_t> (std::ceil (w.end)) - w.start, 1, 2048);
    const std::int64_t oldest = p.completedColumns() - p.columnFill();

    for (std::int64_t k = 0; k < count; ++k)
    {
        // Starting at 0 makes each column include the zero line and leaves a column without data
        // blank.
        float mn = 0.0f, mx = 0.0f;
        double sum = 0.0;

        for (std::int64_t j = 0; j < group; ++j)
        {
            // Groups begin at multiples of the group size in absolute numbers, so a stored column
            // keeps the same partners while the view scrolls. With groups of 2, output column 5
            // merges 10 and 11.
            const std::int64_t c = (w.start + k) * group + j;

            if (c >= oldest && c < p.completedColumns())
            {
                mn = std::min (p.columnMin (c), mn);
                mx = std::max (p.columnMax (c), mx);
                sum += p.columnMeanSquare (c) * p.samplesPerColumn();
            }
            else if (p.pendingCount() > 0 && c == p.completedColumns())
            {
                mn = std::min (p.pendingMin(), mn);
                mx = std::max (p.pendingMax(), mx);
                sum += p.pendingSum();
            }
        }

        w.mins.push_back (mn);
        w.maxs.push_back (mx);
        // The divisor is the full group even when part of it is pending or absent, so an
        // unfinished column reads low until it fills.
        w.rms.push_back (static_cast<float> (
            std::sqrt (sum / (static_cast<double> (p.samplesPerColumn()) * static_cast<double> (group)))));
    }

    return w;
}

TEST (Waveform, ColumnsEqualTheRebuildStepsEvaluatedDirectly)
{
    struct Case
    {
        double rate;
        float seconds;
        int frames;
    };

    // Short and long recordings, a ring that has wrapped, every group size the rates can give
    // (48128 = 47 x 1024 Hz reaches groups of eight).
    for (const auto& c : { Case { 44100.0, 4.0f, 30000 }, Case { 48000.0, 1.0f, 1234567 },
                           Case { 48000.0, 8.0f, 1000000 }, Case { 48128.0, 8.0f, 900001 },
                           Case { 96000.0, 2.0f, 200000 }, Case { 1024.0, 8.0f, 20001 }, Case { 44100.0, 8.0f, 5 } })
    {
        Rig rig (c.rate);
        juce::Random random (11);
        const Signal noise = [&random] (std::int64_t)
        { return std::make_pair (random.nextFloat() - 0.7f, random.nextFloat() * 0.5f - 0.2f); };
        const auto request = allStages (c.seconds);
        auto probe = rig.probe();

        for (int done = 0; done < c.frames;)
        {
            // At most 30000 frames a tick stay below the FIFO's 32768 slots.
            const int frames = std::min (30000, c.frames - done);
            rig.tick (noise, frames, request);
            done += frames;
        }

        const auto& s = probe.snapshot();
        const auto expected = referenceWaveform (probe, c.rate, c.seconds);
        ASSERT_EQ (s.waveColumns, static_cast<std::int32_t> (expected.mins.size())) << c.rate;
        EXPECT_EQ (s.waveStart, expected.start);
        EXPECT_EQ (s.waveEnd, expected.end);
        EXPECT_EQ (s.waveSpan, expected.span);

        for (std::size_t k = 0; k < expected.mins.size(); ++k)
        {
            // Equality without a tolerance also pins down the order of the floating-point steps: a
            // reordered sum can fail here although the picture looks the same.
            ASSERT_EQ (s.waveMin[k], expected.mins[k]) << c.rate << " column " << k;
            ASSERT_EQ (s.waveMax[k], expected.maxs[k]) << c.rate << " column " << k;
            ASSERT_EQ (s.waveRms[k], expected.rms[k]) << c.rate << " column " << k;
        }

        for (std::size_t k = expected.mins.size(); k < 2048; ++k)
            ASSERT_TRUE (s.waveMin[k] == 0.0f && s.waveMax[k] == 0.0f && s.waveRms[k] == 0.0f) << k;
    }
}

TEST (Waveform, ColumnsBeforeTheRecordingStayEmpty)
{
    // 500 stored columns with an 8 s history at 44.1 kHz: four stored columns per output column.
    Rig rig (44100.0);
    // 22000 frames fill exactly 500 columns and leave nothing pending. The view starts at floor
    // (125 - 2004.5) = -1880, so 2005 columns are shown and the first 1880 are empty.
    const auto& s = rig.tick (constant (0.5f, 0.25f), 500 * 44, allStages (8.0f));
    ASSERT_EQ (rig.probe().completedColumns(), 500);
    EXPECT_DOUBLE_EQ (s.waveEnd, 125.0);

    int filled = 0;

    for (int k = 0; k < s.waveColumns; ++k)
    {
        const bool empty = s.waveMin[k] == 0.0f && s.waveMax[k] == 0.0f && s.waveRms[k] == 0.0f;
        filled += empty ? 0 : 1;

        if (! empty)
        {
            EXPECT_EQ (s.waveMax[k], 0.5f);
            EXPECT_EQ (s.waveMin[k], 0.0f); // every column spans 0
            EXPECT_NEAR (s.waveRms[k], std::sqrt ((0.25f + 0.0625f) * 0.5f), 1.0e-6f);
        }
    }

    EXPECT_EQ (filled, 125);
    EXPECT_EQ (s.waveStart + s.waveColumns, 125);
}

TEST (Waveform, PositionIncludesTheFractionOfThePendingColumn)
{
    // 10 whole columns and 20 of 47 samples at 48 kHz, 1 s history (no grouping).
    Rig rig (48000.0);
    const auto& s = rig.tick (constant (-0.25f, 0.125f), 10 * 47 + 20, allStages (1.0f));

    EXPECT_DOUBLE_EQ (s.waveEnd, 10.0 + 20.0 / 47.0);
    // 10.43 - 1021.28 = -1010.85, which floor takes to -1011; a plain cast would give -1010.
    EXPECT_EQ (s.waveStart, static_cast<std::int64_t> (std::floor (10.0 + 20.0 / 47.0 - 1021.2765957446809)));
    EXPECT_EQ (s.waveMin[s.waveColumns - 1], -0.25f); // the pending column is shown
    // The sum over 20 samples is divided by the column's full 47, which gives 0.129 instead of the
    // 0.198 of a complete column.
    EXPECT_NEAR (s.waveRms[s.waveColumns - 1], std::sqrt (20.0f * (0.0625f + 0.015625f) * 0.5f / 47.0f), 1.0e-6f);

    // Grouped (4 s at 48 kHz: pairs of columns).
    Rig grouped (48000.0);
    const auto& g = grouped.tick (constant (0.5f, 0.5f), 7 * 47 + 30, allStages (4.0f));
    EXPECT_DOUBLE_EQ (g.waveEnd, (7.0 + 30.0 / 47.0) / 2.0);
}

TEST (Waveform, RebuildsOnlyForNewFramesOrANewHistoryLength)
{
    Rig rig;
    auto request = allStages (4.0f);
    const auto& s = rig.run (sine (100.0, 48000.0), 0.2, request);
    const auto identity = s.waveIdentity;
    EXPECT_EQ (identity, 12); // one rebuild per tick that brought frames

    rig.idle (request);
    EXPECT_EQ (s.waveIdentity, identity);

    request.historySeconds = 1.0f;
    // Without new frames the changed length alone causes a rebuild, and the idle tick after it
    // shows that this happens once.
    rig.idle (request);
    EXPECT_EQ (s.waveIdentity, identity + 1);
    EXPECT_EQ (s.waveSeconds, 1.0f);

    rig.idle (request);
    EXPECT_EQ (s.waveIdentity, identity + 1);

    // Not requested: no rebuild, and a later request starts from an empty history.
    rig.tick (sine (100.0, 48000.0), 800, only (true, true, true, false));
    EXPECT_EQ (s.waveIdentity, identity + 1);
    // 47 frames are exactly one column at 48 kHz; had the earlier columns been kept, the count and
    // the end would be far higher.
    rig.tick (sine (100.0, 48000.0), 47, request);
    EXPECT_EQ (rig.probe().completedColumns(), 1);
    EXPECT_DOUBLE_EQ (s.waveEnd, 1.0);
}
} // namespace
