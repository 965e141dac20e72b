#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

namespace orvex::test
{
// Runs `draw` on a cleared, transparent ARGB image of the given size.
template <typename DrawFn>
juce::Image render (int width, int height, DrawFn&& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        std::forward<DrawFn> (draw) (g);
    }
    return image;
}

inline bool isTransparent (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}

inline bool sameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// The most opaque pixel inside `area` (the first one found at the highest alpha).
inline juce::Colour mostOpaquePixel (const juce::Image& image, juce::Rectangle<int> area)
{
    juce::Colour best;
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > best.getAlpha())
                best = image.getPixelAt (x, y);
    return best;
}

// Colour channels within `tolerance` of each other; alpha is compared too.
inline ::testing::AssertionResult near (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    const auto close = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };

    if (close (actual.getRed(), expected.getRed()) && close (actual.getGreen(), expected.getGreen())
        && close (actual.getBlue(), expected.getBlue()) && close (actual.getAlpha(), expected.getAlpha()))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not within " << tolerance << " of "
                                         << expected.toDisplayString (true);
}

// The same test on the colour channels only.
inline ::testing::AssertionResult nearRgb (juce::Colour actual, juce::Colour expected, int tolerance = 3)
{
    return near (actual.withAlpha (static_cast<juce::uint8> (255)), expected.withAlpha (static_cast<juce::uint8> (255)),
                 tolerance);
}
// The colour the kit's button body has at row y of a button h pixels high: a vertical gradient
// from base.brighter (0.025) at the top of the body to base.darker (0.035) at its bottom.
inline juce::Colour buttonBodyAt (juce::Colour base, int y, int h)
{
    const auto proportion = static_cast<float> (y) / static_cast<float> (h - 1);
    return base.brighter (0.025f).interpolatedWith (base.darker (0.035f), proportion);
}
} // namespace orvex::test
