#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvex
{
// The colours most painters take from a component's Theme at paint time. A snapshot: build a
// fresh one on every paint so theme and colour-map changes show.
struct Palette
{
    juce::Colour window, panel, raised, panelShade, outline, grid, text, dimText, accent, highlight, alert;
};

// The palette of the component's Theme (or of the default Theme when it has none).
Palette paletteFor (const juce::Component& component);
} // namespace orvex
