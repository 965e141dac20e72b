#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

// The spectrum's axes, shared by the panel, its magnifier and whatever draws the same curve: band
// k of 512 is centred at 20 * 1000^(k / 511) Hz and drawn at k / 511 of the plot's width; levels
// run from -84 dB at the plot's bottom edge to +24 dB at its top edge.
namespace orvex::spectrum
{
inline constexpr int numBands = 512;
inline constexpr int lastBand = numBands - 1;
inline constexpr float bottomDb = -84.0f;
inline constexpr float topDb = 24.0f;

inline float columnToX (juce::Rectangle<float> plot, int column) noexcept
{
    return plot.getX() + (static_cast<float> (column) / static_cast<float> (lastBand)) * plot.getWidth();
}

// Not clamped: levels outside the scale land outside the plot.
inline float levelToY (juce::Rectangle<float> plot, float level) noexcept
{
    const auto bottom = plot.getBottom();
    return bottom + (level - bottomDb) * (plot.getY() - bottom) / (topDb - bottomDb);
}

// The frequency at `position` (0..1) across the axis.
inline double frequencyAt (double position) noexcept
{
    return 20.0 * std::pow (1000.0, position);
}
} // namespace orvex::spectrum
