// What the spectrum panel draws: its styles, the frozen note, the marker, and that drawing
// through its frame looks like drawing its paths straight.
#include "graphs/CurveFill.h"
#include "tools/gallery/AnalyzerFixtures.h"

#include "tests/graphs/SpectrumRig.h"

#include <random>

namespace orvex::test
{
namespace
{
const AnalysisSnapshot& sineAndNoise()
{
    static const auto snapshot = fixtures::finalSnapshot (fixtures::makeSineAndPinkNoise (1.5));
    return *snapshot;
}

const AnalysisSnapshot& sweep()
{
    static const auto snapshot = fixtures::finalSnapshot (fixtures::firstSeconds (fixtures::makeSweep (6.0), 2.5));
    return *snapshot;
}
} // namespace

TEST (SpectrumDrawing, LooksLikeThePathsDrawnStraight)
{
    struct Case
    {
        Layout layout;
        int width, height, style;
        float scale, magnifier;
        int fixture; // 0 sine and noise, 1 sweep, 2 beyond the scale both ways
    };

    const Case cases[] = {
        { Layout::main, 852, 589, 2, 1.0f, 0.42f, 0 },   { Layout::main, 852, 589, 1, 1.0f, -1.0f, 1 },
        { Layout::main, 852, 589, 0, 2.0f, 0.57f, 0 },   { Layout::main, 1213, 707, 2, 1.5f, 0.2f, 2 },
        { Layout::compact, 474, 134, 2, 1.0f, 0.5f, 0 }, { Layout::compact, 474, 134, 2, 2.0f, -1.0f, 1 },
        { Layout::small, 420, 262, 1, 1.25f, 0.8f, 2 },  { Layout::detached, 720, 340, 2, 1.0f, 0.05f, 1 },
    };

    for (const auto& c : cases)
    {
        SpectrumRig rig (c.width, c.height, c.layout, c.fixture == 1 ? 3 : 1);
        rig.prefs.style = c.style;

        if (c.fixture == 2)
            rig.show ([] (int k) { return (k / 7) % 2 == 0 ? 40.0f : -120.0f; },
                      [] (int k) { return k % 3 == 0 ? 30.0f : -90.0f; });
        else
            rig.panel->pushSnapshot (c.fixture == 0 ? sineAndNoise() : sweep(), true);

        if (c.magnifier >= 0.0f)
            rig.panel->setMagnifierPosition (c.magnifier);

        const auto drawn = rig.paint (c.scale);
        const auto reference = render (drawn.getWidth(), drawn.getHeight(),
                                       [&] (juce::Graphics& g)
                                       {
                                           g.addTransform (juce::AffineTransform::scale (c.scale));
                                           paintReference (*rig.panel, rig.prefs, g);
                                       });

        // Measured: means up to 0.05 of a level, no channel more than 3 levels off.
        const auto d = compareImages (drawn, reference);
        EXPECT_LT (d.mean, 0.1) << c.width << " x " << c.height << " at " << c.scale << ", worst " << d.worst;
        EXPECT_LE (d.worst, 4) << c.width << " x " << c.height << " at " << c.scale << ", mean " << d.mean;
    }
}

// The fill on its own, against a path fill with the same gradient, on outlines that stress it:
// spikes steeper than a pixel, points closer than a pixel, a baseline inside a pixel, edges that
// cut through columns, and parts outside the clip.
TEST (CurveFill, MatchesAGradientPathFill)
{
    std::mt19937 random (5);
    std::uniform_real_distribution<float> level (0.0f, 1.0f);

    for (int trial = 0; trial < 12; ++trial)
    {
        const auto width = 300, height = 160;
        const auto left = 10.3f + static_cast<float> (trial), right = 290.6f - static_cast<float> (trial) * 3.1f;
        const auto baseline = 150.4f - static_cast<float> (trial);
        const auto points = 40 + trial * 60;
        std::vector<juce::Point<float>> curve;
        juce::Path outline;

        for (int k = 0; k < points; ++k)
        {
            const auto x = left + (right - left) * static_cast<float> (k) / static_cast<float> (points - 1);
            const auto spiky = (k % 17 == 0) ? 0.0f : level (random);
            const auto y = -5.0f + spiky * (baseline + 5.0f);
            curve.push_back ({ x, y });
            if (k == 0)
                outline.startNewSubPath (x, y);
            else
                outline.lineTo (x, y);
        }
        outline.lineTo (right, baseline);
        outline.lineTo (left, baseline);
        outline.closeSubPath();

        const juce::ColourGradient gradient (juce::Colour (0xff3870c9).withAlpha (0.28f), left, 0.0f,
                                             juce::Colour (0xffee7763).withAlpha (0.28f), right, 0.0f, false);
        const auto clip = juce::Rectangle<int> (0, 4, width, height - 4).reduced (trial % 3 == 0 ? 0 : 15, 0);

        juce::Image expected (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
        juce::Image actual (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
        for (auto* image : { &expected, &actual })
        {
            juce::Graphics g (*image);
            g.fillAll (juce::Colour (0xffd6dce3));
        }
        {
            juce::Graphics g (expected);
            g.reduceClipRegion (clip);
            g.setGradientFill (gradient);
            g.fillPath (outline);
        }

        CurveFill fill;
        fill.setColours (gradient, width);
        fill.fill (actual, clip, curve.data(), static_cast<int> (curve.size()), baseline);

        // Measured: means up to 0.13 of a level, no channel more than 4 levels off (the renderer
        // quantises its gradient and its edge coverage a little differently).
        const auto d = compareImages (actual, expected);
        EXPECT_LT (d.mean, 0.2) << "trial " << trial << ", worst " << d.worst;
        EXPECT_LE (d.worst, 4) << "trial " << trial << ", mean " << d.mean;
    }
}
} // namespace orvex::test

namespace orvex::test
{
// Flat levels: the line at -30 dB, the delayed line at -60 dB. Each style draws its own parts,
// and the delayed line shows in all three.
TEST (SpectrumDrawing, EachStyleDrawsItsParts)
{
    SpectrumRig rig; // 1000 x 600, plot (50, 53, 940, 503)
    const auto plot = rig.panel->getPlotArea();
    const auto rowOf = [&plot] (float level) { return static_cast<int> (spectrum::levelToY (plot, level)); };
    const int x = 500, lineRow = rowOf (-30.0f), fillRow = rowOf (-45.0f), delayedRow = rowOf (-60.0f),
              besideDelayed = rowOf (-52.0f);

    rig.showFlat (-100.0f, -100.0f); // both lines below the plot: the bare background
    const auto bare = rig.paint();
    rig.showFlat (-30.0f, -60.0f);

    juce::Image styles[3];
    for (int style = 0; style < 3; ++style)
    {
        rig.prefs.style = style;
        styles[style] = rig.paint();
    }

    const auto at = [x] (const juce::Image& image, int row) { return image.getPixelAt (x, row); };

    // Line: no fill, a bright line.
    EXPECT_EQ (at (styles[0], fillRow), at (bare, fillRow));
    EXPECT_FALSE (nearRgb (at (styles[0], lineRow), at (bare, lineRow), 40));
    // Fill: the fill, and at the line's row only the fill's colour, no bright line.
    EXPECT_NE (at (styles[1], fillRow), at (bare, fillRow));
    EXPECT_TRUE (nearRgb (at (styles[1], lineRow + 2), at (styles[1], fillRow), 3));
    EXPECT_FALSE (nearRgb (at (styles[1], lineRow), at (styles[0], lineRow), 40));
    // Line + Fill: both.
    EXPECT_EQ (at (styles[2], fillRow), at (styles[1], fillRow));
    EXPECT_TRUE (nearRgb (at (styles[2], lineRow), at (styles[0], lineRow), 12));

    for (int style = 0; style < 3; ++style)
        EXPECT_FALSE (nearRgb (at (styles[style], delayedRow), at (styles[style], besideDelayed), 4))
            << "style " << style;
}

// Values beyond the scale lie on the plot's edges; the marker follows the true level and is cut
// off at the plot's edge with everything else.
TEST (SpectrumDrawing, StaysInsideThePlot)
{
    for (const auto level : { 40.0f, -120.0f })
    {
        SpectrumRig rig (852, 589);
        rig.showFlat (level, level);
        const auto plain = rig.paint();
        rig.panel->setMagnifierPosition (0.5f);
        const auto marked = rig.paint();

        const auto plot = rig.panel->getPlotArea();
        const auto inside =
            juce::Rectangle<int> (juce::roundToInt (plot.getX()), juce::roundToInt (plot.getY()),
                                  juce::roundToInt (plot.getWidth()), juce::roundToInt (plot.getHeight()));
        for (int y = 0; y < plain.getHeight(); ++y)
        {
            for (int x = 0; x < plain.getWidth(); ++x)
            {
                if (! inside.contains (x, y))
                {
                    ASSERT_EQ (marked.getPixelAt (x, y), plain.getPixelAt (x, y)) << x << ", " << y;
                }
            }
        }

        for (const auto& path : { &rig.panel->getLinePath(), &rig.panel->getDelayedPath() })
        {
            const auto edge = level > 0.0f ? plot.getY() : plot.getBottom();
            juce::Path::Iterator point (*path);
            while (point.next())
                ASSERT_FLOAT_EQ (point.y1, edge);
        }
    }
}

TEST (SpectrumDrawing, FrozenNoteOnlyOutsideTheDetachedWindow)
{
    // The note's strip: 18 high, inset 9, text to the right; along the bottom edge, or on top of
    // the frequency labels where they reach into it (main graph: plot bottom 310, labels from 313;
    // compact: 320 and 323; the side graph's labels lie below the panel).
    const std::pair<Layout, int> cases[] = {
        { Layout::main, 313 }, { Layout::compact, 323 }, { Layout::small, 340 }, { Layout::detached, 340 }
    };

    for (const auto& [layout, stripBottom] : cases)
    {
        SpectrumRig rig (720, 340, layout);
        rig.showFlat (-40.0f, -50.0f);
        const auto running = rig.paint();
        rig.prefs.frozen = true;
        const auto frozen = rig.paint();

        bool noted = false;
        for (int y = stripBottom - 18; y < stripBottom; ++y)
            for (int x = 720 - 9 - 60; x < 720 - 9; ++x)
                noted = noted || frozen.getPixelAt (x, y) != running.getPixelAt (x, y);

        EXPECT_EQ (noted, layout != Layout::detached);
        EXPECT_TRUE (sameImage (frozen.getClippedImage ({ 0, 0, 720, stripBottom - 18 }),
                                running.getClippedImage ({ 0, 0, 720, stripBottom - 18 })));
        EXPECT_TRUE (sameImage (frozen.getClippedImage ({ 0, stripBottom, 720, 340 - stripBottom }),
                                running.getClippedImage ({ 0, stripBottom, 720, 340 - stripBottom })));
    }
}
} // namespace orvex::test
