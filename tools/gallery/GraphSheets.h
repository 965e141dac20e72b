#pragma once

#include <juce_graphics/juce_graphics.h>

#include <utility>
#include <vector>

namespace orvex::gallery
{
// The sheets of the waveform history, the stereo view and the level meter, each drawn from real
// analysis snapshots: file name (without extension) and image.
std::vector<std::pair<juce::String, juce::Image>> drawGraphSheets();
} // namespace orvex::gallery
