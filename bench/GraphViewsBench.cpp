// Painting costs of the graph views on the software renderer: each drawn into an image of its
// on-screen size, against a 1:1 blit of an opaque image of the same size in the same run.
//
// The views are painted with live data (a new snapshot every frame) at their sizes in the default
// expanded editor and in the compact one, at 1x and 2x, both as they paint and through the plain
// drawing they stand for ("direct": paths and stretched images through the renderer). Run it
// under a display (xvfb-run) so that the stereo view has a native window and renders its points
// at the screen's scale, as on screen; without one they are rendered at 2x and resampled at 1x.
// The frames are RGB images, as a window's back buffer is where the window is opaque; with
// ORVEX_BENCH_ARGB=1 they are ARGB, as on a display whose windows take an alpha channel.
#include "bench/support/BenchMain.h"
#include "graphs/LevelMeter.h"
#include "graphs/StereoPanel.h"
#include "graphs/WaveformPanel.h"
#include "tools/gallery/GraphSignals.h"
#include "ui_kit/KorluneLookAndFeel.h"

#include <cstdlib>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace
{
// ---- The views with live data ----

struct ViewSize
{
    const char* name;
    int width, height;
    bool compact;
};

constexpr int liveFrames = 24;

orvex::KorluneLookAndFeel& viewLookAndFeel()
{
    static orvex::KorluneLookAndFeel lookAndFeel;
    return lookAndFeel;
}

// Successive snapshots of a running signal, cycled through one per frame.
const std::vector<orvex::AnalysisSnapshot>& liveSnapshots (orvex::signals::Kind kind)
{
    static std::map<int, std::vector<orvex::AnalysisSnapshot>> made;
    auto& list = made[static_cast<int> (kind)];

    if (list.empty())
    {
        orvex::signals::SnapshotMaker maker (kind);
        maker.run (4.2);
        for (int i = 0; i < liveFrames; ++i)
            list.push_back (maker.tick());
    }
    return list;
}

// The view's parent: on the desktop (without being shown) when there is a display, so that the
// view has a native window; scaled like a host's content scale for the 2x runs.
struct Host
{
    juce::Component parent;

    Host (juce::Component& view, float scale)
    {
        parent.setSize (view.getWidth(), view.getHeight());
        parent.addChildComponent (view);
        view.setVisible (true);

        if (std::getenv ("DISPLAY") != nullptr)
            parent.addToDesktop (0);

        if (scale != 1.0f)
            view.setTransform (juce::AffineTransform::scale (scale));
    }

    ~Host()
    {
        parent.removeAllChildren();
        if (parent.isOnDesktop())
            parent.removeFromDesktop();
    }
};

juce::Image::PixelFormat frameFormat()
{
    static const auto format = std::getenv ("ORVEX_BENCH_ARGB") != nullptr ? juce::Image::ARGB : juce::Image::RGB;
    return format;
}

juce::Image frameImage (const juce::Component& view, float scale)
{
    return juce::Image (frameFormat(), juce::roundToInt (static_cast<float> (view.getWidth()) * scale),
                        juce::roundToInt (static_cast<float> (view.getHeight()) * scale), true,
                        juce::SoftwareImageType());
}

void opaqueBlitOf (benchmark::State& state, int width, int height, float scale)
{
    juce::Image destination (frameFormat(), juce::roundToInt (static_cast<float> (width) * scale),
                             juce::roundToInt (static_cast<float> (height) * scale), true, juce::SoftwareImageType());
    juce::Image source (juce::Image::RGB, destination.getWidth(), destination.getHeight(), true,
                        juce::SoftwareImageType());
    juce::Graphics g (destination);

    for (auto _ : state)
        g.drawImageAt (source, 0, 0);
}

// Frames of `view` at its size and scale: `update` hands it the next snapshot, `paint` draws it.
template <typename View, typename Update, typename Paint>
void runFrames (benchmark::State& state, View& view, ViewSize size, float scale, orvex::signals::Kind kind,
                Update&& update, Paint&& paint)
{
    view.setLookAndFeel (&viewLookAndFeel());
    view.setSize (size.width, size.height);
    Host host (view, scale);
    const auto& snapshots = liveSnapshots (kind);
    auto image = frameImage (view, scale);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    size_t frame = 0;

    for (auto _ : state)
    {
        update (snapshots[frame % snapshots.size()], frame);
        ++frame;
        // Each frame starts from a fresh state, as a repaint does.
        juce::Graphics::ScopedSaveState frameState (g);
        paint (g);
    }

    view.setLookAndFeel (nullptr);
}

void waveformFrames (benchmark::State& state, ViewSize size, float scale, bool direct)
{
    orvex::Preferences prefs;
    orvex::WaveformPanel source (prefs), view (prefs);
    view.compact = size.compact;
    runFrames (
        state, view, size, scale, orvex::signals::Kind::noise,
        [&] (const orvex::AnalysisSnapshot& s, size_t)
        {
            source.pushSnapshot (s, false);
            view.copyDisplayFrom (source);
        },
        [&] (juce::Graphics& g) { direct ? view.paintWithPaths (g) : view.paint (g); });
}

void stereoFrames (benchmark::State& state, ViewSize size, float scale, bool direct)
{
    orvex::StereoPanel view;
    runFrames (
        state, view, size, scale, orvex::signals::Kind::stereoMix,
        [&] (const orvex::AnalysisSnapshot& s, size_t) { view.pushSnapshot (s); },
        [&] (juce::Graphics& g)
        {
            view.paint (g);
            g.setOrigin (view.vectorDisplay.getPosition());
            direct ? view.vectorDisplay.paintStretched (g) : view.vectorDisplay.paint (g);
        });
    state.counters["points"] = view.vectorDisplay.snapshot.stereoPoints;
}

void meterFrames (benchmark::State& state, ViewSize size, float scale, bool direct)
{
    orvex::LevelMeter view;
    view.compact = size.compact;
    runFrames (
        state, view, size, scale, orvex::signals::Kind::stereoMix,
        [&] (const orvex::AnalysisSnapshot& s, size_t frame)
        {
            for (int c = 0; c < 2; ++c)
            {
                view.snapshot.peakDb[c] = s.peakDb[c];
                view.snapshot.rmsDb[c] = s.rmsDb[c];
            }
            view.snapshot.clip = (frame / 12) % 2 == 0;
        },
        [&] (juce::Graphics& g) { direct ? view.paintUncached (g) : view.paint (g); });
}

using FrameFunction = void (*) (benchmark::State&, ViewSize, float, bool);

struct ViewBench
{
    const char* view;
    FrameFunction frames;
    std::vector<ViewSize> sizes;
    double targetMilliseconds; // at 1x, for the main size
};

std::vector<orvex::bench::Ratio> registerViews()
{
    const std::vector<ViewBench> views = {
        { "waveform", waveformFrames, { { "main", 852, 589, false }, { "compact", 474, 134, true } }, 3.0 },
        { "stereo",
          stereoFrames,
          { { "main", 601, 589, false },
            { "upper", 312, 377, false },
            { "lower", 312, 200, false },
            { "compact", 474, 134, true } },
          2.0 },
        { "levels",
          meterFrames,
          { { "main", 852, 541, false },
            { "upper", 312, 377, false },
            { "lower", 312, 200, false },
            { "compact", 474, 134, true } },
          1.0 },
    };

    std::vector<orvex::bench::Ratio> ratios;
    std::set<std::string> blits;

    for (const auto& v : views)
        for (const auto& size : v.sizes)
            for (const int scale : { 1, 2 })
            {
                const auto suffix = std::string (size.name) + "/" + std::to_string (size.width) + "x"
                    + std::to_string (size.height) + "/" + std::to_string (scale) + "x";
                const auto blit = "blit/" + suffix;
                const auto fscale = static_cast<float> (scale);

                if (blits.insert (blit).second)
                    benchmark::RegisterBenchmark (blit.c_str(), opaqueBlitOf, size.width, size.height, fscale)
                        ->Unit (benchmark::kMillisecond);

                for (const bool direct : { true, false })
                {
                    const auto name = std::string (v.view) + "/" + suffix + (direct ? "/direct" : "/fast");
                    benchmark::RegisterBenchmark (name.c_str(), v.frames, size, fscale, direct)
                        ->Unit (benchmark::kMillisecond);
                    const auto target =
                        (! direct && scale == 1 && std::string (size.name) == "main") ? v.targetMilliseconds : 0.0;
                    ratios.push_back ({ name, name, blit, 0.0, target });
                }
            }

    return ratios;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    const auto ratios = registerViews();
    return orvex::bench::runAndReport (argc, argv, ratios);
}
