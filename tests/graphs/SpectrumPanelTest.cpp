// The spectrum panel's data, easing, layouts, controls, mouse and magnifier placement, and the
// bounds on what it allocates.
#include "tests/graphs/SpectrumRig.h"
#include "tests/support/AllocationCounter.h"

#include "tools/gallery/AnalyzerFixtures.h"

#include <cmath>
#include <limits>

namespace orvex::test
{
namespace
{
constexpr float tick = 1.0f / 60.0f;

juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             {},
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component,
             &component,
             now,
             position,
             now,
             0,
             false };
}

// The share of the way from `from` to `to` that the first row's column 0 moved.
float easedShare (const SpectrumPanel& panel, float from, float to)
{
    return (panel.getDisplay()[0][0] - from) / (to - from);
}
} // namespace

// Steady ticks ease with a 0.045 s time constant; right after a freeze with 0.195 s, shrinking
// back to 0.045 s over the next 0.25 s of ticks.
TEST (SpectrumPanel, EasesWithTheTimeConstantOfItsState)
{
    struct Case
    {
        const char* name;
        bool frozenFirst;
        int ticksAfterThaw; // boost-decaying ticks before the measured one
        float tau;
        float share; // of the way per 60 Hz tick, as the figures say it (0 where they say nothing)
    };

    for (const auto& c :
         { Case { "steady", false, 0, 0.045f, 0.31f }, Case { "right after a freeze", true, 0, 0.195f, 0.082f },
           Case { "0.1 s after", true, 6, 0.045f + (0.25f - 6 * tick) * 0.6f, 0.0f },
           Case { "0.25 s after", true, 15, 0.045f, 0.31f } })
    {
        SpectrumRig rig;
        rig.showFlat (-100.0f, -100.0f);

        if (c.frozenFirst)
        {
            rig.prefs.frozen = true;
            rig.panel->advanceDisplay (tick, false);
            EXPECT_FLOAT_EQ (rig.panel->getUnfreezeBoost(), 0.25f);
            rig.prefs.frozen = false;
        }

        // Easing toward where the display already is moves nothing, and runs the boost down.
        for (int i = 0; i < c.ticksAfterThaw; ++i)
            rig.panel->advanceDisplay (tick, false);

        auto snapshot = std::make_unique<AnalysisSnapshot>();
        std::fill (std::begin (snapshot->spectrum), std::end (snapshot->spectrum), 0.0f);
        rig.panel->pushSnapshot (*snapshot, false);
        rig.panel->advanceDisplay (tick, false);

        const auto share = easedShare (*rig.panel, -100.0f, 0.0f);
        EXPECT_NEAR (share, 1.0f - std::exp (-tick / c.tau), 2.0e-5f) << c.name;
        if (c.share > 0.0f)
        {
            EXPECT_NEAR (share, c.share, 0.005f) << c.name;
        }
    }
}

TEST (SpectrumPanel, NothingMovesWhileFrozen)
{
    SpectrumRig rig;
    rig.showFlat (-60.0f, -70.0f);
    auto snapshot = std::make_unique<AnalysisSnapshot>();
    std::fill (std::begin (snapshot->spectrum), std::end (snapshot->spectrum), 0.0f);
    rig.panel->pushSnapshot (*snapshot, false);
    rig.panel->rebuildPaths();

    rig.prefs.frozen = true;
    std::fill (std::begin (snapshot->spectrum), std::end (snapshot->spectrum), 12.0f);
    rig.panel->pushSnapshot (*snapshot, false);
    rig.panel->pushSnapshot (*snapshot, true);

    for (int i = 0; i < 30; ++i)
        rig.panel->advanceDisplay (tick, true);

    EXPECT_FLOAT_EQ (rig.panel->getTarget()[0][100], 0.0f);
    EXPECT_FLOAT_EQ (rig.panel->getDisplay()[0][100], -60.0f);
    EXPECT_FLOAT_EQ (rig.panel->getDisplay()[1][100], -70.0f);
    EXPECT_FALSE (rig.panel->arePathsDirty());
    EXPECT_FLOAT_EQ (rig.panel->getUnfreezeBoost(), 0.25f);
}

