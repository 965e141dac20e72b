#pragma once

#include <juce_graphics/juce_graphics.h>

#include <utility>
#include <vector>

namespace orvex::gallery
{
// The top bar's sheet: compact and expanded, every theme, with the logo, the smoothing stepper,
// another mode, freeze on and off, and the two promotion buttons as the editor's footer holds
// them. Added to `outputs` as the image and the file in `outDir` it goes to.
void appendTopBarSheets (std::vector<std::pair<juce::Image, juce::File>>& outputs, const juce::File& outDir);
} // namespace orvex::gallery
