#pragma once

#include <juce_graphics/juce_graphics.h>

#include <utility>
#include <vector>

namespace orvex::gallery
{
// The spectrum panel's sheets (every layout, theme, colour map and style, frozen, the magnifier,
// 1x and 2x), drawn from real analysis snapshots, added to `outputs` as images and the files in
// `outDir` they go to.
void appendSpectrumSheets (std::vector<std::pair<juce::Image, juce::File>>& outputs, const juce::File& outDir);
} // namespace orvex::gallery