// Only a change of the shown values makes the paths dirty; a not-a-number always counts as one.
TEST (SpectrumPanel, PathsGetDirtyOnlyWhenTheDisplayChanges)
{
    struct Case
    {
        const char* name;
        float sourceValue; // column 7 of the source's current row
        bool dirty;
    };

    for (const auto& c : { Case { "identical", -40.0f, false }, Case { "one value", -39.0f, true },
                           Case { "not a number", std::numeric_limits<float>::quiet_NaN(), true } })
    {
        SpectrumRig source, shown;
        shown.showFlat (-40.0f, -50.0f);
        source.show ([&c] (int k) { return k == 7 ? c.sourceValue : -40.0f; }, [] (int) { return -50.0f; });
        shown.panel->copyDisplayFrom (*source.panel);
        shown.panel->rebuildPaths();

        // A second copy of the same values: a NaN still counts as a change.
        shown.panel->copyDisplayFrom (*source.panel);
        EXPECT_EQ (shown.panel->arePathsDirty(), std::isnan (c.sourceValue)) << c.name;

        SpectrumRig fresh;
        fresh.showFlat (-40.0f, -50.0f);
        fresh.panel->rebuildPaths();
        fresh.panel->copyDisplayFrom (*source.panel);
        EXPECT_EQ (fresh.panel->arePathsDirty(), c.dirty) << c.name;
    }

    // Easing toward values already shown leaves the flag as it was, set or clear.
    SpectrumRig rig;
    rig.showFlat (-20.0f, -30.0f);
    rig.panel->advanceDisplay (tick, false);
    EXPECT_TRUE (rig.panel->arePathsDirty());
    rig.panel->rebuildPaths();
    rig.panel->advanceDisplay (tick, false);
    EXPECT_FALSE (rig.panel->arePathsDirty());
}

// A copy that changes nothing on screen asks for no repaint; a change of data, style, theme,
// colour map, frozen note or marker does.
TEST (SpectrumPanel, RepaintsOnlyWhatChanged)
{
    SpectrumRig source, shown (852, 589);
    source.showFlat (-40.0f, -50.0f);
    shown.panel->copyDisplayFrom (*source.panel);
    EXPECT_TRUE (shown.panel->needsRepaint());
    shown.paint();
    EXPECT_FALSE (shown.panel->needsRepaint());

    shown.panel->copyDisplayFrom (*source.panel);
    EXPECT_FALSE (shown.panel->needsRepaint());

    const std::function<void()> changes[] = {
        [&] { source.showFlat (-41.0f, -50.0f), shown.panel->copyDisplayFrom (*source.panel); },
        [&] { shown.prefs.style = 0; },
        [&] { shown.lookAndFeel.setTheme (3); },
        [&] { shown.lookAndFeel.setColourMap (4); },
        [&] { shown.prefs.frozen = true; },
        [&] { shown.panel->setMagnifierPosition (0.3f); },
    };

    for (const auto& change : changes)
    {
        change();
        EXPECT_TRUE (shown.panel->needsRepaint());
        shown.paint();
        EXPECT_FALSE (shown.panel->needsRepaint());
    }

    // A repaint of only part of the panel does not count as showing the plot.
    source.showFlat (-42.0f, -50.0f);
    shown.panel->copyDisplayFrom (*source.panel);
    render (100, 40, [&] (juce::Graphics& g) { shown.panel->paint (g); });
    EXPECT_TRUE (shown.panel->needsRepaint());
}

TEST (SpectrumPanel, LevelAtInterpolatesTheCurrentRow)
{
    SpectrumRig rig;
    rig.show ([] (int k) { return -100.0f + 0.25f * static_cast<float> (k * k % 97); }, [] (int) { return 0.0f; });
    const auto& row = rig.panel->getDisplay()[0];

    struct Case
    {
        float x, expected;
    };
    for (const auto& c : { Case { 0.0f, row[0] }, Case { 1.0f, row[511] }, Case { 0.5f, 0.5f * (row[255] + row[256]) },
                           Case { 0.25f, row[127] + (row[128] - row[127]) * (0.25f * 511.0f - 127.0f) },
                           Case { 510.5f / 511.0f, 0.5f * (row[510] + row[511]) } })
        EXPECT_NEAR (rig.panel->levelAt (c.x), c.expected, 1.0e-4f) << c.x;
}

