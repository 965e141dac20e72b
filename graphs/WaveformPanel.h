#pragma once

#include "graphs/EnvelopeRaster.h"
#include "graphs/GraphBackground.h"
#include "plugin/AnalysisTypes.h"
#include "plugin/ProcessorUiState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace orvex
{
// The waveform history: the min/max envelope of the last 1, 2, 4 or 8 seconds on a fixed -1..+1
// scale, the time axis ending at the present moment on the right. The session's panel takes the
// analysis snapshots and is never shown; the editor's and the detached window's panels copy it.
// Message thread only.
class WaveformPanel : public juce::Component
{
public:
    static constexpr int maxColumns = AnalysisSnapshot::maxWaveColumns;

    explicit WaveformPanel (Preferences& preferences);
    ~WaveformPanel() override;

    // Takes the waveform of a new snapshot unless it is the one already held (by identity) or the
    // display is frozen; `force` takes it in any case.
    void pushSnapshot (const AnalysisSnapshot& snapshot, bool force);

    // The per-tick animation hook; the waveform has no animation.
    void advanceDisplay (double seconds);

    // Takes the source's data and repaints the plot when anything differs.
    void copyDisplayFrom (const WaveformPanel& source);

    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    // Layout and background. Owners call it after changing `compact` or `windowIndex`.
    void resized() override;

    // Fields the owners write.
    std::function<void()> onDetach;
    juce::TextButton detachButton;
    bool detached = false;         // hosted in the detached window
    bool compact = false;          // shown in the editor's compact layout
    std::int32_t windowIndex = -1; // the history length the time labels were drawn for

    juce::TextButton& getDetachButton() noexcept { return detachButton; }
    juce::Rectangle<float> getPlotArea() const noexcept { return plotArea; }
    bool isDirty() const noexcept { return dirty; }
    std::int64_t getWaveIdentity() const noexcept { return waveIdentity; }
    const juce::Path& getMaxLine() const noexcept { return maxLine; }
    const juce::Path& getMinLine() const noexcept { return minLine; }
    const juce::Path& getEnvelope() const noexcept { return envelope; }
    const GraphBackground& getBackground() const noexcept { return background; }
    // The colour of the envelope and its lines for the current theme and colour map.
    juce::Colour envelopeColour() const;
    // Builds the paths now if they are out of date (paint does it otherwise).
    void updatePaths();
    // The plain drawing the panel's paint stands for: the cached background stretched over the
    // bounds, then the paths filled and stroked through the renderer, clipped to the plot. Much
    // slower; kept as the reference the fast drawing is measured and tested against.
    void paintWithPaths (juce::Graphics&);
    // The text of time label k (0..4, oldest first) for a history of `seconds`.
    static juce::String timeLabel (int k, int seconds);

    // How many times the plot's pixels were drawn anew, for tests of what a repaint reuses.
    int getPlotRenderCount() const noexcept { return plotRenders; }

private:
    Preferences& prefs;
    float waveMin[maxColumns] {};
    float waveMax[maxColumns] {};
    std::int32_t waveColumns = maxColumns;
    std::int64_t waveStart = 0; // absolute column of waveMin[0]
    double waveEnd = 0.0;       // the present moment, the plot's right edge (fractional column)
    double waveSpan = 0.0;      // columns across the plot; 0 or less: untimed, spread evenly
    std::int64_t waveIdentity = 0;
    bool dirty = true; // the paths must be rebuilt before the next paint

    void takeWave (const float* minima, const float* maxima, std::int32_t columns, std::int64_t start, double end,
                   double span);
    void rebuildPaths();
    void paintBackground (juce::Graphics&);
    void renderPlot (const juce::Image& deviceCopy, float scale, juce::Rectangle<int> deviceArea);
    juce::Rectangle<float> plotClip() const;

    juce::Rectangle<float> plotArea;
    GraphBackground background;
    juce::Path maxLine, minLine, envelope;

    // The envelope's vertices (drawn columns plus the two ends), shared by the three paths.
    std::vector<float> vertexX, vertexHigh, vertexLow;
    std::vector<float> deviceX, deviceHigh, deviceLow;
    int vertexCount = 0;
    std::int64_t geometryVersion = 0;

    // The plot at the screen's pixels, background included: re-rendered only when what it shows
    // changed, drawn 1:1 otherwise.
    struct PlotKey
    {
        std::int64_t geometry = -1;
        juce::Image source;
        float scale = 0.0f;
        juce::Rectangle<int> area;
        juce::Colour colour;
        int style = -1;

        bool operator== (const PlotKey& o) const
        {
            return geometry == o.geometry && source == o.source && scale == o.scale && area == o.area
                && colour == o.colour && style == o.style;
        }
    };

    juce::Image plotImage;
    PlotKey plotKey;
    EnvelopeRaster raster;
    int plotRenders = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformPanel)
};
} // namespace orvex
