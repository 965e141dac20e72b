// Painting costs of the graph views on the software renderer: each drawn into an image of its
// on-screen size, against a 1:1 blit of an opaque image of the same size in the same run.
#include "bench/support/BenchMain.h"
#include "graphs/GraphBackground.h"
#include "graphs/SpectrumPanel.h"
#include "tests/graphs/SpectrumReference.h"
#include "tests/support/AllocationCounter.h"
#include "tools/gallery/AnalyzerFixtures.h"
#include "ui_kit/KorluneLookAndFeel.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr int plotWidth = 852, plotHeight = 589;

// Furniture like a graph's: a panel, a grid and labels.
void paintFurniture (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xffd6dce3));
    g.fillRoundedRectangle (0.5f, 0.5f, plotWidth - 1.0f, plotHeight - 1.0f, 6.0f);
    g.setColour (juce::Colour (0x5594a2b3));
    for (int x = 50; x < plotWidth; x += 40)
        g.drawVerticalLine (x, 50.0f, plotHeight - 40.0f);
    for (int y = 50; y < plotHeight - 40; y += 40)
        g.drawHorizontalLine (y, 50.0f, plotWidth - 10.0f);
    g.setColour (juce::Colour (0xff54647b));
    for (int y = 50; y < plotHeight - 40; y += 40)
        g.drawText (juce::String (y), 2, y - 9, 40, 18, juce::Justification::centredRight);
}

juce::Image target (float scale)
{
    return juce::Image (juce::Image::ARGB, juce::roundToInt (plotWidth * scale), juce::roundToInt (plotHeight * scale),
                        true, juce::SoftwareImageType());
}

juce::Component& furnishedComponent()
{
    static orvex::KorluneLookAndFeel lookAndFeel;
    static juce::Component component;
    component.setLookAndFeel (&lookAndFeel);
    component.setSize (plotWidth, plotHeight);
    return component;
}

// The reference: an opaque image of the target's size blitted 1:1.
void opaqueBlit (benchmark::State& state)
{
    const auto scale = static_cast<float> (state.range (0));
    auto destination = target (scale);
    juce::Image source (juce::Image::RGB, destination.getWidth(), destination.getHeight(), true,
                        juce::SoftwareImageType());
    juce::Graphics g (destination);

    for (auto _ : state)
        g.drawImageAt (source, 0, 0);
}

// The cached 2x background stretched onto the target on every repaint.
void stretchedBackground (benchmark::State& state)
{
    const auto scale = static_cast<float> (state.range (0));
    orvex::GraphBackground background;
    background.render (furnishedComponent(), orvex::graphKinds::spectrum, 99, paintFurniture);
    auto destination = target (scale);
    juce::Graphics g (destination);
    g.addTransform (juce::AffineTransform::scale (scale));

    for (auto _ : state)
        g.drawImage (background.getImage(), { 0.0f, 0.0f, static_cast<float> (plotWidth), (float)plotHeight });
}

// The same through the copy at the target's scale (range 1: 1 with the opaque underlay).
void deviceCopyBackground (benchmark::State& state)
{
    const auto scale = static_cast<float> (state.range (0));
    orvex::GraphBackground background;
    background.render (furnishedComponent(), orvex::graphKinds::spectrum, 99, paintFurniture);

    if (state.range (1) != 0)
        background.setUnderlay (juce::Colour (0xffcbd2da));

    auto destination = target (scale);
    juce::Graphics g (destination);
    g.addTransform (juce::AffineTransform::scale (scale));

    for (auto _ : state)
        background.draw (g, { 0.0f, 0.0f, static_cast<float> (plotWidth), (float)plotHeight });
}

// A second of live analysis of a 1 kHz sine over pink noise, one snapshot per 60 Hz tick.
const std::vector<orvex::AnalysisSnapshot>& liveSnapshots()
{
    static const auto snapshots = orvex::fixtures::lastSnapshots (orvex::fixtures::makeSineAndPinkNoise (3.0), 60);
    return snapshots;
}

// How a frame is drawn: the ways before the panel's own, for the figures before and after.
enum Variant
{
    asSpecified, // the cached 2x background stretched over the bounds, the paths drawn straight
    screenCopy,  // the background as a copy at the screen's scale (ARGB), the paths straight
    opaqueCopy,  // that copy composited over the window colour once (opaque), the paths straight
    panelItself  // the panel's paint: the traces drawn into an opaque frame, the fill per column
};

// The session's panel easing toward live data, and a shown panel that copies it on every tick as
// the editor's does, with the magnifier out.
struct SpectrumRig
{
    orvex::Preferences prefs;
    orvex::KorluneLookAndFeel lookAndFeel;
    orvex::SpectrumPanel source { prefs }, shown { prefs };
    orvex::GraphBackground plainBackground;
    std::size_t next = 0;

    SpectrumRig (int width, int height, bool compact)
    {
        shown.setLookAndFeel (&lookAndFeel);
        shown.setSize (width, height);
        shown.setLayoutFlags (compact, false);
        shown.setMagnifierPosition (0.42f);

        for (int i = 0; i < 30; ++i)
            tick();
    }

