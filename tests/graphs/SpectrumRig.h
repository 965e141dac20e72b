#pragma once

#include "graphs/SpectrumPanel.h"
#include "ui_kit/KorluneLookAndFeel.h"

#include "tests/graphs/GraphTestHelpers.h"
#include "tests/graphs/SpectrumReference.h"
#include "tests/ui_kit/DrawingHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace orvex::test
{
enum class Layout
{
    main,
    compact,
    small,
    detached
};

// A panel on its own settings record and look-and-feel, laid out as the editor or the detached
// window would.
struct SpectrumRig
{
    Preferences prefs;
    KorluneLookAndFeel lookAndFeel;
    std::unique_ptr<SpectrumPanel> panel = std::make_unique<SpectrumPanel> (prefs);

    explicit SpectrumRig (int width = 1000, int height = 600, Layout layout = Layout::main, int theme = 1)
    {
        lookAndFeel.setTheme (theme);
        panel->setLookAndFeel (&lookAndFeel);
        panel->setSize (width, height);
        setLayout (layout);
    }

    ~SpectrumRig() { panel->setLookAndFeel (nullptr); }

    void setLayout (Layout layout)
    {
        if (layout == Layout::detached)
            panel->setDetachedMode();
        else
            panel->setLayoutFlags (layout == Layout::compact, layout == Layout::small);
    }

    // Shows these levels at once: row 0 from `current`, row 1 from `delayed`.
    void show (const std::function<float (int)>& current, const std::function<float (int)>& delayed)
    {
        auto snapshot = std::make_unique<AnalysisSnapshot>();
        for (int k = 0; k < AnalysisSnapshot::numBands; ++k)
        {
            snapshot->spectrum[k] = current (k);
            snapshot->spectrumDelayed[k] = delayed (k);
        }
        panel->pushSnapshot (*snapshot, true);
    }

    void showFlat (float current, float delayed)
    {
        show ([current] (int) { return current; }, [delayed] (int) { return delayed; });
    }

    // The panel's own painting (children apart) into an image at `scale`.
    juce::Image paint (float scale = 1.0f)
    {
        return render (juce::roundToInt (static_cast<float> (panel->getWidth()) * scale),
                       juce::roundToInt (static_cast<float> (panel->getHeight()) * scale),
                       [&] (juce::Graphics& g)
                       {
                           g.addTransform (juce::AffineTransform::scale (scale));
                           panel->paint (g);
                       });
    }
};

// The panel as its drawing order states it, drawn straight (tests/graphs/SpectrumReference.h),
// over the window colour the editor fills behind it and the cached background stretched over
// the bounds. What the panel draws through its frame must look the same.
inline void paintReference (SpectrumPanel& panel, const Preferences& prefs, juce::Graphics& g)
{
    g.fillAll (korluneui::Theme::forComponent (panel).windowColour);
    g.drawImage (panel.getBackground().getImage(), panel.getLocalBounds().toFloat());
    paintReferenceTraces (panel, prefs, g);
}

} // namespace orvex::test
