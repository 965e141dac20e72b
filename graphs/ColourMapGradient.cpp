/*
 * Samples the component's theme colour map at five evenly spaced proportions, leaving the gradient
 * to interpolate linearly between them.
 */
#include "graphs/ColourMapGradient.h"

#include "ui_kit/Theme.h"

namespace orvex
{
juce::ColourGradient makeColourMapGradient (const juce::Component& component, juce::Point<float> start,
                                            juce::Point<float> end, float alpha)
{
    const auto& theme = korluneui::Theme::forComponent (component);
    juce::ColourGradient gradient (theme.colourMapColour (0.0f).withAlpha (alpha), start,
                                   theme.colourMapColour (1.0f).withAlpha (alpha), end, false);

    // The constructor already set the stops at 0 and 1; withAlpha replaces, not scales, each map
    // colour's own alpha.
    for (const auto proportion : { 0.25, 0.5, 0.75 })
        gradient.addColour (proportion, theme.colourMapColour (static_cast<float> (proportion)).withAlpha (alpha));

    return gradient;
}
} // namespace orvex
