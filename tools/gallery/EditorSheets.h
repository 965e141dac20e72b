#pragma once

#include <juce_graphics/juce_graphics.h>

#include <utility>
#include <vector>

namespace orvex::gallery
{
// The whole editor with live analysis of a sine over pink noise: expanded with the spectrum as the
// main graph on a light theme, expanded with the waveform as the main graph on a dark one, and the
// compact editor showing each of the four graphs in every theme.
void appendEditorSheets (std::vector<std::pair<juce::Image, juce::File>>& outputs, const juce::File& outDir);
} // namespace orvex::gallery
