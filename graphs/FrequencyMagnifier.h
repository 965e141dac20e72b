#pragma once

#include "graphs/SpectrumGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace orvex
{
// The nearest equal-tempered note to `hz` with its octave (A4 = 440 Hz, sharps only), for
// example "A4" or "B-2"; "—" for a frequency that is not finite or not positive.
std::string noteNameForFrequency (double hz);

// The loupe over the spectrum: the frequency under the marker in hertz and as a note, about an
// octave of the curve to each side on a 36 dB scale centred on the marker's level, and that level
// in dB. The spectrum panel sizes, places and feeds it; it never takes the mouse.
class FrequencyMagnifier : public juce::Component
{
public:
    FrequencyMagnifier();
    ~FrequencyMagnifier() override;

    // Copies the 512 levels (dB per band), takes the marker position (0..1) and repaints when
    // either changed.
    void setData (const float* levels, float newCursor);

    void paint (juce::Graphics&) override;

    const float* getValues() const noexcept { return values; }
    float getCursor() const noexcept { return cursor; }

private:
    static constexpr int traceLength = 180;

    float values[spectrum::numBands] {};
    float cursor = 0.365f;

    juce::Path outline, trace, area, strokeOutline; // drawing state, kept for its storage

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrequencyMagnifier)
};
} // namespace orvex