    ~SpectrumRig() { shown.setLookAndFeel (nullptr); }

    void tick()
    {
        const auto& snapshots = liveSnapshots();
        source.pushSnapshot (snapshots[next], false);
        source.advanceDisplay (1.0f / 60.0f, false);
        shown.copyDisplayFrom (source);
        next = (next + 1) % snapshots.size();
    }

    // What the framework repaints on a tick: the plot and its margin, children included.
    void paint (juce::Graphics& g, Variant variant)
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (shown.getPlotArea().getSmallestIntegerContainer().expanded (2));

        if (variant == panelItself)
        {
            shown.paintEntireComponent (g, false);
            return;
        }

        const auto bounds = shown.getLocalBounds().toFloat();
        g.fillAll (lookAndFeel.windowColour);

        if (variant == asSpecified)
        {
            g.drawImage (shown.getBackground().getImage(), bounds);
        }
        else
        {
            plainBackground.setImage (shown.getBackground().getImage());
            plainBackground.setUnderlay (variant == opaqueCopy ? std::optional<juce::Colour> (lookAndFeel.windowColour)
                                                               : std::nullopt);
            plainBackground.draw (g, bounds);
        }

        orvex::test::paintReferenceTraces (shown, prefs, g);

        auto& magnifier = const_cast<orvex::FrequencyMagnifier&> (shown.getMagnifier());
        g.setOrigin (magnifier.getPosition());
        magnifier.paintEntireComponent (g, false);
    }
};

// One live frame of the spectrum: range 0 the size (0 main 852 x 589, 1 compact 474 x 134),
// range 1 the pixel scale, range 2 the way it is drawn. Counts the allocations per frame, the
// framework's renderer included.
void spectrumFrame (benchmark::State& state)
{
    const auto compact = state.range (0) != 0;
    const auto scale = static_cast<float> (state.range (1));
    const auto variant = static_cast<Variant> (state.range (2));
    SpectrumRig rig (compact ? 474 : plotWidth, compact ? 134 : plotHeight, compact);
    juce::Image destination (juce::Image::ARGB, juce::roundToInt (static_cast<float> (rig.shown.getWidth()) * scale),
                             juce::roundToInt (static_cast<float> (rig.shown.getHeight()) * scale), true,
                             juce::SoftwareImageType());
    juce::Graphics g (destination);
    g.addTransform (juce::AffineTransform::scale (scale));

    for (int i = 0; i < 3; ++i)
    {
        rig.tick();
        rig.paint (g, variant);
    }

    long allocations = 0, frames = 0;

    for (auto _ : state)
    {
        const orvex::test::AllocationCounter counter;
        rig.tick();
        rig.paint (g, variant);
        allocations += counter.count();
        ++frames;
    }

    state.counters["allocations per frame"] = static_cast<double> (allocations) / static_cast<double> (frames);
}

// The opaque 1:1 blit of the compact panel's size, the reference for its frames.
void opaqueBlitCompact (benchmark::State& state)
{
    const auto scale = static_cast<float> (state.range (0));
    juce::Image destination (juce::Image::ARGB, juce::roundToInt (474 * scale), juce::roundToInt (134 * scale), true,
                             juce::SoftwareImageType());
    juce::Image source (juce::Image::RGB, destination.getWidth(), destination.getHeight(), true,
                        juce::SoftwareImageType());
    juce::Graphics g (destination);

    for (auto _ : state)
        g.drawImageAt (source, 0, 0);
}

BENCHMARK (opaqueBlit)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (opaqueBlitCompact)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (spectrumFrame)
    ->ArgsProduct ({ { 0, 1 }, { 1, 2 }, { asSpecified, screenCopy, opaqueCopy, panelItself } })
    ->Unit (benchmark::kMillisecond);
BENCHMARK (stretchedBackground)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (deviceCopyBackground)->Args ({ 1, 0 })->Args ({ 1, 1 })->Args ({ 2, 0 })->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    std::vector<orvex::bench::Ratio> ratios;
    const char* const variants[] = { "as specified", "screen-scale copy", "opaque copy", "the panel" };

    for (const auto compact : { 0, 1 })
        for (const auto scale : { 1, 2 })
            for (int variant = 0; variant < 4; ++variant)
            {
                const auto size = compact != 0 ? std::string ("compact 474 x 134") : std::string ("main 852 x 589");
                ratios.push_back ({ "spectrum frame, " + size + ", " + std::to_string (scale) + "x, "
                                        + variants[variant] + ", against an opaque blit",
                                    "spectrumFrame/" + std::to_string (compact) + "/" + std::to_string (scale) + "/"
                                        + std::to_string (variant),
                                    (compact != 0 ? "opaqueBlitCompact/" : "opaqueBlit/") + std::to_string (scale),
                                    0.0 });
            }

    return orvex::bench::runAndReport (argc, argv, ratios);
}
