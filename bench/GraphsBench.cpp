// Painting costs of the graph views on the software renderer: each drawn into an image of its
// on-screen size, against a 1:1 blit of an opaque image of the same size in the same run.
#include "bench/support/BenchMain.h"
#include "graphs/GraphBackground.h"
#include "ui_kit/KorluneLookAndFeel.h"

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

BENCHMARK (opaqueBlit)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (stretchedBackground)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (deviceCopyBackground)->Args ({ 1, 0 })->Args ({ 1, 1 })->Args ({ 2, 0 })->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    return orvex::bench::runAndReport (argc, argv, {});
}
