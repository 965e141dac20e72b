#pragma once

#include "graphs/SpectrumPanel.h"
#include "ui_kit/FontShim.h"
#include "ui_kit/Palette.h"

#include "tests/graphs/GraphTestHelpers.h"

namespace orvex::test
{
// What the spectrum panel draws over its background, in its drawing order, straight with the
// framework's paths and built here from the panel's displayed levels alone: the curves from the
// band and level mappings, the colour-map gradients from their stops, the marker from the
// interpolated level. Within the plot the delayed line, the fill, the line and the marker, then
// "FROZEN". The tests compare the panel's own drawing with it, and the benchmarks measure it as
// the plain way of drawing the panel.
inline void paintReferenceTraces (const SpectrumPanel& panel, const Preferences& prefs, juce::Graphics& g)
{
    const auto p = paletteFor (panel);
    const auto plot = panel.getPlotArea();
    const auto bottom = plot.getBottom();
    const auto& display = panel.getDisplay();

    // -84 dB on the bottom edge, +24 dB on the top edge; band k at k / 511 of the width.
    const auto yOf = [&plot, bottom] (float level)
    { return bottom + (level + 84.0f) * (plot.getY() - bottom) / 108.0f; };
    const auto curve = [&] (const float* levels)
    {
        juce::Path path;
        for (int k = 0; k < 512; ++k)
        {
            const juce::Point<float> point (plot.getX() + (static_cast<float> (k) / 511.0f) * plot.getWidth(),
                                            yOf (juce::jlimit (-84.0f, 24.0f, levels[k])));
            if (k == 0)
                path.startNewSubPath (point);
            else
                path.lineTo (point);
        }
        return path;
    };

    const auto line = curve (display[0]);
    auto area = line;
    area.lineTo (plot.getRight(), bottom);
    area.lineTo (plot.getX(), bottom);
    area.closeSubPath();

    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (juce::roundToInt (plot.getX()), juce::roundToInt (plot.getY()),
                            juce::roundToInt (plot.getWidth()), juce::roundToInt (plot.getHeight()));
        g.setColour (p.accent.withAlpha (0.26f));
        g.strokePath (curve (display[1]), juce::PathStrokeType (0.85f));

        if (prefs.style != 0)
        {
            g.setGradientFill (colourMapStops (panel, { plot.getX(), bottom }, { plot.getRight(), bottom }, 0.28f));
            g.fillPath (area);
        }

        if (prefs.style != 1)
        {
            g.setGradientFill (colourMapStops (panel, plot.getTopLeft(), plot.getTopRight(), 0.95f));
            g.strokePath (line, juce::PathStrokeType (1.25f));
        }

        if (panel.isMagnifierShown())
        {
            const auto x = panel.getMagnifierX();
            const auto i = juce::jlimit (0, 511, static_cast<int> (x * 511.0f));
            const auto j = juce::jmin (i, 510);
            const auto level =
                display[0][i] + (display[0][j + 1] - display[0][i]) * (x * 511.0f - static_cast<float> (i));
            const auto xm = plot.getX() + plot.getWidth() * x;
            const auto ym = yOf (level);
            const float dashes[] = { 2.0f, 4.0f };
            g.setColour (p.accent.withAlpha (0.48f));
            g.drawDashedLine ({ xm, plot.getY(), xm, bottom }, dashes, 2, 0.7f, 0);
            g.setColour (p.accent.withAlpha (0.12f));
            g.fillEllipse (xm - 9.0f, ym - 9.0f, 18.0f, 18.0f);
            g.setColour (p.highlight);
            g.drawEllipse (xm - 5.0f, ym - 5.0f, 10.0f, 10.0f, 1.0f);
            g.setColour (p.text);
            g.fillEllipse (xm - 2.5f, ym - 2.5f, 5.0f, 5.0f);
        }
    }

    if (prefs.frozen && ! panel.isDetached())
    {
        g.setColour (p.highlight.withAlpha (0.9f));
        g.setFont (korluneui::makeFont (10.0f));
        // On top of the frequency labels where they reach into the strip at the bottom edge.
        const auto labelsTop = panel.getPlotArea().getBottom() + 3.0f;
        const auto height = static_cast<float> (panel.getHeight());
        const auto stripBottom = labelsTop < height && labelsTop + 18.0f > height - 18.0f ? labelsTop : height;
        g.drawText (
            "FROZEN",
            juce::Rectangle<float> (9.0f, stripBottom - 18.0f, static_cast<float> (panel.getWidth() - 18), 18.0f),
            juce::Justification::centredRight, true);
    }
}
} // namespace orvex::test
