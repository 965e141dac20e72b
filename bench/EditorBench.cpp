// The whole editor painted on the software renderer with live data, every frame a tick of the
// analysis and a paint of the entire editor, against a 1:1 blit of an opaque image of its size in
// the same run: expanded (1200 x 703, spectrum main, stereo and levels at the side) and compact.
#include "bench/support/BenchMain.h"
#include "tools/gallery/LiveEditor.h"

namespace
{
struct Layout
{
    bool expanded;
    int width, height;
};

const Layout layouts[] = { { true, 1200, 703 }, { false, 480, 190 } };

juce::Image frameFor (const Layout& layout, float scale)
{
    return juce::Image (juce::Image::RGB, juce::roundToInt (static_cast<float> (layout.width) * scale),
                        juce::roundToInt (static_cast<float> (layout.height) * scale), true, juce::SoftwareImageType());
}

void opaqueBlit (benchmark::State& state)
{
    const auto& layout = layouts[state.range (0)];
    auto destination = frameFor (layout, static_cast<float> (state.range (1)));
    const juce::Image source (juce::Image::RGB, destination.getWidth(), destination.getHeight(), true,
                              juce::SoftwareImageType());
    juce::Graphics g (destination);

    for (auto _ : state)
        g.drawImageAt (source, 0, 0);
}

void editorFrame (benchmark::State& state)
{
    const auto& layout = layouts[state.range (0)];
    const auto scale = static_cast<float> (state.range (1));
    orvex::gallery::LiveEditor live (layout.expanded, 0);
    auto frame = frameFor (layout, scale);
    live.run (90);

    for (auto _ : state)
    {
        live.tick();
        live.paint (frame, scale);
    }
}

BENCHMARK (opaqueBlit)->ArgsProduct ({ { 0, 1 }, { 1, 2 } })->Unit (benchmark::kMillisecond);
BENCHMARK (editorFrame)->ArgsProduct ({ { 0, 1 }, { 1, 2 } })->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    std::vector<orvex::bench::Ratio> ratios;

    for (int layout = 0; layout < 2; ++layout)
        for (const auto scale : { 1, 2 })
        {
            const auto args = "/" + std::to_string (layout) + "/" + std::to_string (scale);
            const auto target = layout == 0 && scale == 1 ? 6.0 : 0.0;
            ratios.push_back ({ std::string (layout == 0 ? "expanded 1200 x 703" : "compact 480 x 190") + ", "
                                    + std::to_string (scale) + "x, whole editor, tick and paint",
                                "editorFrame" + args, "opaqueBlit" + args, 0.0, target });
        }

    return orvex::bench::runAndReport (argc, argv, ratios);
}