TEST (SpectrumPanel, LaysOutEachLayout)
{
    using R = juce::Rectangle<int>;
    struct Case
    {
        Layout layout;
        int width, height;
        R modeBox, styleBox, smoothingBox, detach;
        juce::Rectangle<float> plot;
        bool boxes, detachShown;
        int backgroundFlags;
    };

    const Case cases[] = {
        { Layout::main,
          1000,
          600,
          R (14, 11, 185, 30),
          R (211, 13, 104, 27),
          R (327, 13, 91, 27),
          R (966, 12, 27, 27),
          { 50.0f, 53.0f, 940.0f, 503.0f },
          true,
          true,
          0 },
        { Layout::main,
          1400,
          800,
          R (19, 15, 259, 42),
          R (295, 18, 145, 37),
          R (457, 18, 127, 37),
          R (1355, 17, 38, 38),
          { 70.0f, 72.0f, 1316.0f, 664.0f },
          true,
          true,
          0 },
        { Layout::compact,
          480,
          134,
          R (14, 11, 185, 30),
          R (211, 13, 104, 27),
          R (327, 13, 91, 27),
          R (451, 2, 22, 22),
          { 28.0f, 6.0f, 442.0f, 108.0f },
          false,
          true,
          1 },
        { Layout::small,
          420,
          262,
          R (14, 11, 185, 30),
          R (211, 13, 104, 27),
          R (327, 13, 91, 27),
          R (391, 2, 22, 22),
          { 28.0f, 26.0f, 382.0f, 236.0f },
          false,
          true,
          2 },
        { Layout::detached,
          720,
          340,
          R (14, 11, 185, 30),
          R (211, 13, 104, 27),
          R (327, 13, 91, 27),
          R (686, 12, 27, 27),
          { 28.0f, 6.0f, 682.0f, 314.0f },
          false,
          false,
          4 },
    };

    for (const auto& c : cases)
    {
        SpectrumRig rig (c.width, c.height, c.layout);
        auto& panel = *rig.panel;
        EXPECT_EQ (panel.getModeBox().getBounds(), c.modeBox) << c.width;
        EXPECT_EQ (panel.getStyleBox().getBounds(), c.styleBox) << c.width;
        EXPECT_EQ (panel.getSmoothingBox().getBounds(), c.smoothingBox) << c.width;
        EXPECT_EQ (panel.getDetachButton().getBounds(), c.detach) << c.width;
        EXPECT_EQ (panel.getPlotArea(), c.plot) << c.width;
        EXPECT_EQ (panel.getModeBox().isVisible(), c.boxes);
        EXPECT_EQ (panel.getSmoothingBox().isVisible(), c.boxes);
        EXPECT_EQ (panel.getDetachButton().isVisible(), c.detachShown);

        const auto& entries = GraphBackgroundCache::instance().getEntries();
        const auto entry =
            std::find_if (entries.begin(), entries.end(),
                          [&panel] (const auto& e) { return e.image == panel.getBackground().getImage(); });
        ASSERT_NE (entry, entries.end());
        EXPECT_EQ (entry->key,
                   (GraphBackgroundKey { graphKinds::spectrum, c.width, c.height, 1, c.backgroundFlags, 0 }));
    }
}

