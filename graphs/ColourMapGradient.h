#pragma once

#include <juce_graphics/juce_graphics.h>

namespace juce
{
class Component;
}

namespace orvex
{
// A linear gradient through the component's current colour map, its low end at `start` and its
// high end at `end` (in the coordinates of the context that uses it), with stops at 0.25, 0.5 and
// 0.75, every colour at `alpha`.
juce::ColourGradient makeColourMapGradient (const juce::Component& component, juce::Point<float> start,
                                            juce::Point<float> end, float alpha);
} // namespace orvex
