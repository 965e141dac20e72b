#include "graphs/LevelMeter.h"
#include "graphs/StereoPanel.h"
#include "graphs/WaveformPanel.h"
#include "ui_kit/KorluneLookAndFeel.h"

#include "tests/graphs/GraphTestHelpers.h"
#include "tests/support/AllocationCounter.h"
#include "tools/gallery/GraphSignals.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace orvex
{
namespace
{
// Calls to operator new and to the malloc family, which the framework's containers and images use.
long countWhile (const std::function<void()>& work)
{
    const test::AllocationCounter counter;
    work();
    return counter.count();
}

// Snapshots of a running signal, one per frame.
std::vector<AnalysisSnapshot> frames (signals::Kind kind, int count)
{
    signals::SnapshotMaker maker (kind);
    maker.run (4.2);
    std::vector<AnalysisSnapshot> list;
    list.reserve (static_cast<size_t> (count));
    for (int i = 0; i < count; ++i)
        list.push_back (maker.tick());
    return list;
}

// Frame A painted right after frame B, so drawn anew, and then again, reusing what it drew: the
// same requests of the heap (the renderer's own bookkeeping of each blit), and one render.
void expectRedrawingCostsNothingMore (const std::function<void (int frame)>& show, const std::function<void()>& paint,
                                      const std::function<int()>& renders)
{
    show (0);
    paint();
    show (1);
    paint();
    show (0);
    const auto before = renders();
    const auto drawnAnew = countWhile (paint);
    const auto reused = countWhile (paint);
    EXPECT_EQ (renders(), before + 1);
    EXPECT_EQ (drawnAnew, reused);
}

// One frame painted into `image` the way a repaint does it.
void paintFrame (juce::Graphics& g, juce::Component& view)
{
    juce::Graphics::ScopedSaveState state (g);
    view.paint (g);
}
} // namespace

// The per-tick work of a waveform view takes no memory: the session's panel taking the snapshot,
// the editor's copying it and rebuilding its paths. Drawing the plot anew asks the heap for no
// more than re-blitting it (the renderer's own bookkeeping of each blit).
TEST (GraphAllocations, WaveformFramesOnceWarm)
{
    Preferences prefs;
    KorluneLookAndFeel lookAndFeel;
    WaveformPanel source (prefs), view (prefs);
    view.setLookAndFeel (&lookAndFeel);
    view.setSize (852, 589);
    const auto snapshots = frames (signals::Kind::noise, 8);
    juce::Image image (juce::Image::RGB, 852, 589, true, juce::SoftwareImageType());
    juce::Graphics g (image);

    for (int i = 0; i < 3; ++i)
    {
        source.pushSnapshot (snapshots[static_cast<size_t> (i)], false);
        view.copyDisplayFrom (source);
        paintFrame (g, view);
    }

    const auto tick = countWhile (
        [&]
        {
            for (size_t i = 3; i < 6; ++i)
            {
                source.pushSnapshot (snapshots[i], false);
                view.copyDisplayFrom (source);
                view.updatePaths();
            }
        });
    EXPECT_EQ (tick, 0);

    expectRedrawingCostsNothingMore (
        [&] (int frame)
        {
            source.pushSnapshot (snapshots[6 + static_cast<size_t> (frame)], false);
            view.copyDisplayFrom (source);
        },
        [&] { paintFrame (g, view); }, [&] { return view.getPlotRenderCount(); });

    view.setLookAndFeel (nullptr);
}

TEST (GraphAllocations, StereoFramesOnceWarm)
{
    KorluneLookAndFeel lookAndFeel;
    StereoPanel panel;
    panel.setLookAndFeel (&lookAndFeel);
    panel.setSize (601, 589);
    auto& scope = panel.vectorDisplay;
    const auto snapshots = frames (signals::Kind::stereoMix, 8);
    juce::Image image (juce::Image::RGB, scope.getWidth() * 2, scope.getHeight() * 2, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (2.0f)); // the points' own scale without a window

    for (size_t i = 0; i < 3; ++i)
    {
        panel.pushSnapshot (snapshots[i]);
        paintFrame (g, scope);
    }

    const auto tick = countWhile (
        [&]
        {
            for (size_t i = 3; i < 6; ++i)
            {
                panel.pushSnapshot (snapshots[i]);
                scope.renderPoints();
            }
        });
    EXPECT_EQ (tick, 0);

    expectRedrawingCostsNothingMore ([&] (int frame)
                                     { panel.pushSnapshot (snapshots[6 + static_cast<size_t> (frame)]); },
                                     [&] { paintFrame (g, scope); }, [&] { return scope.getPointRenderCount(); });

    panel.setLookAndFeel (nullptr);
}

// New readings build no strings.
TEST (GraphAllocations, LevelMeterFramesOnceWarm)
{
    KorluneLookAndFeel lookAndFeel;
    LevelMeter meter;
    meter.setLookAndFeel (&lookAndFeel);
    meter.setSize (852, 541);
    juce::Image image (juce::Image::RGB, 852, 541, true, juce::SoftwareImageType());
    juce::Graphics g (image);

    const auto setLevels = [&meter] (float peak, float rms)
    {
        meter.snapshot.peakDb[0] = peak;
        meter.snapshot.peakDb[1] = peak - 1.3f;
        meter.snapshot.rmsDb[0] = rms;
        meter.snapshot.rmsDb[1] = rms - 2.1f;
    };

    // What the renderer asks for depends on the shapes drawn (a glyph's, a bar's); a reading
    // that changed since the last frame adds nothing to it.
    setLevels (-6.3f, -14.2f);
    paintFrame (g, meter);
    paintFrame (g, meter);
    const auto repeated = countWhile ([&] { paintFrame (g, meter); });
    setLevels (-5.7f, -13.9f);
    paintFrame (g, meter);
    setLevels (-6.3f, -14.2f);
    const auto changed = countWhile ([&] { paintFrame (g, meter); });
    EXPECT_EQ (changed, repeated);

    meter.setLookAndFeel (nullptr);
}
} // namespace orvex