// What each layout's background carries, read from the cached image (twice the panel's size).
TEST (SpectrumPanel, BackgroundCarriesItsLayoutsFurniture)
{
    struct Case
    {
        Layout layout;
        bool panelBody, caption, unit, minorLines, label50;
    };

    for (const auto& c : { Case { Layout::main, true, false, true, true, true },
                           Case { Layout::compact, false, false, false, false, false },
                           Case { Layout::small, true, true, false, false, false },
                           Case { Layout::detached, false, false, false, true, true } })
    {
        SpectrumRig rig (720, 800, c.layout);
        const auto image = rig.panel->getBackground().getImage();
        const auto plot = rig.panel->getPlotArea();

        // Text shows as strong contrast inside a small area; the panel's body and the plot's
        // shade are smooth.
        const auto inked = [&image] (juce::Rectangle<float> area)
        {
            const auto pixels = (area * 2.0f).getSmallestIntegerContainer().getIntersection (image.getBounds());
            int low = 255, high = 0;
            for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
                for (int x = pixels.getX(); x < pixels.getRight(); ++x)
                {
                    const auto level = image.getPixelAt (x, y).getPixelARGB().getGreen();
                    low = std::min (low, static_cast<int> (level));
                    high = std::max (high, static_cast<int> (level));
                }
            return high - low > 80;
        };
        const auto xOf = [&plot] (double hz)
        { return plot.getX() + static_cast<float> (std::log (hz / 20.0) / std::log (1000.0)) * plot.getWidth(); };

        EXPECT_EQ (image.getPixelAt (40, 6).getAlpha() == 255, c.panelBody);
        EXPECT_EQ (inked ({ 14.0f, 8.0f, 12.0f, 12.0f }), c.caption);
        EXPECT_EQ (inked ({ 12.0f, 53.0f, 14.0f, 12.0f }), c.unit);
        EXPECT_EQ (inked ({ xOf (50.0) - 14.0f, plot.getBottom() + 4.0f, 28.0f, 14.0f }), c.label50);

        // A minor line at 20 * 2^1.25 Hz, between the 20 and 50 Hz lines: the plot's shade is
        // darker there than a little beside it.
        const auto column = static_cast<int> (xOf (20.0 * std::pow (2.0, 1.25)));
        const auto y = static_cast<int> (plot.getCentreY() * 2.0f) + 1;
        EXPECT_EQ (image.getPixelAt (2 * column, y) != image.getPixelAt (2 * column + 6, y), c.minorLines);
    }
}

TEST (SpectrumPanel, ControlsWriteTheSettings)
{
    SpectrumRig rig;
    auto& panel = *rig.panel;
    int settingsChanged = 0, detaches = 0;
    panel.onSettingsChanged = [&] { ++settingsChanged; };
    panel.onDetach = [&] { ++detaches; };

    EXPECT_EQ (panel.getModeBox().getName(), "spectrumMode");
    EXPECT_EQ (panel.getStyleBox().getName(), "spectrumStyle");
    EXPECT_EQ (panel.getSmoothingBox().getName(), "spectrumSmoothing");
    EXPECT_EQ (panel.getDetachButton().getName(), "detach");
    EXPECT_EQ (panel.getDetachButton().getTooltip(), "Open Spectrum Window");
    EXPECT_EQ (panel.getStyleBox().getItemText (2), "Line + Fill");
    EXPECT_EQ (panel.getModeBox().getItemText (3), "Waveform");

    panel.getStyleBox().setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (rig.prefs.style, 0);
    panel.getStyleBox().setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (rig.prefs.style, 2);
    panel.getSmoothingBox().setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (rig.prefs.smoothing, 2);
    EXPECT_EQ (rig.prefs.displayedSmoothing, 2);
    panel.getModeBox().setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (rig.prefs.mode, 3);
    EXPECT_EQ (settingsChanged, 4);

    panel.getDetachButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (detaches, 1);

    // Shown without a notification.
    rig.prefs.mode = 1;
    rig.prefs.style = 1;
    rig.prefs.smoothing = 0;
    panel.syncControls();
    EXPECT_EQ (panel.getModeBox().getSelectedId(), 2);
    EXPECT_EQ (panel.getStyleBox().getSelectedId(), 2);
    EXPECT_EQ (panel.getSmoothingBox().getSelectedId(), 1);
    EXPECT_EQ (settingsChanged, 4);
    EXPECT_EQ (rig.prefs.displayedSmoothing, 2);
}

// The same flags again change nothing, except in the detached window, where every call lays out.
TEST (SpectrumPanel, RelaysOutOnlyOnAChange)
{
    SpectrumRig rig (480, 134, Layout::compact);
    rig.panel->setMagnifierPosition (0.5f);
    rig.panel->rebuildPaths();
    rig.panel->setLayoutFlags (true, false);
    EXPECT_FALSE (rig.panel->arePathsDirty());
    EXPECT_TRUE (rig.panel->isMagnifierShown());

    rig.panel->setLayoutFlags (false, true);
    EXPECT_TRUE (rig.panel->arePathsDirty());
    EXPECT_FALSE (rig.panel->isMagnifierShown());
    EXPECT_TRUE (rig.panel->isSmall());

    rig.panel->setDetachedMode();
    EXPECT_FALSE (rig.panel->isSmall());
    rig.panel->rebuildPaths();
    rig.panel->setLayoutFlags (false, false);
    EXPECT_TRUE (rig.panel->arePathsDirty());
    EXPECT_FALSE (rig.panel->getDetachButton().isVisible());
}

