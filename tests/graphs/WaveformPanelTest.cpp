#include "graphs/WaveformPanel.h"
#include "ui_kit/KorluneLookAndFeel.h"

#include "tests/graphs/GraphTestHelpers.h"
#include "tools/gallery/GraphSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace orvex
{
namespace
{
struct PanelRig
{
    Preferences prefs;
    KorluneLookAndFeel lookAndFeel;
    std::unique_ptr<WaveformPanel> panel = std::make_unique<WaveformPanel> (prefs);

    PanelRig (int w, int h, bool compact = false, bool detached = false)
    {
        panel->setLookAndFeel (&lookAndFeel);
        panel->compact = compact;
        panel->detached = detached;
        panel->setSize (w, h);
    }

    ~PanelRig() { panel->setLookAndFeel (nullptr); }

    std::vector<juce::Point<float>> maxPoints()
    {
        panel->updatePaths();
        return test::pathPoints (panel->getMaxLine());
    }
};

// A snapshot with every column at ±level and the given timing.
std::unique_ptr<AnalysisSnapshot> timedSnapshot (double span, std::int64_t start, double end, int columns,
                                                 float level = 0.1f)
{
    auto s = std::make_unique<AnalysisSnapshot>();
    for (int i = 0; i < AnalysisSnapshot::maxWaveColumns; ++i)
    {
        s->waveMin[i] = -level;
        s->waveMax[i] = level;
    }
    s->waveSpan = span;
    s->waveStart = start;
    s->waveEnd = end;
    s->waveColumns = columns;
    s->waveIdentity = 1;
    return s;
}

juce::Image paintPanel (PanelRig& rig, float scale)
{
    return test::paintAt (*rig.panel, scale, [&] (juce::Graphics& g) { rig.panel->paint (g); });
}

// The pixels the plot's clip reaches at `scale`.
juce::Rectangle<int> plotPixels (const WaveformPanel& panel, float scale)
{
    return (panel.getPlotArea().toNearestInt().toFloat() * scale).getSmallestIntegerContainer();
}

// Paints the panel with `snapshot` and again with a silent history, which draws the background
// alone: outside the plot the two must not differ by a pixel.
::testing::AssertionResult drawsOnlyInsideThePlot (PanelRig& rig, const AnalysisSnapshot& snapshot, float scale)
{
    rig.panel->pushSnapshot (snapshot, true);
    const auto drawn = paintPanel (rig, scale);
    rig.panel->pushSnapshot (*timedSnapshot (2048.0, 0, 2048.0, 2048, 0.0f), true);
    const auto bare = paintPanel (rig, scale);
    const auto inside = plotPixels (*rig.panel, scale);

    for (int y = 0; y < drawn.getHeight(); ++y)
        for (int x = 0; x < drawn.getWidth(); ++x)
            if (! inside.contains (x, y) && drawn.getPixelAt (x, y) != bare.getPixelAt (x, y))
                return ::testing::AssertionFailure()
                    << "drawn at " << x << ", " << y << " outside " << inside.toString();

    return ::testing::AssertionSuccess();
}

// The envelope from its rules, from the snapshot alone: drawn columns of e data columns each, at
// multiples of e in absolute position (or spread evenly when the columns carry no timing), each
// from the lowest minimum to the highest maximum and always across the centre line.
struct Envelope
{
    juce::Path maxLine, minLine, outline;
};

Envelope envelopeAsSpecified (const AnalysisSnapshot& s, juce::Rectangle<float> plot)
{
    auto n = juce::jmin (static_cast<int> (s.waveColumns), 2048);
    if (n < 2)
        n = 1;

    const auto plotW = plot.getWidth(), plotH = plot.getHeight();
    const auto centreY = plot.getY() + plotH / 2.0f;
    const auto timed = s.waveSpan > 0.0;
    auto e = static_cast<std::int64_t> (
        std::ceil ((timed ? s.waveSpan : n) / juce::jmax (1.0, static_cast<double> (plotW))));
    if (e < 2)
        e = 1;

    const auto floorDiv = [] (std::int64_t a, std::int64_t b)
    { return static_cast<std::int64_t> (std::floor (static_cast<double> (a) / static_cast<double> (b))); };
    const std::int64_t base = timed ? floorDiv (s.waveStart, e) * e : 0;
    const auto drawn = timed ? static_cast<int> (floorDiv (s.waveStart - base + n - 1, e) + 1)
                             : juce::jmax (1, juce::jmin (n, static_cast<int> (std::ceil (plotW))));

    Envelope envelope;
    std::vector<juce::Point<float>> lows;
    float thickness = 0.0f, h = 0.0f, yHi = 0.0f, yLo = 0.0f;

    for (int i = 0; i < drawn; ++i)
    {
        const auto from = timed ? juce::jmax<std::int64_t> (0, base + i * e - s.waveStart) : n * i / drawn;
        const auto to = timed ? juce::jmin<std::int64_t> (n, base + (i + 1) * e - s.waveStart) : n * (i + 1) / drawn;
        float lo = 0.0f, hi = 0.0f;
        for (auto k = from; k < to; ++k)
        {
            lo = juce::jmin (lo, s.waveMin[k]);
            hi = juce::jmax (hi, s.waveMax[k]);
        }

        const auto ed = static_cast<double> (e);
        const auto xc = timed ? plot.getRight()
                + static_cast<float> ((i * ed + static_cast<double> (base) + 0.5 * ed - s.waveEnd) / s.waveSpan) * plotW
                              : plot.getX() + (static_cast<float> (i) + 0.5f) * plotW / static_cast<float> (drawn);
        h = timed ? static_cast<float> (0.5 * ed / s.waveSpan) * plotW : plotW / (2.0f * static_cast<float> (drawn));
        yHi = centreY - juce::jlimit (-1.0f, 1.0f, hi) * plotH * 0.46f;
        yLo = centreY - juce::jlimit (-1.0f, 1.0f, lo) * plotH * 0.46f;

        if (i == 0)
        {
            envelope.maxLine.startNewSubPath (xc - h, yHi);
            envelope.outline.startNewSubPath (xc - h, yHi);
            envelope.minLine.startNewSubPath (xc - h, yLo);
        }

        envelope.maxLine.lineTo (xc, yHi);
        envelope.outline.lineTo (xc, yHi);
        envelope.minLine.lineTo (xc, yLo);
        lows.emplace_back (xc, yLo);
        thickness = juce::jmax (thickness, yLo - yHi);
    }

    const auto xEnd = lows.back().x + h;
    envelope.maxLine.lineTo (xEnd, yHi);
    envelope.minLine.lineTo (xEnd, yLo);
    envelope.outline.lineTo (xEnd, yHi);
    envelope.outline.lineTo (xEnd, yLo);
    for (auto low = lows.rbegin(); low != lows.rend(); ++low)
        envelope.outline.lineTo (*low);
    envelope.outline.lineTo (lows.front().x - h, lows.front().y);
    envelope.outline.closeSubPath();

    if (thickness < 0.2f)
        return {};

    return envelope;
}

// The panel from its drawing rules, drawn straight: the cached background stretched over the bounds, then
// within the plot the envelope filled and its two lines stroked in the colour map's middle mixed
// 0.65 of the way toward the theme's text colour, at alpha 0.92.
void paintPanelAsSpecified (WaveformPanel& panel, const AnalysisSnapshot& snapshot, int style, juce::Graphics& g)
{
    const auto& theme = korluneui::Theme::forComponent (panel);
    const auto envelope = envelopeAsSpecified (snapshot, panel.getPlotArea());
    g.drawImage (panel.getBackground().getImage(), panel.getLocalBounds().toFloat(),
                 juce::RectanglePlacement::stretchToFit);

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (panel.getPlotArea().toNearestInt());
    g.setColour (theme.colourMapColour (0.5f).interpolatedWith (theme.textColour, 0.65f).withAlpha (0.92f));

    if (style != 0)
        g.fillPath (envelope.outline);

    if (style != 1)
    {
        const juce::PathStrokeType stroke (0.8f, juce::PathStrokeType::curved, juce::PathStrokeType::butt);
        g.strokePath (envelope.maxLine, stroke);
        g.strokePath (envelope.minLine, stroke);
    }
}
} // namespace

// Drawn columns start at multiples of e in absolute position, so they do not shift against the
// data as the history scrolls; untimed columns spread evenly.
TEST (WaveformPanel, GroupsColumnsAlignedToTheHistory)
{
    struct Case
    {
        double span;
        std::int64_t start;
        double end;
        int columns, plotWidth;
        std::int64_t perColumn, base;
        int drawn;
    };

    for (const auto& c : { Case { 2048.0, -100, 1948.0, 2048, 1000, 3, -102, 684 },
                           Case { 2004.5, 12346, 14350.25, 2006, 842, 3, 12345, 669 },
                           Case { 1021.28, 7, 1028.0, 1023, 1000, 2, 6, 512 },
                           Case { 0.0, 0, 0.0, 500, 1000, 1, 0, 500 }, Case { 0.0, 40, 0.0, 2048, 300, 7, 0, 300 } })
    {
        SCOPED_TRACE (c.span);
        PanelRig rig (c.plotWidth + 40, 400);
        auto snapshot = timedSnapshot (c.span, c.start, c.end, c.columns);
        rig.panel->pushSnapshot (*snapshot, true);
        const auto points = rig.maxPoints();
        const auto plot = rig.panel->getPlotArea();

        // A start point, one point per drawn column and an end point.
        ASSERT_EQ (static_cast<int> (points.size()), c.drawn + 2);

        if (c.span > 0.0)
        {
            const auto plotWidth = static_cast<double> (plot.getWidth());
            const auto columnWidth = static_cast<double> (c.perColumn) / c.span * plotWidth;
            const auto firstLeft =
                static_cast<double> (plot.getRight()) + (static_cast<double> (c.base) - c.end) / c.span * plotWidth;
            EXPECT_NEAR (static_cast<double> (points[0].x), firstLeft, 1.0e-3);
            EXPECT_NEAR (static_cast<double> (points[1].x - points[0].x), 0.5 * columnWidth, 1.0e-3);
            EXPECT_NEAR (static_cast<double> (points[2].x - points[1].x), columnWidth, 1.0e-3);
        }
        else
        {
            EXPECT_FLOAT_EQ (points[0].x, plot.getX());
            EXPECT_NEAR (points[1].x, plot.getX() + 0.5f * plot.getWidth() / static_cast<float> (c.drawn), 1.0e-3);
            EXPECT_NEAR (points.back().x, plot.getRight(), 1.0e-3);
        }
    }

    // The data land in the drawn column of their absolute position: with e = 3 and base -102,
    // column 0 holds position -100 (element 0) alone and column 1 positions -99..-97.
    PanelRig rig (1040, 400);
    auto snapshot = timedSnapshot (2048.0, -100, 1948.0, 2048);
    snapshot->waveMax[1] = 0.9f;
    rig.panel->pushSnapshot (*snapshot, true);
    const auto points = rig.maxPoints();
    const auto plot = rig.panel->getPlotArea();
    const auto yOf = [&plot] (float v) { return plot.getCentreY() - v * plot.getHeight() * 0.46f; };
    EXPECT_FLOAT_EQ (points[1].y, yOf (0.1f));
    EXPECT_FLOAT_EQ (points[2].y, yOf (0.9f));
    EXPECT_FLOAT_EQ (points[3].y, yOf (0.1f));
}

TEST (WaveformPanel, ScrollingMovesAColumnByPlotWidthOverSpan)
{
    PanelRig rig (1040, 400);
    const auto plot = rig.panel->getPlotArea();
    std::vector<float> spikeX;

    // The same absolute column (position 500) as the history moves on by one column a tick.
    for (std::int64_t tick = 0; tick < 4; ++tick)
    {
        auto snapshot = timedSnapshot (2048.0, -100 + tick, 1948.0 + static_cast<double> (tick), 2048);
        snapshot->waveMax[500 - (-100 + tick)] = 0.9f;
        snapshot->waveIdentity = tick + 1;
        rig.panel->pushSnapshot (*snapshot, false);
        const auto points = rig.maxPoints();
        const auto peak = std::min_element (points.begin(), points.end(), [] (auto a, auto b) { return a.y < b.y; });
        spikeX.push_back (peak->x);
    }

    for (size_t i = 1; i < spikeX.size(); ++i)
        EXPECT_NEAR (spikeX[i] - spikeX[i - 1], -plot.getWidth() / 2048.0f, 1.0e-3f);
}

TEST (WaveformPanel, NearlySilentHistoriesDrawNothing)
{
    struct Case
    {
        float level;
        bool drawn;
    };

    // On a 1000-pixel-high plot, ±0.0002 spans 0.18 pixels, ±0.0005 spans 0.46.
    for (const auto& c : { Case { 0.0f, false }, Case { 0.0002f, false }, Case { 0.0005f, true } })
    {
        PanelRig rig (400, 1057);
        ASSERT_EQ (rig.panel->getPlotArea().getHeight(), 1000.0f);
        rig.panel->pushSnapshot (*timedSnapshot (2048.0, 0, 2048.0, 2048, c.level), true);
        rig.panel->updatePaths();
        EXPECT_EQ (! rig.panel->getEnvelope().isEmpty(), c.drawn) << c.level;
        EXPECT_EQ (! rig.panel->getMaxLine().isEmpty(), c.drawn) << c.level;
        EXPECT_EQ (! rig.panel->getMinLine().isEmpty(), c.drawn) << c.level;
    }

    // Silence paints the background alone.
    PanelRig rig (300, 200);
    const auto background = test::paintAt (*rig.panel, 1.0f, [&] (juce::Graphics& g) { rig.panel->paint (g); });
    rig.panel->pushSnapshot (*timedSnapshot (2048.0, 0, 2048.0, 2048, 0.0f), true);
    const auto silent = test::paintAt (*rig.panel, 1.0f, [&] (juce::Graphics& g) { rig.panel->paint (g); });
    EXPECT_EQ (test::compareImages (background, silent).worst, 0);
}

// Timing no analysis produces (not finite, or far beyond any history) never draws outside the
// plot; columns whose timing is not finite are spread evenly and still show.
TEST (WaveformPanel, DrawsWhateverTheTimingSays)
{
    struct Case
    {
        double span, end;
        bool shows;
    };

    const auto nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();

    for (const auto& c :
         { Case { nan, 100.0, true }, Case { 2048.0, nan, true }, Case { inf, 100.0, true },
           Case { 2048.0, -inf, true }, Case { 2048.0, 1.0e300, false }, Case { 1.0e-300, 5.0, false } })
    {
        SCOPED_TRACE (juce::String (c.span) + " " + juce::String (c.end));
        PanelRig rig (300, 200);
        const auto snapshot = timedSnapshot (c.span, 0, c.end, 2048, 0.5f);
        EXPECT_TRUE (drawsOnlyInsideThePlot (rig, *snapshot, 1.0f));

        if (c.shows)
        {
            const auto bare = paintPanel (rig, 1.0f);
            rig.panel->pushSnapshot (*snapshot, true);
            EXPECT_FALSE (test::differingArea (paintPanel (rig, 1.0f), bare).isEmpty());
        }
    }
}

TEST (WaveformPanel, ClampsToTheFullScaleLines)
{
    PanelRig rig (400, 300);
    auto snapshot = timedSnapshot (2048.0, 0, 2048.0, 2048);
    snapshot->waveMax[300] = 3.0f;
    snapshot->waveMin[700] = -5.0f;
    snapshot->waveMax[900] = std::numeric_limits<float>::infinity();
    rig.panel->pushSnapshot (*snapshot, true);
    rig.panel->updatePaths();

    const auto plot = rig.panel->getPlotArea();
    const auto bounds = rig.panel->getEnvelope().getBounds();
    EXPECT_FLOAT_EQ (bounds.getY(), plot.getCentreY() - 0.46f * plot.getHeight());
    EXPECT_FLOAT_EQ (bounds.getBottom(), plot.getCentreY() + 0.46f * plot.getHeight());
}

TEST (WaveformPanel, TakesASnapshotOnlyWhenNewUnlessForced)
{
    struct Case
    {
        bool frozen, force, sameIdentity, taken;
    };

    for (const auto& c :
         { Case { false, false, false, true }, Case { false, false, true, false }, Case { false, true, true, true },
           Case { true, false, false, false }, Case { true, true, false, true } })
    {
        PanelRig rig (400, 300);
        auto first = timedSnapshot (2048.0, 0, 2048.0, 2048);
        first->waveIdentity = 5;
        rig.panel->pushSnapshot (*first, true);
        rig.panel->updatePaths();
        ASSERT_FALSE (rig.panel->isDirty());

        rig.prefs.frozen = c.frozen;
        auto next = timedSnapshot (2048.0, 10, 2058.0, 2048, 0.5f);
        next->waveIdentity = c.sameIdentity ? 5 : 6;
        rig.panel->pushSnapshot (*next, c.force);

        EXPECT_EQ (rig.panel->isDirty(), c.taken) << c.frozen << c.force << c.sameIdentity;
        EXPECT_EQ (rig.panel->getWaveIdentity(), c.taken ? next->waveIdentity : 5);
    }
}

TEST (WaveformPanel, CopiesTheDisplayAndMarksOnlyRealChanges)
{
    Preferences prefs;
    WaveformPanel source (prefs), copy (prefs);
    copy.setSize (400, 300);
    auto snapshot = timedSnapshot (2048.0, 0, 2048.0, 100);
    snapshot->waveIdentity = 9;
    source.pushSnapshot (*snapshot, false);

    copy.copyDisplayFrom (source);
    EXPECT_TRUE (copy.isDirty());
    EXPECT_EQ (copy.getWaveIdentity(), 0); // the identity stays the session panel's
    copy.updatePaths();

    copy.copyDisplayFrom (source);
    EXPECT_FALSE (copy.isDirty());

    // An element beyond the valid columns counts too.
    snapshot->waveMax[2000] = 0.7f;
    source.pushSnapshot (*snapshot, true);
    copy.copyDisplayFrom (source);
    EXPECT_TRUE (copy.isDirty());
    copy.updatePaths();

    snapshot->waveEnd += 0.25;
    source.pushSnapshot (*snapshot, true);
    copy.copyDisplayFrom (source);
    EXPECT_TRUE (copy.isDirty());
    copy.updatePaths();

    // A NaN never equals itself: the copy always counts as changed.
    snapshot->waveMin[3] = std::numeric_limits<float>::quiet_NaN();
    source.pushSnapshot (*snapshot, true);
    copy.copyDisplayFrom (source);
    copy.updatePaths();
    copy.copyDisplayFrom (source);
    EXPECT_TRUE (copy.isDirty());
}

TEST (WaveformPanel, TimeLabelsForEachHistoryLength)
{
    const std::vector<std::pair<int, std::vector<juce::String>>> cases = {
        { 1, { "-1 s", "-0.75 s", "-0.50 s", "-0.25 s", "0 s" } },
        { 2, { "-2 s", "-1.50 s", "-1 s", "-0.50 s", "0 s" } },
        { 4, { "-4 s", "-3 s", "-2 s", "-1 s", "0 s" } },
        { 8, { "-8 s", "-6 s", "-4 s", "-2 s", "0 s" } },
    };

    for (const auto& [seconds, labels] : cases)
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ (WaveformPanel::timeLabel (k, seconds), labels[static_cast<size_t> (k)]) << seconds << " " << k;
}

// The history length, the layout and the detached flag are part of the background's key: each
// combination has an image of its own and leaves the others in the cache.
TEST (WaveformPanel, LayoutAndHistoryKeyTheBackground)
{
    auto& cache = GraphBackgroundCache::instance();
    PanelRig rig (517, 301);
    std::vector<GraphBackgroundKey> keys;

    struct Case
    {
        int window;
        bool compact, detached;
        int flags;
    };

    for (const auto& c : { Case { 0, false, false, 0x00 }, Case { 3, false, false, 0x30 },
                           Case { 3, true, false, 0x32 }, Case { 1, false, true, 0x11 } })
    {
        rig.prefs.waveformWindow = c.window;
        rig.panel->compact = c.compact;
        rig.panel->detached = c.detached;
        rig.panel->resized();
        EXPECT_EQ (rig.panel->windowIndex, c.window);
        keys.push_back ({ graphKinds::waveform, 517, 301, rig.lookAndFeel.themeIndex, c.flags, 0 });

        // This combination's image, and every earlier one still cached beside it.
        for (const auto& key : keys)
        {
            const auto entry = std::find_if (cache.getEntries().begin(), cache.getEntries().end(),
                                             [&key] (const auto& e) { return e.key == key; });
            ASSERT_NE (entry, cache.getEntries().end()) << key.layoutFlags;
            if (key == keys.back())
            {
                EXPECT_EQ (rig.panel->getBackground().getImage(), entry->image);
            }
        }
    }
}

TEST (WaveformPanel, LayoutAtTheSmallestSizes)
{
    struct Case
    {
        int w, h;
        bool compact, detached;
        juce::Rectangle<float> plot;
    };

    for (const auto& c :
         { Case { 41, 100, false, false, { 30, 35, 1, 43 } }, Case { 42, 100, false, false, { 30, 35, 2, 43 } },
           Case { 200, 58, false, false, { 30, 35, 160, 1 } }, Case { 200, 59, false, false, { 30, 35, 160, 2 } },
           Case { 200, 29, true, false, { 30, 6, 160, 1 } }, Case { 200, 30, false, true, { 30, 6, 160, 2 } },
           Case { 1, 1, false, false, { 30, 35, 1, 1 } } })
    {
        PanelRig rig (c.w, c.h, c.compact, c.detached);
        EXPECT_EQ (rig.panel->getPlotArea(), c.plot) << c.w << " x " << c.h;
        EXPECT_EQ (rig.panel->detachButton.getBounds(), juce::Rectangle<int> (c.w - 28, 2, 22, 22));

        // Full-scale noise stays inside the plot at any of them.
        EXPECT_TRUE (drawsOnlyInsideThePlot (rig, *signals::snapshotOf (signals::Kind::noise, 0.5), 2.0f))
            << c.w << " x " << c.h;
    }

    // A zero size changes nothing.
    PanelRig rig (300, 200);
    const auto plot = rig.panel->getPlotArea();
    rig.panel->setSize (0, 200);
    EXPECT_EQ (rig.panel->getPlotArea(), plot);
}

// The envelope drawn into the plot's pixels against the envelope built and drawn from its rules
// by the renderer. The fill is exact; the framework's own rasteriser and its stroke outline
// differ by a few levels on the edges, and by up to a tenth of the range on isolated pixels at
// sharp spikes.
TEST (WaveformPanel, FastDrawingMatchesThePaths)
{
    struct Case
    {
        signals::Kind kind;
        int style;
        float scale;
        int theme, colourMap;
    };

    for (const auto& c :
         { Case { signals::Kind::noise, 2, 1.0f, 1, 0 }, Case { signals::Kind::noise, 2, 2.0f, 3, 4 },
           Case { signals::Kind::stereoMix, 2, 1.0f, 0, 2 }, Case { signals::Kind::stereoMix, 0, 1.0f, 1, 0 },
           Case { signals::Kind::stereoMix, 1, 2.0f, 2, 5 }, Case { signals::Kind::clippingSquare, 2, 1.5f, 1, 0 },
           Case { signals::Kind::mono, 0, 1.5f, 3, 1 } })
    {
        PanelRig rig (852, 589);
        rig.lookAndFeel.setTheme (c.theme);
        rig.lookAndFeel.setColourMap (c.colourMap);
        rig.prefs.style = c.style;
        const auto snapshot = signals::snapshotOf (c.kind);
        rig.panel->pushSnapshot (*snapshot, true);

        const auto fast = paintPanel (rig, c.scale);
        const auto direct =
            test::paintAt (*rig.panel, c.scale,
                           [&] (juce::Graphics& g) { paintPanelAsSpecified (*rig.panel, *snapshot, c.style, g); });
        const auto d = test::compareImages (fast, direct);

        SCOPED_TRACE (juce::String (signals::nameOf (c.kind)) + ", style " + juce::String (c.style) + ", scale "
                      + juce::String (c.scale));
        EXPECT_LE (d.worst, 40);
        EXPECT_LE (d.mean, 0.1);
        EXPECT_LE (d.share, 0.002);
    }
}

// A resize lays the envelope out anew even when the data did not change (frozen, or no new
// snapshot): the panel then draws what a new panel of that size draws.
TEST (WaveformPanel, ResizedPanelDrawsAtItsNewSize)
{
    const auto snapshot = signals::snapshotOf (signals::Kind::stereoMix);
    PanelRig rig (600, 400);
    rig.prefs.frozen = true;
    rig.panel->pushSnapshot (*snapshot, true);
    paintPanel (rig, 1.0f);

    rig.panel->setSize (800, 450);
    PanelRig fresh (800, 450);
    fresh.panel->pushSnapshot (*snapshot, true);
    EXPECT_TRUE (test::differingArea (paintPanel (rig, 1.0f), paintPanel (fresh, 1.0f)).isEmpty());
}

TEST (WaveformPanel, RepaintsReuseThePlotUntilSomethingChanges)
{
    PanelRig rig (600, 400);
    WaveformPanel source (rig.prefs);
    signals::SnapshotMaker maker (signals::Kind::stereoMix);
    maker.run (1.0);
    const auto paint = [&] { test::paintAt (*rig.panel, 1.0f, [&] (juce::Graphics& g) { rig.panel->paint (g); }); };

    source.pushSnapshot (maker.tick(), false);
    rig.panel->copyDisplayFrom (source);
    paint();
    const auto renders = rig.panel->getPlotRenderCount();

    // The same data again: nothing drawn anew.
    rig.panel->copyDisplayFrom (source);
    paint();
    paint();
    EXPECT_EQ (rig.panel->getPlotRenderCount(), renders);

    // New data, another style, another colour map, another scale: drawn anew once each.
    source.pushSnapshot (maker.tick(), false);
    rig.panel->copyDisplayFrom (source);
    paint();
    EXPECT_EQ (rig.panel->getPlotRenderCount(), renders + 1);

    rig.prefs.style = 0;
    paint();
    EXPECT_EQ (rig.panel->getPlotRenderCount(), renders + 2);

    rig.lookAndFeel.setColourMap (4);
    paint();
    EXPECT_EQ (rig.panel->getPlotRenderCount(), renders + 3);

    test::paintAt (*rig.panel, 2.0f, [&] (juce::Graphics& g) { rig.panel->paint (g); });
    EXPECT_EQ (rig.panel->getPlotRenderCount(), renders + 4);
}
} // namespace orvex
