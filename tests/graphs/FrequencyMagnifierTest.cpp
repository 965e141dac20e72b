// The magnifier's note names and what it draws.
#include "tests/graphs/SpectrumRig.h"

#include <cmath>
#include <limits>

namespace orvex::test
{
TEST (FrequencyMagnifier, NamesTheNearestNote)
{
    struct Case
    {
        double hz;
        const char* name;
    };

    const auto inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        { 440.0, "A4" },
        { 261.63, "C4" },
        { spectrum::frequencyAt (0.365), "B3" },
        { spectrum::frequencyAt (0.0), "D#0" },
        { spectrum::frequencyAt (0.5), "D#5" },
        { spectrum::frequencyAt (1.0), "D#10" },
        { 466.16, "A#4" },
        { 452.5, "A4" },  // 48.5 cents above A4
        { 452.9, "A#4" }, // 50.03 cents above
        { 16.352, "C0" },
        { 15.434, "B-1" },
        { 7.5, "B-2" }, // the octave is floored: 11 semitones into octave -2
        { 8.1758, "C-1" },
        { 0.5, "C-5" },
        { 0.0, "\xe2\x80\x94" },
        { -440.0, "\xe2\x80\x94" },
        { std::numeric_limits<double>::quiet_NaN(), "\xe2\x80\x94" },
        { inf, "\xe2\x80\x94" },
        { -inf, "\xe2\x80\x94" },
        { std::numeric_limits<double>::denorm_min(), "C-1078" }, // hz / 440 would underflow to 0
        { std::numeric_limits<double>::max(), "C1020" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (noteNameForFrequency (c.hz), c.name) << c.hz;
}

namespace
{
// The graph area at width w, height h: below the 39-per-245 band of texts, inside the frame.
juce::Rectangle<float> graphArea (int w, int h)
{
    const auto s = static_cast<float> (w) / 245.0f;
    const auto r = juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (w), static_cast<float> (h)).reduced (0.7f);
    return { r.getX() + 2.0f * s, r.getY() + 39.0f * s, r.getWidth() - 4.0f * s, r.getHeight() - 39.0f * s - 2.0f * s };
}
} // namespace

// With every value at -100 dB the trace is a straight line two thirds up the graph, and the
// centre dot sits on it; a spike far above is flattened onto the top edge and a dip far below
// onto the bottom edge.
TEST (FrequencyMagnifier, DrawsOnAScaleAroundTheMarkersLevel)
{
    KorluneLookAndFeel lookAndFeel;
    FrequencyMagnifier magnifier;
    magnifier.setLookAndFeel (&lookAndFeel);
    magnifier.setSize (245, 150);
    const auto p = paletteFor (magnifier);
    const auto area = graphArea (245, 150);
    const auto twoThirds = area.getBottom() - area.getHeight() * 2.0f / 3.0f;

    float values[spectrum::numBands];
    std::fill (std::begin (values), std::end (values), -100.0f);
    magnifier.setData (values, 0.5f);
    const auto flat = render (245, 150, [&] (juce::Graphics& g) { magnifier.paint (g); });

    // Along the line, away from the centre: the line's colours; a few rows off it, the fill.
    for (const auto x : { 40, 80, 180, 220 })
    {
        const auto onLine = mostOpaquePixel (flat, { x, static_cast<int> (twoThirds) - 1, 1, 3 });
        const auto below = flat.getPixelAt (x, static_cast<int> (twoThirds) + 6);
        EXPECT_FALSE (nearRgb (onLine, below, 30)) << x;
    }

    // The dot: highlight-coloured, at the centre, on the line.
    EXPECT_TRUE (nearRgb (flat.getPixelAt (juce::roundToInt (area.getCentreX()), static_cast<int> (twoThirds)),
                          p.highlight, 12));

    // Column 255 of 511 is the marker; the trace's window spans 0.2 of the axis across the graph.
    // Spike and dip sit clear of the grid lines.
    for (int k = 290; k <= 300; ++k)
        values[k] = 0.0f; // 100 dB above the marker: beyond the +12 top
    for (int k = 235; k <= 245; ++k)
        values[k] = -200.0f; // 100 dB below: beyond the -24 bottom
    magnifier.setData (values, 0.5f);
    const auto spiky = render (245, 150, [&] (juce::Graphics& g) { magnifier.paint (g); });
    const auto columnX = [&area] (int column)
    { return area.getX() + area.getWidth() * ((static_cast<float> (column) + 0.5f) / 511.0f - 0.4f) / 0.2f; };

    const auto top = static_cast<int> (area.getY()), bottom = static_cast<int> (area.getBottom());
    EXPECT_FALSE (nearRgb (spiky.getPixelAt (juce::roundToInt (columnX (295)), top),
                           flat.getPixelAt (juce::roundToInt (columnX (295)), top), 30));
    EXPECT_TRUE (nearRgb (spiky.getPixelAt (juce::roundToInt (columnX (295)), top - 3),
                          flat.getPixelAt (juce::roundToInt (columnX (295)), top - 3), 2));
    // The dip leaves the graph empty of fill down to the bottom edge, where the line lies.
    const auto dipX = juce::roundToInt (columnX (240));
    EXPECT_TRUE (nearRgb (spiky.getPixelAt (dipX, top + 10), flat.getPixelAt (dipX, top + 5), 4));
    EXPECT_FALSE (nearRgb (spiky.getPixelAt (dipX, bottom), flat.getPixelAt (dipX, bottom), 20));

    magnifier.setLookAndFeel (nullptr);
}

// The panel's magnifier: an unnamed child, hidden until the mouse is over the plot, that no click
// reaches. It takes a copy of the levels, and repaints when they change, so that under a mouse at
// rest its trace and readout follow the moving curve.
TEST (FrequencyMagnifier, TakesItsDataAndNeverTheMouse)
{
    SpectrumRig rig (852, 589);
    auto& magnifier = const_cast<FrequencyMagnifier&> (rig.panel->getMagnifier());
    EXPECT_EQ (magnifier.getParentComponent(), rig.panel.get());
    EXPECT_FALSE (magnifier.isVisible());
    EXPECT_TRUE (magnifier.getName().isEmpty());

    rig.panel->setVisible (true);
    rig.showFlat (-40.0f, -50.0f);
    rig.panel->setMagnifierPosition (0.5f);
    ASSERT_TRUE (magnifier.isVisible());
    EXPECT_EQ (rig.panel->getComponentAt (magnifier.getBounds().getCentre()), rig.panel.get());

    // The curve moves beside the marker, whose level stays: the magnifier stays where it is
    // and draws again.
    const auto place = magnifier.getBounds();
    auto& recorder = RepaintRecorder::attach (magnifier);
    SpectrumRig source (852, 589);
    source.show ([] (int k) { return k >= 250 && k <= 260 ? -40.0f : -20.0f + 0.05f * static_cast<float> (k); },
                 [] (int) { return -70.0f; });
    rig.panel->copyDisplayFrom (*source.panel);

    EXPECT_EQ (magnifier.getBounds(), place);
    EXPECT_TRUE (recorder.covers (magnifier.getLocalBounds()));
    EXPECT_FLOAT_EQ (magnifier.getValues()[3], -19.85f);
    EXPECT_FLOAT_EQ (magnifier.getCursor(), 0.5f);

    // A copy: the panel's later values do not reach it until it is given them.
    source.showFlat (-10.0f, -10.0f);
    EXPECT_FLOAT_EQ (magnifier.getValues()[3], -19.85f);
}
} // namespace orvex::test
