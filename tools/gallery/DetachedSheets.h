#pragma once

#include <juce_graphics/juce_graphics.h>

#include <utility>
#include <vector>

namespace orvex::gallery
{
// The contents of the three detached windows at their default sizes in every theme, fed from
// real analysis as the session feeds the windows.
void appendDetachedSheets (std::vector<std::pair<juce::Image, juce::File>>& outputs, const juce::File& outDir);
} // namespace orvex::gallery
