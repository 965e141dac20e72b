#include "graphs/LevelMeter.h"
#include "ui_kit/FontShim.h"
#include "ui_kit/KorluneLookAndFeel.h"

#include "tests/graphs/GraphTestHelpers.h"
#include "tests/ui_kit/DrawingHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace orvex
{
namespace
{
struct MeterRig
{
    KorluneLookAndFeel lookAndFeel;
    std::unique_ptr<LevelMeter> meter = std::make_unique<LevelMeter>();

    MeterRig (int w, int h, bool compact = false)
    {
        meter->setLookAndFeel (&lookAndFeel);
        meter->compact = compact;
        meter->setSize (w, h);
    }

    ~MeterRig() { meter->setLookAndFeel (nullptr); }

    void setAll (float db, bool clip = false)
    {
        meter->snapshot.peakDb[0] = meter->snapshot.peakDb[1] = db;
        meter->snapshot.rmsDb[0] = meter->snapshot.rmsDb[1] = db;
        meter->snapshot.clip = clip;
    }

    juce::Image paint (float scale = 1.0f)
    {
        return test::paintAt (*meter, scale, [this] (juce::Graphics& g) { meter->paint (g); });
    }
};

const juce::String minusInfinity (juce::CharPointer_UTF8 ("\xe2\x88\x92\xe2\x88\x9e"));
} // namespace

TEST (LevelMeter, LevelTexts)
{
    struct Case
    {
        float db;
        juce::String text;
    };

    for (const auto& c : { Case { -90.0f, "-90.0" }, Case { -90.1f, minusInfinity }, Case { -100.0f, minusInfinity },
                           Case { std::numeric_limits<float>::quiet_NaN(), minusInfinity }, Case { -6.0f, "-6.0" },
                           Case { 0.5f, "0.5" }, Case { 0.0f, "0.0" }, Case { -0.04f, "-0.0" }, Case { 12.34f, "12.3" },
                           Case { 1234.5f, "1234.5" } })
        EXPECT_EQ (LevelMeter::levelText (c.db), c.text) << c.db;

    // The string-free texts of a painting meter say the same, for every reading it may meet.
    LevelMeter meter;
    for (float db = -95.0f; db < 45.0f; db += 0.0137f)
        ASSERT_EQ (meter.levelTextFor (1, db), LevelMeter::levelText (db)) << db;
    for (const auto db : { -0.049f, -0.05f, -0.051f, 39.96f, 40.04f, 1.0e30f })
        EXPECT_EQ (meter.levelTextFor (2, db), LevelMeter::levelText (db)) << db;
}

// Bars over -60..0 dB across the track, each with a 1.4-pixel tip two pixels before its end.
TEST (LevelMeter, BarLengthsAndTips)
{
    MeterRig rig (500, 300);
    const auto palette = paletteFor (*rig.meter);
    const auto track = palette.raised.brighter (0.08f);
    // Expanded: margin 18, bar width 464, the first bar's rows 82..86.
    const int row = 84;

    struct Case
    {
        float db;
        int filledUpTo; // the last pixel fully inside the level bar, or 17 for none
        int tip;        // the first pixel the tip covers fully
    };

    for (const auto& c : { Case { -60.0f, 17, 18 }, Case { -75.0f, 17, 18 }, Case { -30.0f, 249, 248 },
                           Case { 0.0f, 481, 480 }, Case { 6.0f, 481, 480 } })
    {
        SCOPED_TRACE (c.db);
        rig.setAll (c.db);
        const auto image = rig.paint();

        if (c.filledUpTo > 17)
        {
            // The colour map across the whole track: its low end at the left, its middle in the middle.
            EXPECT_TRUE (test::nearRgb (image.getPixelAt (19, row), rig.lookAndFeel.colourMapColour (0.0f), 6));
            EXPECT_TRUE (test::nearRgb (
                image.getPixelAt (c.filledUpTo - 3, row),
                rig.lookAndFeel.colourMapColour ((static_cast<float> (c.filledUpTo) - 20.5f) / 464.0f), 6));
        }

        if (c.filledUpTo < 470)
        {
            EXPECT_TRUE (test::nearRgb (image.getPixelAt (c.filledUpTo + 3, row), track, 3));
        }
        EXPECT_TRUE (test::nearRgb (
            image.getPixelAt (c.tip, row),
            (c.filledUpTo > 17 ? image.getPixelAt (c.tip - 3, row) : track).interpolatedWith (palette.text, 0.8f), 12));
    }
}

TEST (LevelMeter, OverloadDotOnlyInThePeakGroup)
{
    MeterRig rig (500, 300);
    const auto alert = paletteFor (*rig.meter).alert;
    // The dot's centre: (W - m - 2.5, gy + 35.5); groups at 51 and 51 + 115.5.
    const int x = 500 - 18 - 3;

    for (const bool clip : { false, true })
    {
        rig.setAll (-3.0f, clip);
        const auto image = rig.paint();
        EXPECT_EQ (test::nearRgb (image.getPixelAt (x, 51 + 35), alert, 10), clip);
        EXPECT_FALSE (test::nearRgb (image.getPixelAt (x, 166 + 35), alert, 10));
    }
}

TEST (LevelMeter, CompactDrawsNoPanelAndNothingAboveItsTop)
{
    MeterRig compact (474, 134, true);
    compact.setAll (-12.0f, true);
    const auto image = compact.paint();
    const auto window = paletteFor (*compact.meter).window;

    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (image.getPixelAt (x, y), window) << x << ", " << y;

    // No panel: the window colour between the texts and the bars, and no header.
    EXPECT_EQ (image.getPixelAt (5, 30), window);
    EXPECT_EQ (image.getPixelAt (160, 52), window);

    MeterRig expanded (474, 300);
    const auto withPanel = expanded.paint();
    EXPECT_NE (withPanel.getPixelAt (5, 100), window);
    EXPECT_TRUE (test::nearRgb (withPanel.getPixelAt (29, 35), paletteFor (*expanded.meter).text)); // header icon
}

namespace
{
// The meter from its drawing rules, drawn straight: the panel and header unless compact, then the "Peak"
// group from the peak levels with the overload dot and the "RMS" group from the RMS levels, each
// bar filled with the colour map across the whole track.
void paintMeterAsSpecified (const LevelMeter& meter, juce::Graphics& g)
{
    const auto p = paletteFor (meter);
    const auto w = static_cast<float> (meter.getWidth()), h = static_cast<float> (meter.getHeight());
    const auto compact = meter.compact;
    const auto m = compact ? 12.0f : 18.0f, top = compact ? 4.0f : 51.0f;

    if (! compact)
    {
        korluneui::Theme::forComponent (meter).paintPanelBackground (g, meter.getLocalBounds().toFloat());
        g.setColour (p.text);
        g.fillRect (20.0f, 26.0f, 4.0f, 12.0f);
        g.fillRect (27.0f, 22.0f, 4.0f, 16.0f);
        g.fillRect (34.0f, 18.0f, 4.0f, 20.0f);
        g.setFont (korluneui::makeFont (22.0f));
        g.drawText ("Levels", juce::Rectangle<float> (62.0f, 13.0f, w - 86.0f, 30.0f), juce::Justification::centredLeft,
                    true);
    }

    struct Group
    {
        const char* title;
        const float* levels;
        bool overloadDot;
    };
    const Group groups[] = { { "Peak", meter.snapshot.peakDb, meter.snapshot.clip },
                             { "RMS", meter.snapshot.rmsDb, false } };
    const auto groupHeight = (h - top - m) / 2.0f;
    const auto barWidth = w - 2.0f * m;

    for (int i = 0; i < 2; ++i)
    {
        const auto gy = top + static_cast<float> (i) * groupHeight;
        g.setColour (p.outline.withAlpha (0.7f));
        g.drawHorizontalLine (static_cast<int> (gy), m, w - m);
        g.setFont (korluneui::makeFont (compact ? 16.0f : 20.0f));
        g.setColour (p.text);
        g.drawText (groups[i].title, juce::Rectangle<float> (m, gy + 4.0f, 0.28f * w, 23.0f),
                    juce::Justification::centredLeft, true);
        g.setColour (p.dimText);
        g.drawText ("dB", juce::Rectangle<float> (w - m - 32.0f, gy + 4.0f, 32.0f, 23.0f),
                    juce::Justification::centredRight, true);

        for (int j = 0; j < 2; ++j)
        {
            const auto v = groups[i].levels[j];
            const auto fj = static_cast<float> (j);
            g.setColour (p.text);
            g.drawText (v < -90.0f ? minusInfinity : juce::String (v, 1),
                        juce::Rectangle<float> (0.39f * w + fj * 0.19f * w, gy + 4.0f, 0.19f * w, 23.0f),
                        juce::Justification::centredRight, true);

            const auto y = gy + 31.0f + 8.0f * fj;
            const auto f = juce::jlimit (0.0f, 1.0f, (v + 60.0f) / 60.0f);
            g.setColour (p.raised.brighter (0.08f));
            g.fillRect (m, y, barWidth, 5.0f);
            g.setGradientFill (test::colourMapStops (meter, { m, y }, { w - m, y }, 1.0f));
            g.fillRect (m, y, f * barWidth, 5.0f);
            g.setColour (p.text.withAlpha (0.8f));
            g.fillRect (m + juce::jmax (f * barWidth - 2.0f, 0.0f), y, 1.4f, 5.0f);
        }

        if (groups[i].overloadDot)
        {
            g.setColour (p.alert);
            g.fillEllipse (w - m - 5.0f, gy + 33.0f, 5.0f, 5.0f);
        }
    }
}
} // namespace

// The static part drawn once at the screen's pixels and the levels over it on every paint look
// like the meter drawn straight from its rules. Every level differs, so that each number and bar
// shows which group and channel it belongs to.
TEST (LevelMeter, CachedDrawingMatchesTheDirectOne)
{
    for (const bool compact : { false, true })
        for (const auto scale : { 1.0f, 2.0f, 1.5f })
        {
            MeterRig rig (compact ? 474 : 852, compact ? 134 : 541, compact);
            rig.lookAndFeel.setTheme (3);
            rig.lookAndFeel.setColourMap (compact ? 2 : 0);
            rig.meter->snapshot.peakDb[0] = -3.2f;
            rig.meter->snapshot.peakDb[1] = -0.4f;
            rig.meter->snapshot.rmsDb[0] = -18.0f;
            rig.meter->snapshot.rmsDb[1] = -95.0f;
            rig.meter->snapshot.clip = true;

            const auto cached = rig.paint (scale);
            const auto direct =
                test::paintAt (*rig.meter, scale, [&] (juce::Graphics& g) { paintMeterAsSpecified (*rig.meter, g); });
            const auto d = test::compareImages (cached, direct);
            EXPECT_LE (d.worst, scale == 1.5f ? 24 : 0) << compact << " " << scale;
            EXPECT_LE (d.mean, 0.05) << compact << " " << scale;
        }
}

TEST (LevelMeter, StaticPartIsDrawnAgainOnlyWhenItChanges)
{
    MeterRig rig (852, 541);
    rig.paint();
    const auto renders = rig.meter->getStaticRenderCount();

    rig.setAll (-7.5f, true);
    rig.paint();
    rig.setAll (-70.0f);
    rig.paint();
    EXPECT_EQ (rig.meter->getStaticRenderCount(), renders);

    rig.lookAndFeel.setTheme (0);
    rig.paint();
    EXPECT_EQ (rig.meter->getStaticRenderCount(), renders + 1);

    rig.meter->compact = true;
    rig.paint();
    EXPECT_EQ (rig.meter->getStaticRenderCount(), renders + 2);

    rig.paint (2.0f);
    EXPECT_EQ (rig.meter->getStaticRenderCount(), renders + 3);
}
} // namespace orvex
