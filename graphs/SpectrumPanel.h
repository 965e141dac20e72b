#pragma once

#include "graphs/CurveFill.h"
#include "graphs/FrequencyMagnifier.h"
#include "graphs/GraphBackground.h"
#include "graphs/SpectrumGeometry.h"
#include "plugin/AnalysisTypes.h"
#include "plugin/ProcessorUiState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace orvex
{
// The spectrum graph: the current spectrum as a line and a filled area in the theme's colour map,
// the spectrum of four analysis frames earlier as a faint line, a marker and magnifier under the
// mouse, and "FROZEN" while frozen; 20 Hz to 20 kHz across, -84 to +24 dB up.
//
// The session's own, never shown, panel takes every snapshot and eases toward it; the visible
// panels copy its eased display on every tick. Message thread only.
class SpectrumPanel : public juce::Component
{
public:
    static constexpr int numBands = spectrum::numBands;

    // Layout flags of the cached background.
    static constexpr int compactFlag = 1;
    static constexpr int smallFlag = 2;
    static constexpr int detachedFlag = 4;

    explicit SpectrumPanel (Preferences& preferences);
    ~SpectrumPanel() override;

    std::function<void()> onSettingsChanged; // a combo box changed a Preferences field
    std::function<void()> onDetach;          // the detach button was clicked

    // New target values from a snapshot; ignored while frozen. `immediate` shows them at once.
    void pushSnapshot (const AnalysisSnapshot& snapshot, bool immediate);

    // Eases the display toward the targets over `dt` seconds; with `repaintNow`, repaints the plot
    // (and moves the magnifier) when the panel is on screen.
    void advanceDisplay (float dt, bool repaintNow);

    // Takes the other panel's eased display (not its targets) and repaints the plot.
    void copyDisplayFrom (const SpectrumPanel& source);

    // The current level at x (0..1 across the plot), interpolated between neighbouring bands.
    float levelAt (float x) const noexcept;

    // Shows the current mode, style and smoothing in the combo boxes, without notification.
    void syncControls();

    // compact: the editor's compact layout; small: a side graph of the expanded layout.
    void setLayoutFlags (bool compact, bool small);

    // Turns the panel into the content of the detached spectrum window, for good.
    void setDetachedMode();

    // Shows the marker and magnifier at x (0..1) as if the mouse were there.
    void setMagnifierPosition (float x);

    void rebuildPaths();

    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    // The owner sets the toggle state while the detached window exists.
    juce::TextButton& getDetachButton() noexcept { return detachButton; }

    // State for owners, tests and tools.
    const float (&getDisplay() const noexcept)[2][numBands] { return display; }
    const float (&getTarget() const noexcept)[2][numBands] { return target; }
    bool arePathsDirty() const noexcept { return pathsDirty; }
    juce::Rectangle<float> getPlotArea() const noexcept { return plotArea; }
    bool isCompact() const noexcept { return compact; }
    bool isSmall() const noexcept { return small; }
    bool isDetached() const noexcept { return detached; }
    bool isMagnifierShown() const noexcept { return magnifierShown; }
    float getMagnifierX() const noexcept { return magnifierX; }
    float getUnfreezeBoost() const noexcept { return unfreezeBoost; }
    const FrequencyMagnifier& getMagnifier() const noexcept { return magnifier; }
    juce::ComboBox& getModeBox() noexcept { return modeBox; }
    juce::ComboBox& getStyleBox() noexcept { return styleBox; }
    juce::ComboBox& getSmoothingBox() noexcept { return smoothingBox; }
    const juce::Path& getLinePath() const noexcept { return linePath; }
    const juce::Path& getFillPath() const noexcept { return fillPath; }
    const juce::Path& getDelayedPath() const noexcept { return delayedPath; }
    const GraphBackground& getBackground() const noexcept { return background; }

    // Whether the plot shows something other than what it showed at the last repaint that
    // covered it; a repaint of the plot is skipped while it does not.
    bool needsRepaint() const;

    // The background with the traces drawn in, at the screen's scale, as last painted.
    const juce::Image& getFrame() const noexcept { return frame; }

private:
    // Everything that decides the pixels of the plot besides the background.
    struct Look
    {
        std::uint64_t dataVersion;
        int style;
        bool magnifierShown;
        float magnifierX;
        bool frozenNote;
        int themeIndex, colourMap;
        juce::uint32 accent, highlight, text;

        bool operator== (const Look& o) const noexcept
        {
            return dataVersion == o.dataVersion && style == o.style && magnifierShown == o.magnifierShown
                && magnifierX == o.magnifierX && frozenNote == o.frozenNote && themeIndex == o.themeIndex
                && colourMap == o.colourMap && accent == o.accent && highlight == o.highlight && text == o.text;
        }
    };

    int layoutFlags() const noexcept;
    void renderBackground();
    void paintBackground (juce::Graphics&) const;
    void placeMagnifier();
    void hideMagnifier();
    void markPathsDirty() noexcept;
    juce::Rectangle<float> frozenStrip() const noexcept;
    juce::Rectangle<int> plotClip() const noexcept;
    juce::Rectangle<int> plotRepaintArea() const noexcept;
    Look currentLook() const;
    void repaintPlot();
    void composeFrame (const juce::Image& copy, const Look& look);
    void paintTraces (juce::Graphics&, float scale, juce::Rectangle<int> deviceClip);

    juce::Path linePath, fillPath, delayedPath;
    bool pathsDirty = true;
    Preferences& prefs;
    juce::ComboBox modeBox, styleBox, smoothingBox;
    FrequencyMagnifier magnifier;
    juce::TextButton detachButton;
    bool detached = false;
    float display[2][numBands];
    float target[2][numBands];
    GraphBackground background;
    juce::Rectangle<float> plotArea;
    bool compact = false;
    bool small = false;
    bool magnifierShown = false;
    float magnifierX = 0.365f;
    float unfreezeBoost = 0.0f;
    juce::Point<float> magnifierPos;
    bool snapMagnifier = true;

    // Drawing state: the frame the plot is drawn into and what it shows.
    std::uint64_t dataVersion = 0;
    juce::Image frame, frameSource;
    std::optional<Look> framed, lastPainted;
    CurveFill curveFill;
    juce::Point<float> fillPoints[numBands];
    juce::Path strokeOutline;

    // What the fill's column colours were made for.
    struct FillColours
    {
        float left = 0.0f, right = 0.0f;
        int width = 0;
        int colourMap = -1;
        bool dark = false;

        bool operator== (const FillColours& o) const noexcept
        {
            return left == o.left && right == o.right && width == o.width && colourMap == o.colourMap && dark == o.dark;
        }
    } fillColours;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumPanel)
};
} // namespace orvex
