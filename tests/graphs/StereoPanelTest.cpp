#include "graphs/StereoPanel.h"
#include "ui_kit/ComponentNames.h"
#include "ui_kit/KorluneLookAndFeel.h"

#include "tests/graphs/GraphTestHelpers.h"
#include "tests/ui_kit/DrawingHelpers.h"
#include "tools/gallery/GraphSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace orvex
{
namespace
{
struct StereoRig
{
    KorluneLookAndFeel lookAndFeel;
    std::unique_ptr<StereoPanel> panel = std::make_unique<StereoPanel>();

    StereoRig (int w, int h)
    {
        panel->setLookAndFeel (&lookAndFeel);
        panel->setSize (w, h);
    }

    ~StereoRig() { panel->setLookAndFeel (nullptr); }

    // The meter alone, over the window colour.
    juce::Image paintMeter()
    {
        return test::paintAt (*panel, 1.0f, [this] (juce::Graphics& g) { panel->paint (g); });
    }
};

struct ScopeRig
{
    KorluneLookAndFeel lookAndFeel;
    std::unique_ptr<VectorScope> scope = std::make_unique<VectorScope>();

    ScopeRig (int w, int h)
    {
        scope->setLookAndFeel (&lookAndFeel);
        scope->setSize (w, h);
    }

    ~ScopeRig() { scope->setLookAndFeel (nullptr); }

    void setPoints (std::initializer_list<std::pair<float, float>> pairs)
    {
        int i = 0;
        for (const auto& [l, r] : pairs)
        {
            scope->snapshot.stereoLeft[i] = l;
            scope->snapshot.stereoRight[i] = r;
            ++i;
        }
        scope->snapshot.stereoPoints = i;
        scope->dirty = true;
        scope->renderPoints();
    }

    // The middle of the written pixels inside `area` (component units), in component units.
    juce::Point<float> centreOfDots (juce::Rectangle<float> area) const
    {
        const auto& points = scope->getPoints();
        const auto s = scope->getPixelScale();
        const auto pixels = (area * s).getSmallestIntegerContainer().getIntersection (points.getBounds());
        juce::Rectangle<int> written;

        for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
            for (int x = pixels.getX(); x < pixels.getRight(); ++x)
                if (points.getPixelAt (x, y).getAlpha() != 0)
                    written = written.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : written.getUnion ({ x, y, 1, 1 });

        return written.isEmpty() ? juce::Point<float> (-1000.0f, -1000.0f) : written.toFloat().getCentre() / s;
    }
};
} // namespace

TEST (StereoPanel, LayoutOfTheSquareAreaAndTheMeterStrip)
{
    StereoRig rig (300, 200);
    EXPECT_EQ (rig.panel->vectorDisplay.getBounds(), juce::Rectangle<int> (30, 0, 212, 200));
    EXPECT_EQ (rig.panel->getMeterRight(), 270);
    EXPECT_EQ (rig.panel->detachButton.getBounds(), juce::Rectangle<int> (32, 2, 22, 22));

    // Too narrow for the meter strip: the vector display gets no width.
    rig.panel->setSize (28, 200);
    EXPECT_EQ (rig.panel->vectorDisplay.getWidth(), 0);
    EXPECT_EQ (rig.panel->getMeterRight(), 28);
}

// The bar runs from the centre to the value, the marker sits on the value: positive values in
// the accent (marker in the highlight), every negative value in the alert colour, 0 a bare marker.
TEST (StereoPanel, CorrelationMeterBarAndMarker)
{
    StereoRig rig (300, 200);
    const auto palette = paletteFor (*rig.panel);
    const int x = 256; // the strip's centre line, meterRight - 14
    const auto none = palette.outline;
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    struct Case
    {
        float correlation;
        juce::Colour bar, marker;
    };

    for (const auto& c :
         { Case { 1.0f, palette.accent, palette.highlight }, Case { 2.5f, palette.accent, palette.highlight },
           Case { 0.5f, palette.accent, palette.highlight }, Case { 0.1f, palette.accent, palette.highlight },
           Case { -0.1f, palette.alert, palette.alert }, Case { -0.3f, palette.alert, palette.alert },
           Case { -0.5f, palette.alert, palette.alert }, Case { -0.9f, palette.alert, palette.alert },
           Case { -1.0f, palette.alert, palette.alert }, Case { -7.0f, palette.alert, palette.alert },
           Case { 0.0f, {}, palette.highlight }, Case { nan, {}, palette.highlight } })
    {
        SCOPED_TRACE (c.correlation);
        AnalysisSnapshot snapshot;
        snapshot.correlation = c.correlation;
        rig.panel->pushSnapshot (snapshot);
        const auto image = rig.paintMeter();

        // The track runs from 19 to 181 around the centre at 100.
        const auto shown = std::isnan (c.correlation) ? 0.0f : juce::jlimit (-1.0f, 1.0f, c.correlation);
        const auto value = 100.0f - shown * 81.0f;
        const auto up = shown > 0.0f;
        if (shown != 0.0f)
        {
            EXPECT_TRUE (test::nearRgb (image.getPixelAt (x, juce::roundToInt ((100.0f + value) / 2.0f)), c.bar));
        }
        EXPECT_TRUE (test::nearRgb (image.getPixelAt (x, static_cast<int> (value)), c.marker));
        // The other half of the track, and the track beyond the value, stay bare.
        EXPECT_TRUE (test::nearRgb (image.getPixelAt (x, up ? 140 : 60), none));
        if (std::abs (shown) < 0.9f)
        {
            EXPECT_TRUE (test::nearRgb (image.getPixelAt (x, juce::roundToInt (value) + (up ? -6 : 6)), none));
        }
        // The track ends 19 pixels from either edge.
        EXPECT_TRUE (test::nearRgb (image.getPixelAt (x, 17), palette.window));
        EXPECT_TRUE (test::nearRgb (image.getPixelAt (x, 183), palette.window));
    }
}

// A live update asks for a repaint of every pixel it changes: the meter and the point cloud.
TEST (StereoPanel, LiveUpdateRepaintsWhatItChanges)
{
    StereoRig rig (300, 200);
    rig.panel->setVisible (true);
    AnalysisSnapshot snapshot;
    snapshot.correlation = 1.0f;
    rig.panel->pushSnapshot (snapshot);
    const auto before = rig.paintMeter();

    auto& recorder = test::RepaintRecorder::attach (*rig.panel);
    snapshot.correlation = -1.0f;
    snapshot.stereoPoints = 1;
    snapshot.stereoLeft[0] = 0.5f;
    rig.panel->pushSnapshot (snapshot);
    const auto changed = test::differingArea (before, rig.paintMeter());

    ASSERT_FALSE (changed.isEmpty());
    EXPECT_TRUE (recorder.covers (changed)) << changed.toString();
    EXPECT_TRUE (recorder.covers (rig.panel->vectorDisplay.getBounds()));
}

TEST (StereoPanel, NoMeterAtTheSmallestHeights)
{
    for (const int height : { 38, 39 })
    {
        StereoRig rig (300, height);
        const auto image = rig.paintMeter();
        const auto window = paletteFor (*rig.panel).window;
        bool anything = false;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                anything = anything || image.getPixelAt (x, y) != window;

        EXPECT_EQ (anything, height == 39) << height;

        // H = 39: a track one pixel long at row 19.
        if (height == 39)
        {
            EXPECT_NE (image.getPixelAt (rig.panel->getMeterRight() - 14, 19), window);
        }
    }
}

TEST (StereoPanel, TakesTheCloudOnlyWhenItChanged)
{
    StereoRig rig (300, 200);
    auto& scope = rig.panel->vectorDisplay;
    auto snapshot = std::make_unique<AnalysisSnapshot>();

    for (int i = 0; i < AnalysisSnapshot::stereoCapacity; ++i)
    {
        snapshot->stereoLeft[i] = 0.001f * static_cast<float> (i % 700);
        snapshot->stereoRight[i] = -0.0005f * static_cast<float> (i % 900);
    }

    // More than 2048 points: the first 2048 are taken.
    snapshot->stereoPoints = 3000;
    rig.panel->pushSnapshot (*snapshot);
    EXPECT_EQ (scope.snapshot.stereoPoints, 2048);
    EXPECT_EQ (scope.snapshot.stereoLeft[2047], snapshot->stereoLeft[2047]);
    EXPECT_EQ (scope.snapshot.stereoLeft[2048], 0.0f);
    EXPECT_TRUE (scope.dirty);
    scope.renderPoints();
    const auto renders = scope.getPointRenderCount();

    // The same cloud again: not rendered again.
    rig.panel->pushSnapshot (*snapshot);
    EXPECT_FALSE (scope.dirty);
    scope.renderPoints();
    EXPECT_EQ (scope.getPointRenderCount(), renders);

    // One differing value in the right channel is a change.
    snapshot->stereoRight[1000] += 0.25f;
    rig.panel->pushSnapshot (*snapshot);
    EXPECT_TRUE (scope.dirty);
    scope.renderPoints();

    // An empty or negative count empties the cloud once; later empty ones change nothing.
    snapshot->stereoPoints = 0;
    rig.panel->pushSnapshot (*snapshot);
    EXPECT_EQ (scope.snapshot.stereoPoints, 0);
    EXPECT_TRUE (scope.dirty);
    scope.renderPoints();
    EXPECT_TRUE (test::isTransparent (scope.getPoints()));

    snapshot->stereoPoints = -5;
    rig.panel->pushSnapshot (*snapshot);
    EXPECT_FALSE (scope.dirty);
}

TEST (StereoPanel, DetachButtonAndDetachedMode)
{
    StereoRig rig (300, 200);
    auto& button = rig.panel->detachButton;
    EXPECT_EQ (button.getName(), juce::String (korluneui::names::detach));
    EXPECT_TRUE (static_cast<bool> (button.getProperties()[korluneui::properties::hoverOnly]));
    EXPECT_EQ (button.getTooltip(), "Open Stereo Window. Drag its graph to move; drag edges to resize.");
    bool scopeSelf = true, scopeChildren = true;
    rig.panel->vectorDisplay.getInterceptsMouseClicks (scopeSelf, scopeChildren);
    EXPECT_FALSE (scopeSelf || scopeChildren);

    int detaches = 0;
    button.onClick(); // no onDetach yet: nothing happens
    rig.panel->onDetach = [&detaches] { ++detaches; };
    button.onClick();
    EXPECT_EQ (detaches, 1);

    rig.panel->setDetachedMode();
    EXPECT_FALSE (button.isVisible());
    bool self = true, children = true;
    rig.panel->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

TEST (VectorScope, RadiusAndWhereThePairsLand)
{
    for (const auto& [w, h, r] : { std::tuple { 100, 60, 14.0f }, std::tuple { 300, 200, 84.0f },
                                   std::tuple { 300, 301, 131.0f }, std::tuple { 10, 10, 1.0f } })
    {
        ScopeRig rig (w, h);
        EXPECT_FLOAT_EQ (rig.scope->radius(), r) << w << " x " << h;
    }

    ScopeRig rig (300, 301);
    const auto r = rig.scope->radius();
    const juce::Point<float> centre (150.0f, 150.5f);

    struct Case
    {
        float left, right;
        juce::Point<float> at;
    };

    for (const auto& c : { Case { 1.0f, 1.0f, { 0.0f, -r } },                // full-scale mono: the top (clamped)
                           Case { -1.0f, -1.0f, { 0.0f, r } },               // inverted mono: the bottom
                           Case { 1.0f, -1.0f, { -r, 0.0f } },               // opposite channels: the left end
                           Case { 0.0f, 1.0f, { 0.884f * r, -0.884f * r } }, // right alone: up to the right
                           Case { 1.0f, 0.0f, { -0.884f * r, -0.884f * r } } })
    {
        rig.setPoints ({ { c.left, c.right } });
        // The glow (3 units from x - 1) and the dot (1.6 units from x) together centre on x + 0.5.
        const auto expected = centre + c.at + juce::Point<float> (0.5f, 0.5f);
        const auto found = rig.centreOfDots (rig.scope->getLocalBounds().toFloat());
        EXPECT_NEAR (found.x, expected.x, 0.3f) << c.left << ", " << c.right;
        EXPECT_NEAR (found.y, expected.y, 0.3f) << c.left << ", " << c.right;
    }
}

TEST (VectorScope, SmallDisplaysDrawEverySecondPoint)
{
    for (const int height : { 199, 200 })
    {
        ScopeRig rig (300, height);
        // Point 0 above the centre, point 1 below it.
        rig.setPoints ({ { 0.4f, 0.4f }, { -0.4f, -0.4f } });
        const auto cy = static_cast<float> (height) / 2.0f;
        const auto below = rig.centreOfDots ({ 0.0f, cy + 5.0f, 300.0f, cy });
        const auto above = rig.centreOfDots ({ 0.0f, 0.0f, 300.0f, cy - 5.0f });
        EXPECT_GT (above.y, 0.0f) << height;
        EXPECT_EQ (below.y > 0.0f, height >= 200) << height;
    }
}

// Source over destination in 8-bit fixed point, as the dot's coverage scales the colour.
TEST (VectorScope, DotBlendsByItsCoverage)
{
    struct Case
    {
        float x, size;
        juce::uint32 destination, expectedAt2, expectedAt3;
    };

    // Half-transparent red: premultiplied, alpha 128 and red 127.
    const auto red = juce::Colour (0xffff0000).withAlpha (static_cast<juce::uint8> (128));
    ASSERT_EQ (red.getPixelARGB().getNativeARGB(), 0x807f0000u);

    for (const auto& c : {
             // Pixel 2 fully covered over transparent: the colour itself.
             Case { 2.0f, 1.0f, 0x00000000, 0x807f0000, 0x00000000 },
             // Over opaque white: each channel c + (255 * (256 - 128) >> 8), that is c + 127.
             Case { 2.0f, 1.0f, 0xffffffff, 0xfffe7f7f, 0xffffffff },
             // Half of pixels 2 and 3: coverage 128, k = 129: alpha (128 * 129) >> 8 = 64, red 63.
             Case { 2.5f, 1.0f, 0x00000000, 0x403f0000, 0x403f0000 },
         })
    {
        juce::Image image (juce::Image::ARGB, 6, 1, true, juce::SoftwareImageType());
        image.clear (image.getBounds(), juce::Colour (c.destination));
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
        juce::Rectangle<int> touched;
        VectorScope::plotDot (pixels, 1.0f, c.x, 0.0f, c.size, red, touched);

        const auto at = [&pixels] (int x)
        { return reinterpret_cast<const juce::PixelARGB*> (pixels.getPixelPointer (x, 0))->getNativeARGB(); };
        EXPECT_EQ (at (2), c.expectedAt2) << c.x;
        EXPECT_EQ (at (3), c.expectedAt3) << c.x;
        EXPECT_EQ (at (1), juce::Colour (c.destination).getPixelARGB().getNativeARGB());
    }

    // Partly outside the image: only the pixels inside are written; wholly outside: none.
    juce::Image image (juce::Image::ARGB, 4, 4, true, juce::SoftwareImageType());
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    juce::Rectangle<int> touched;
    VectorScope::plotDot (pixels, 2.0f, -0.5f, 1.5f, 1.6f, juce::Colours::white, touched);
    EXPECT_EQ (touched, juce::Rectangle<int> (0, 3, 3, 1));
    touched = {};
    VectorScope::plotDot (pixels, 2.0f, 5.0f, 5.0f, 1.6f, juce::Colours::white, touched);
    VectorScope::plotDot (pixels, 2.0f, -4.0f, 1.0f, 1.6f, juce::Colours::white, touched);
    EXPECT_TRUE (touched.isEmpty());
}

namespace
{
// The dots from their drawing rules, drawn by the renderer into a transparent image at `scale` pixels per
// unit: oldest first, every second pair below 200 pixels of height, each at its rotated place
// clamped to the circle's square, a glow on every fourth, both growing more opaque with age.
juce::Image dotsAsSpecified (const VectorScope& scope, float scale)
{
    const auto& theme = korluneui::Theme::forComponent (scope);
    const auto palette = paletteFor (scope);
    const auto w = scope.getWidth(), h = scope.getHeight();
    juce::Image image (juce::Image::ARGB, juce::roundToInt (static_cast<float> (w) * scale),
                       juce::roundToInt (static_cast<float> (h) * scale), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));

    const auto cx = static_cast<float> (w) / 2.0f, cy = static_cast<float> (h) / 2.0f;
    const auto r = juce::jmax (static_cast<float> (juce::jmin (h - 32, w - 38)) / 2.0f, 1.0f);
    const auto n = scope.snapshot.stereoPoints;

    for (int i = 0; i < n; i += h < 200 ? 2 : 1)
    {
        const auto left = scope.snapshot.stereoLeft[i], right = scope.snapshot.stereoRight[i];
        const auto x = cx + juce::jlimit (-r, r, (right - left) * 0.7071068f * r * 1.25f);
        const auto y = cy + juce::jlimit (-r, r, -(left + right) * 0.7071068f * r * 1.25f);
        const auto colour = theme.colourMap != 0
            ? theme.colourMapColour (juce::jmin (juce::jmax (std::abs (left), std::abs (right)), 1.0f))
            : (i % 3 == 0 ? palette.highlight : palette.accent);
        const auto age = static_cast<float> (i) / static_cast<float> (n < 2 ? 1 : n);

        if (i % 4 == 0)
        {
            g.setColour (colour.withAlpha (0.08f + 0.1f * age));
            g.fillRect (juce::Rectangle<float> (x - 1.0f, y - 1.0f, 3.0f, 3.0f));
        }

        g.setColour (colour.withAlpha (0.2f + 0.6f * age));
        g.fillRect (juce::Rectangle<float> (x, y, 1.6f, 1.6f));
    }

    return image;
}

void setCloud (VectorScope& scope, const AnalysisSnapshot& from)
{
    std::memcpy (scope.snapshot.stereoLeft, from.stereoLeft, sizeof (from.stereoLeft));
    std::memcpy (scope.snapshot.stereoRight, from.stereoRight, sizeof (from.stereoRight));
    scope.snapshot.stereoPoints = from.stereoPoints;
    scope.dirty = true;
}
} // namespace

// The dots blended into the screen copy against the display drawn straight from its rules: the
// cached background, the dots at twice the size (no native window) stretched over it, and the
// centre dot.
TEST (VectorScope, DrawingMatchesTheStretchedImages)
{
    struct Case
    {
        float scale;
        int theme, colourMap;
    };

    for (const auto& c : { Case { 2.0f, 1, 3 }, Case { 1.0f, 1, 3 }, Case { 1.5f, 1, 3 }, Case { 2.0f, 0, 0 },
                           Case { 1.0f, 3, 0 }, Case { 2.0f, 2, 5 } })
    {
        ScopeRig rig (601 - 28, 589);
        rig.lookAndFeel.setTheme (c.theme);
        rig.lookAndFeel.setColourMap (c.colourMap);
        const auto snapshot = signals::snapshotOf (signals::Kind::stereoMix, 1.0);
        ASSERT_EQ (snapshot->stereoPoints, 2048);
        setCloud (*rig.scope, *snapshot);

        const auto fast = test::paintAt (*rig.scope, c.scale, [&] (juce::Graphics& g) { rig.scope->paint (g); });
        const auto direct = test::paintAt (
            *rig.scope, c.scale,
            [&] (juce::Graphics& g)
            {
                const auto bounds = rig.scope->getLocalBounds().toFloat();
                g.drawImage (rig.scope->getBackground().getImage(), bounds, juce::RectanglePlacement::stretchToFit);
                g.drawImage (dotsAsSpecified (*rig.scope, 2.0f), bounds, juce::RectanglePlacement::stretchToFit);
                g.setColour (paletteFor (*rig.scope).accent.withAlpha (0.8f));
                g.fillRect (bounds.getCentreX() - 1.0f, bounds.getCentreY() - 1.0f, 2.0f, 2.0f);
            });
        const auto d = test::compareImages (fast, direct);
        SCOPED_TRACE (juce::String (c.scale) + ", theme " + juce::String (c.theme) + ", map "
                      + juce::String (c.colourMap));
        // Measured: no channel more than 5 levels off, means below 0.006 of a level.
        EXPECT_LE (d.worst, 8);
        EXPECT_LE (d.mean, 0.02);
    }
}

// A resize renders the dots anew even when no new points arrive (the transport stopped): the
// display then draws what a new one of that size draws.
TEST (VectorScope, ResizedDisplayKeepsItsDots)
{
    const auto snapshot = signals::snapshotOf (signals::Kind::stereoMix, 1.0);
    const auto paint = [] (ScopeRig& rig)
    { return test::paintAt (*rig.scope, 1.0f, [&] (juce::Graphics& g) { rig.scope->paint (g); }); };

    ScopeRig rig (300, 260);
    setCloud (*rig.scope, *snapshot);
    paint (rig);
    rig.scope->setSize (420, 380);

    ScopeRig fresh (420, 380);
    setCloud (*fresh.scope, *snapshot);
    EXPECT_TRUE (test::differingArea (paint (rig), paint (fresh)).isEmpty());
}

// Without a native window the points are rendered at twice the component's size (the test with
// a window is in ScreenScaleTest.cpp).
TEST (VectorScope, PointImageAtTwiceTheSizeWithoutAWindow)
{
    ScopeRig rig (200, 150);
    EXPECT_EQ (rig.scope->screenScale(), 2.0f);
    rig.scope->renderPoints();
    EXPECT_EQ (rig.scope->getPoints().getBounds(), juce::Rectangle<int> (400, 300));
    EXPECT_EQ (rig.scope->getPixelScale(), 2.0f);
}

// A huge component asks for no point image beyond the pixel budget.
TEST (VectorScope, PointImageStaysWithinTheBudget)
{
    ScopeRig rig (16384, 10000);
    rig.setPoints ({ { 0.5f, 0.5f } });
    const auto& points = rig.scope->getPoints();
    EXPECT_LE (static_cast<std::int64_t> (points.getWidth()) * points.getHeight() * 4, maxGraphImageBytes);
    EXPECT_GT (static_cast<std::int64_t> (points.getWidth()) * points.getHeight() * 4, maxGraphImageBytes * 9 / 10);
    EXPECT_LT (rig.scope->getPixelScale(), 1.0f);
}
} // namespace orvex