TEST (SpectrumPanel, MouseWritesTheHoverFrequencyInsideThePlot)
{
    SpectrumRig rig; // plot (50, 53, 940, 503)
    auto& panel = *rig.panel;
    const auto plot = panel.getPlotArea();

    panel.mouseMove (mouseAt (panel, { plot.getX() + 0.365f * plot.getWidth(), 200.0f }));
    EXPECT_TRUE (panel.isMagnifierShown());
    EXPECT_TRUE (panel.getMagnifier().isVisible());
    EXPECT_NEAR (rig.prefs.hoverHz, 248.9f, 0.05f);
    EXPECT_FLOAT_EQ (panel.getMagnifier().getCursor(), panel.getMagnifierX());

    panel.mouseMove (mouseAt (panel, plot.getTopLeft()));
    EXPECT_TRUE (panel.isMagnifierShown());
    EXPECT_FLOAT_EQ (rig.prefs.hoverHz, 20.0f);

    // The right and bottom edges are outside; the frequency stays as it was.
    for (const auto outside : { juce::Point<float> (plot.getRight(), 200.0f),
                                { 400.0f, plot.getBottom() },
                                { 400.0f, plot.getY() - 0.5f },
                                { 10.0f, 200.0f } })
    {
        panel.mouseMove (mouseAt (panel, { plot.getX() + 0.5f * plot.getWidth(), 200.0f }));
        rig.prefs.hoverHz = 1.0f;
        panel.mouseMove (mouseAt (panel, outside));
        EXPECT_FALSE (panel.isMagnifierShown()) << outside.toString();
        EXPECT_FALSE (panel.getMagnifier().isVisible());
        EXPECT_FLOAT_EQ (rig.prefs.hoverHz, 1.0f);
    }

    panel.mouseMove (mouseAt (panel, { 400.0f, 200.0f }));
    panel.mouseExit (mouseAt (panel, { 400.0f, 200.0f }));
    EXPECT_FALSE (panel.isMagnifierShown());
    EXPECT_FALSE (panel.getMagnifier().isVisible());

    // With no plot to speak of, nothing is inside (and nothing divides by its width).
    SpectrumRig narrow (38, 200, Layout::compact);
    narrow.panel->mouseMove (mouseAt (*narrow.panel, { 28.0f, 50.0f }));
    EXPECT_FALSE (narrow.panel->isMagnifierShown());
}

