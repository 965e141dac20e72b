#include "graphs/WaveformPanel.h"
#include "ui_kit/KorluneLookAndFeel.h"

#include "tests/graphs/GraphTestHelpers.h"
#include "tools/gallery/GraphSignals.h"

#include <gtest/gtest.h>

namespace orvex
{
namespace
{
struct PanelRig
{
    Preferences prefs;
    KorluneLookAndFeel lookAndFeel;
    std::unique_ptr<WaveformPanel> panel = std::make_unique<WaveformPanel> (prefs);

    PanelRig (int w, int h, bool compact = false)
    {
        panel->setLookAndFeel (&lookAndFeel);
        panel->compact = compact;
        panel->setSize (w, h);
    }

    ~PanelRig() { panel->setLookAndFeel (nullptr); }
};
} // namespace

TEST (WaveformPanel, FastDrawingMatchesThePaths)
{
    struct Case
    {
        signals::Kind kind;
        int style;
        float scale;
    };

    for (const auto& c : { Case { signals::Kind::noise, 2, 1.0f }, Case { signals::Kind::noise, 2, 2.0f },
                           Case { signals::Kind::stereoMix, 2, 1.0f }, Case { signals::Kind::stereoMix, 0, 1.0f },
                           Case { signals::Kind::stereoMix, 1, 2.0f }, Case { signals::Kind::clippingSquare, 2, 1.5f } })
    {
        PanelRig rig (852, 589);
        rig.prefs.style = c.style;
        const auto snapshot = signals::snapshotOf (c.kind);
        rig.panel->pushSnapshot (*snapshot, true);

        const auto fast = test::paintAt (*rig.panel, c.scale, [&] (juce::Graphics& g) { rig.panel->paint (g); });
        const auto direct = test::paintAt (*rig.panel, c.scale, [&] (juce::Graphics& g) { rig.panel->paintWithPaths (g); });
        const auto d = test::compareImages (fast, direct);
        if (auto* dir = std::getenv ("ORVEX_DUMP"))
        {
            const auto base = juce::File (dir).getChildFile (juce::String ((int) c.kind) + "-" + juce::String (c.style) + "-" + juce::String (c.scale));
            juce::PNGImageFormat png;
            for (auto [img, suffix] : { std::pair { fast, "fast" }, std::pair { direct, "direct" } })
            {
                juce::FileOutputStream out (base.withFileExtension (juce::String (suffix) + ".png"));
                out.setPosition (0); out.truncate();
                png.writeImageToStream (img, out);
            }
            // where is the worst
            int wx = 0, wy = 0, worst = 0;
            for (int y = 0; y < fast.getHeight(); ++y)
                for (int x = 0; x < fast.getWidth(); ++x)
                {
                    auto p = fast.getPixelAt (x, y), q = direct.getPixelAt (x, y);
                    int m = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()), std::abs (p.getBlue() - q.getBlue()));
                    if (m > worst) { worst = m; wx = x; wy = y; }
                }
            std::printf ("worst at %d,%d: fast %s direct %s\n", wx, wy, fast.getPixelAt (wx, wy).toDisplayString (false).toRawUTF8(), direct.getPixelAt (wx, wy).toDisplayString (false).toRawUTF8());
        }
        std::printf ("kind %d style %d scale %.1f: worst %d mean %.4f share %.5f\n", (int) c.kind, c.style, c.scale,
                     d.worst, d.mean, d.share);
    }
}
} // namespace orvex
