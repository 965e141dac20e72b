#pragma once

#include "plugin/AnalysisTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvex
{
// The editor's levels graph: a "Peak" and an "RMS" group, each with the left and right level in
// dB as a number and as a bar over -60..0 dB, and an overload dot in the peak group. The
// expanded layout adds a panel background and a "Levels" header. It draws whatever the editor
// last wrote into `snapshot`. Message thread only.
class LevelMeter : public juce::Component
{
public:
    LevelMeter();
    ~LevelMeter() override;

    void paint (juce::Graphics&) override;

    // Written by the editor: peakDb, rmsDb and clip on every tick, compact on every layout.
    AnalysisSnapshot snapshot;
    bool compact = false;

    // The text of a level: one decimal place, or minus infinity below -90 dB.
    static juce::String levelText (float db);

    // levelText without building a string for readings from -90.0 to +40.0 dB; `slot` (0..3)
    // keeps the text of a rarer reading.
    const juce::String& levelTextFor (int slot, float db);

    // The plain drawing the paint stands for: everything straight onto the context, the panel
    // included. The reference of the tests.
    void paintUncached (juce::Graphics&);

    // How many times the static part was drawn anew, for tests of what a repaint reuses.
    int getStaticRenderCount() const noexcept { return staticRenders; }

private:
    struct Layout;
    Layout layout() const;
    void paintStatic (juce::Graphics&, const Layout&) const;
    void paintLevels (juce::Graphics&, const Layout&);

    // Everything that does not follow the levels, drawn at the screen's pixels over the window
    // colour behind every graph; re-drawn only when the size, scale, layout or colours change.
    juce::Image staticImage;
    struct StaticKey
    {
        int width = 0, height = 0;
        float scale = 0.0f;
        bool compact = false;
        juce::uint32 colours[7] {};

        bool operator== (const StaticKey& o) const;
    };
    StaticKey staticKey;
    int staticRenders = 0;
    // The readouts' font for the width and layout font it was made for.
    juce::Point<float> readoutFontFor;
    float readoutFontHeight = 0.0f;

    // The four numbers as last drawn, so that an unchanged reading builds no new text.
    juce::String texts[4];
    char textDigits[4][48] {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeter)
};
} // namespace orvex