TEST (SpectrumPanel, MagnifierKeepsItsSizeAndPlaceWithinLimits)
{
    struct Case
    {
        Layout layout;
        int width, height;
        float x, level;
        juce::Rectangle<int> bounds;
    };

    // Width 852: w = 239, h = 146; 1400: w capped at 300; 700: raised to 210; compact and side
    // graphs 184 x 112; each narrower where its height would not fit between the top limit and 20
    // above the plot's bottom edge (the editor's compact plot, 108 high: 151 x 92). Left at least
    // 3, right at most max(width - w, 6) - 3, top at least 46 (2 in the compact and detached
    // layouts), bottom at most height - 3. Where no room is left above the curve, the magnifier
    // stands beside its marker: 17 to its right (the halo and a gap), else 17 to its left.
    constexpr int beside = -2;
    const Case cases[] = {
        { Layout::main, 852, 589, 0.5f, -40.0f, { -1, -1, 239, 146 } },
        { Layout::main, 1400, 800, 0.5f, -40.0f, { -1, -1, 300, 183 } },
        { Layout::main, 700, 500, 0.5f, -40.0f, { -1, -1, 210, 128 } },
        { Layout::compact, 480, 300, 0.5f, -80.0f, { -1, -1, 184, 112 } },
        { Layout::small, 420, 262, 0.5f, -80.0f, { -1, -1, 184, 112 } },
        { Layout::detached, 1200, 600, 0.5f, -40.0f, { -1, -1, 300, 183 } },
        { Layout::main, 852, 589, 0.0f, -40.0f, { 3, -1, 239, 146 } },
        { Layout::main, 852, 589, 1.0f, -40.0f, { 852 - 239 - 3, -1, 239, 146 } },
        { Layout::main, 852, 589, 0.5f, 24.0f, { beside, 46, 239, 146 } },
        { Layout::small, 420, 262, 0.5f, 24.0f, { -1, 46, 184, 112 } }, // the marker above it
        { Layout::compact, 480, 134, 0.5f, 24.0f, { beside, 2, 151, 92 } },
        { Layout::detached, 720, 340, 0.5f, 24.0f, { beside, 2, 210, 128 } },
        { Layout::main, 852, 589, 0.5f, -2000.0f, { -1, 589 - 146 - 3, 239, 146 } },
        { Layout::compact, 150, 60, 0.9f, -40.0f, { beside, 2, 30, 18 } },
        { Layout::compact, 480, 134, 0.05f, 24.0f, { beside, 2, 151, 92 } },
        { Layout::compact, 480, 134, 0.95f, 24.0f, { beside, 2, 151, 92 } },
    };

    for (const auto& c : cases)
    {
        SpectrumRig rig (c.width, c.height, c.layout);
        rig.showFlat (c.level, -100.0f);
        rig.panel->setMagnifierPosition (c.x);
        const auto bounds = rig.panel->getMagnifier().getBounds();
        const auto plot = rig.panel->getPlotArea();

        EXPECT_EQ (bounds.getWidth(), c.bounds.getWidth()) << c.width << " at " << c.x;
        EXPECT_EQ (bounds.getHeight(), c.bounds.getHeight()) << c.width << " at " << c.x;

        const auto cx = plot.getX() + plot.getWidth() * c.x;

        if (c.bounds.getX() == beside)
        {
            const auto right = juce::roundToInt (cx + 17.0f);
            const auto leftOf = juce::roundToInt (cx - 17.0f) - bounds.getWidth();
            EXPECT_TRUE (bounds.getX() == right || bounds.getX() == leftOf)
                << c.width << " at " << c.x << ": " << bounds.getX() << ", not " << right << " or " << leftOf;
            EXPECT_LE (bounds.getRight(), c.width - 3);
            EXPECT_GE (bounds.getX(), 3);
        }
        else if (c.bounds.getX() >= 0)
            EXPECT_EQ (bounds.getX(), c.bounds.getX()) << c.width << " at " << c.x;
        else // unlimited: the marker a quarter of the way in
            EXPECT_EQ (
                bounds.getX(),
                juce::roundToInt (plot.getX() + plot.getWidth() * c.x - static_cast<float> (bounds.getWidth()) / 4.0f));

        if (c.bounds.getY() >= 0)
            EXPECT_EQ (bounds.getY(), c.bounds.getY()) << c.width << " at level " << c.level;
        else // unlimited: 20 above the curve
            EXPECT_EQ (bounds.getBottom(), juce::roundToInt (spectrum::levelToY (plot, c.level) - 20.0f));
    }
}

// The first placement after the magnifier appears jumps; later ones glide 0.3 of the way.
TEST (SpectrumPanel, MagnifierGlidesAfterTheMarker)
{
    SpectrumRig rig (852, 589);
    auto& panel = *rig.panel;
    rig.showFlat (-40.0f, -100.0f);
    const auto plot = panel.getPlotArea();
    const auto leftFor = [&plot] (float x) { return plot.getX() + plot.getWidth() * x - 239.0f / 4.0f; };

    panel.mouseMove (mouseAt (panel, { plot.getX() + 0.2f * plot.getWidth(), 300.0f }));
    EXPECT_EQ (panel.getMagnifier().getX(), juce::roundToInt (leftFor (0.2f)));

    panel.mouseMove (mouseAt (panel, { plot.getX() + 0.6f * plot.getWidth(), 300.0f }));
    const auto glided = leftFor (0.2f) + 0.3f * (leftFor (0.6f) - leftFor (0.2f));
    EXPECT_EQ (panel.getMagnifier().getX(), juce::roundToInt (glided));

    // A tick of a shown panel places it again, one more step.
    auto source = std::make_unique<SpectrumRig> (852, 589);
    source->showFlat (-40.0f, -100.0f);
    panel.copyDisplayFrom (*source->panel);
    EXPECT_EQ (panel.getMagnifier().getX(), juce::roundToInt (glided + 0.3f * (leftFor (0.6f) - glided)));

    // Leaving the plot and coming back starts with a jump again.
    panel.mouseExit (mouseAt (panel, { 0.0f, 0.0f }));
    panel.mouseMove (mouseAt (panel, { plot.getX() + 0.4f * plot.getWidth(), 300.0f }));
    EXPECT_EQ (panel.getMagnifier().getX(), juce::roundToInt (leftFor (0.4f)));
}

