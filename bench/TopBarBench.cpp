// The logo and the top bar on the software renderer: decoding the embedded logo, drawing it at
// the top bar's sizes (from its halvings, and from the full image as the framework would scale
// it), and painting the whole top bar with its children, compact and expanded, light and dark.
#include "bench/support/BenchMain.h"
#include "editor/Logo.h"
#include "editor/TopBar.h"
#include "ui_kit/KorluneLookAndFeel.h"

#include <BinaryData.h>

#include <string>

namespace
{
// The explicit software image type keeps the drawing off a platform's native image type. The image
// starts cleared, hence transparent.
juce::Image target (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

void decodeEmbeddedLogo (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (orvex::loadLogoImage());

    // A further load, outside the timed loop, just to read the dimensions for the counter. A logo
    // of 100 x 50 would count 8 + 4 * 5000 = 20008 bytes.
    const auto logo = orvex::loadLogoImage();
    state.counters["stored bytes"] = static_cast<double> (BinaryData::KorluneLogo_rgba_zSize);
    state.counters["inflated bytes"] = 8.0 + 4.0 * logo.getWidth() * logo.getHeight();
}

// range 0: 0 compact 76 x 30, 1 expanded 136 x 54; range 1: 0 light theme (one draw), 1 dark (two).
juce::Rectangle<float> logoArea (benchmark::State& state)
{
    // Both areas fit the 200 x 80 target of the logo benchmarks: the expanded one ends at x = 156
    // and y = 67, so no part of the logo is clipped away.
    return state.range (0) == 0 ? juce::Rectangle<float> (8.0f, 0.5f, 76.0f, 30.0f)
                                : juce::Rectangle<float> (20.0f, 13.0f, 136.0f, 54.0f);
}

juce::Colour tintOf (benchmark::State& state)
{
    return state.range (1) == 0 ? juce::Colour (0xff1b2230) : juce::Colour (0xffe6ebf2);
}

void drawLogoFromHalvings (benchmark::State& state)
{
    auto image = target (200, 80);
    juce::Graphics g (image);
    const auto area = logoArea (state);
    const auto tint = tintOf (state);
    orvex::drawLogo (g, area, tint); // the halving is made once

    for (auto _ : state)
        orvex::drawLogo (g, area, tint);
}

void drawLogoFromFullImage (benchmark::State& state)
{
    auto image = target (200, 80);
    juce::Graphics g (image);
    // Loaded before the loop, so that the figure holds the scaling and drawing but not the
    // decoding.
    const auto full = orvex::loadLogoImage();
    const auto area = logoArea (state);
    const auto tint = tintOf (state);

    for (auto _ : state)
        orvex::drawLogoImage (g, full, area, tint);
}

// range 0: 0 compact 480 x 31, 1 expanded 1400 x 80; range 1: theme index.
void paintTopBar (benchmark::State& state)
{
    // Declared before the bar, so it is destroyed after it. The flag in prefs and the bounds below
    // come from the same range value and must agree, or the bar would be laid out for a size it
    // does not have.
    orvex::KorluneLookAndFeel lookAndFeel;
    lookAndFeel.setTheme (static_cast<int> (state.range (1)));
    orvex::Preferences prefs;
    prefs.expanded = state.range (0) != 0;
    orvex::TopBar bar (prefs);
    bar.setLookAndFeel (&lookAndFeel);
    bar.setBounds (0, 0, prefs.expanded ? 1400 : 480, prefs.expanded ? 80 : 31);
    bar.refresh();

    auto image = target (bar.getWidth(), bar.getHeight());
    juce::Graphics g (image);
    // One paint outside the timing, so that work done only on a first paint does not count.
    bar.paintEntireComponent (g, false);

    for (auto _ : state)
        bar.paintEntireComponent (g, false);

    // Detaches the bar before either object goes: a look-and-feel must not be destroyed while a
    // component still uses it.
    bar.setLookAndFeel (nullptr);
}

void opaqueBlit (benchmark::State& state)
{
    // The same sizes as paintTopBar's, since each ratio in main divides one by the other. A change
    // of size there has to be made here too.
    const auto width = state.range (0) == 0 ? 480 : 1400, height = state.range (0) == 0 ? 31 : 80;
    auto destination = target (width, height);
    juce::Image source (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (destination);

    for (auto _ : state)
        g.drawImageAt (source, 0, 0);
}

BENCHMARK (decodeEmbeddedLogo)->Unit (benchmark::kMillisecond);
BENCHMARK (drawLogoFromHalvings)->ArgsProduct ({ { 0, 1 }, { 0, 1 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (drawLogoFromFullImage)->ArgsProduct ({ { 0, 1 }, { 0, 1 } })->Unit (benchmark::kMicrosecond);
// The second argument is a theme index here, 0 or 3, while for the logo benchmarks it picks the
// light or the dark tint.
BENCHMARK (paintTopBar)->ArgsProduct ({ { 0, 1 }, { 0, 3 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (opaqueBlit)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    std::vector<orvex::bench::Ratio> ratios;

    // The names must match the registered arguments: expanded 1 with theme 3 gives
    // "paintTopBar/1/3" against "opaqueBlit/1". A name that no run recorded reads as 0 ns and its
    // line is left out without an error. The target of 0.0 prints the ratio with no limit beside
    // it.
    for (const auto expanded : { 0, 1 })
        for (const auto theme : { 0, 3 })
            ratios.push_back ({ std::string ("top bar, ") + (expanded != 0 ? "expanded" : "compact") + ", theme "
                                    + std::to_string (theme) + ", against an opaque blit",
                                "paintTopBar/" + std::to_string (expanded) + "/" + std::to_string (theme),
                                "opaqueBlit/" + std::to_string (expanded), 0.0 });

    return orvex::bench::runAndReport (argc, argv, ratios);
}
