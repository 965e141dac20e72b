#pragma once

#include "graphs/ColourMapGradient.h"
#include "graphs/SpectrumPanel.h"
#include "ui_kit/FontShim.h"
#include "ui_kit/Palette.h"

namespace orvex::test
{
// What the spectrum panel draws over its background, in its drawing order, straight with the
// framework's paths: within the plot the delayed line, the gradient fill of fillPath, the line
// and the marker, then "FROZEN". The tests compare the panel's own drawing with it, and the
// benchmarks measure it as the plain way of drawing the panel.
inline void paintReferenceTraces (SpectrumPanel& panel, const Preferences& prefs, juce::Graphics& g)
{
    const auto p = paletteFor (panel);

    if (panel.arePathsDirty())
        panel.rebuildPaths();

    const auto plot = panel.getPlotArea();
    const auto bottom = plot.getBottom();
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (juce::roundToInt (plot.getX()), juce::roundToInt (plot.getY()),
                            juce::roundToInt (plot.getWidth()), juce::roundToInt (plot.getHeight()));
        g.setColour (p.accent.withAlpha (0.26f));
        g.strokePath (panel.getDelayedPath(), juce::PathStrokeType (0.85f));

        if (prefs.style != 0)
        {
            g.setGradientFill (
                makeColourMapGradient (panel, { plot.getX(), bottom }, { plot.getRight(), bottom }, 0.28f));
            g.fillPath (panel.getFillPath());
        }

        if (prefs.style != 1)
        {
            g.setGradientFill (makeColourMapGradient (panel, plot.getTopLeft(), plot.getTopRight(), 0.95f));
            g.strokePath (panel.getLinePath(), juce::PathStrokeType (1.25f));
        }

        if (panel.isMagnifierShown())
        {
            const auto xm = plot.getX() + plot.getWidth() * panel.getMagnifierX();
            const auto ym = spectrum::levelToY (plot, panel.levelAt (panel.getMagnifierX()));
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
        const auto bottom = labelsTop < height && labelsTop + 18.0f > height - 18.0f ? labelsTop : height;
        g.drawText ("FROZEN",
                    juce::Rectangle<float> (9.0f, bottom - 18.0f, static_cast<float> (panel.getWidth() - 18), 18.0f),
                    juce::Justification::centredRight, true);
    }
}
} // namespace orvex::test