// The largest sizes a window may take: every image the panel makes stays within the budget, and
// what it draws still covers the panel.
TEST (SpectrumPanel, ImagesStayBoundedAtTheLargestSizes)
{
    const auto bytesOf = [] (const juce::Image& image)
    {
        const juce::Image::BitmapData data (const_cast<juce::Image&> (image), juce::Image::BitmapData::readOnly);
        return static_cast<std::int64_t> (data.lineStride) * image.getHeight();
    };

    struct Case
    {
        Layout layout;
        int width, height;
        float scale;
    };

    for (const auto& c : { Case { Layout::main, 16384, 10000, 1.0f }, Case { Layout::detached, 4096, 2160, 1.0f },
                           Case { Layout::detached, 4096, 2160, 2.0f } })
    {
        SpectrumRig rig (c.width, c.height, c.layout);
        rig.showFlat (-30.0f, -50.0f);
        rig.panel->setMagnifierPosition (0.5f);

        // A 300 x 200 corner of the panel around the plot's middle, as a window would repaint it.
        const auto centre = rig.panel->getPlotArea().getCentre().toInt();
        const auto view = render (juce::roundToInt (300 * c.scale), juce::roundToInt (200 * c.scale),
                                  [&] (juce::Graphics& g)
                                  {
                                      g.addTransform (juce::AffineTransform::scale (c.scale));
                                      g.setOrigin (-centre.x, -centre.y);
                                      rig.panel->paint (g);
                                  });

        for (const auto* image : { &rig.panel->getBackground().getImage(), &rig.panel->getBackground().getDeviceCopy(),
                                   &rig.panel->getFrame() })
        {
            ASSERT_TRUE (image->isValid());
            EXPECT_LE (bytesOf (*image), maxGraphImageBytes) << c.width << " x " << c.height;
        }

        // Covered everywhere (a scaled blit leaves the renderer's last column at 255/256).
        int leastAlpha = 255;
        for (int y = 0; y < view.getHeight(); ++y)
            for (int x = 0; x < view.getWidth(); ++x)
                leastAlpha = std::min (leastAlpha, static_cast<int> (view.getPixelAt (x, y).getAlpha()));
        EXPECT_GE (leastAlpha, 250) << c.width << " x " << c.height;
        EXPECT_LE (rig.panel->getMagnifier().getWidth(), 300);
    }

    // At 1x a detached window as large as it may be keeps its full resolution.
    SpectrumRig detached (4096, 2160, Layout::detached);
    detached.paint (0.25f);
    render (400, 300, [&] (juce::Graphics& g) { detached.panel->paint (g); });
    EXPECT_EQ (detached.panel->getBackground().getDeviceScale(), 1.0f);
}

// Once warm, a tick of the session's panel and of a shown panel copying it, with the magnifier
// out, allocates nothing; neither does rebuilding the paths.
TEST (SpectrumPanel, TicksAllocateNothingOnceWarm)
{
    if (! AllocationCounter::countsMalloc())
        GTEST_SKIP() << "the C allocation functions cannot be counted in this build";

    const auto snapshots = fixtures::lastSnapshots (fixtures::makeSineAndPinkNoise (1.0), 30);
    SpectrumRig session, shown (852, 589);
    shown.panel->setMagnifierPosition (0.4f);
    const auto tickOnce = [&] (std::size_t i)
    {
        session.panel->pushSnapshot (snapshots[i % snapshots.size()], false);
        session.panel->advanceDisplay (tick, true);
        shown.panel->copyDisplayFrom (*session.panel);
        shown.panel->rebuildPaths();
    };

    for (std::size_t i = 0; i < 5; ++i)
        tickOnce (i);

    const AllocationCounter counter;
    for (std::size_t i = 5; i < 65; ++i)
        tickOnce (i);
    EXPECT_EQ (counter.count(), 0);

    // The counter does see the framework's C allocations.
    const AllocationCounter check;
    juce::Path path;
    path.preallocateSpace (64);
    EXPECT_GT (check.count(), 0);
}
} // namespace orvex::test
