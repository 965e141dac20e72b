#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace orvex
{
// Fills the area between a curve and a horizontal baseline below it straight into an RGB image,
// one colour per pixel column, with each edge pixel weighted by the exact share of its area that
// lies inside. The result matches a path fill of the same outline with a horizontal gradient, at a
// fraction of its cost, and allocates nothing once its buffers have grown to the image's size.
class CurveFill
{
public:
    // The colours of the columns from the gradient, which must run horizontally in the image's
    // pixel coordinates. Only needs calling again when the gradient or the image width change.
    void setColours (const juce::ColourGradient& gradient, int imageWidth);

    // Fills below the polyline through `points` (pixel coordinates, x non-decreasing) down to
    // `baseline`, between the first and the last point's x, inside `clip`. `image` must be RGB.
    void fill (juce::Image& image, juce::Rectangle<int> clip, const juce::Point<float>* points, int numPoints,
               float baseline);

private:
    std::vector<juce::PixelARGB> columnColours;
    std::vector<juce::uint8> columnBytes;    // the colours as RGB pixel bytes
    std::vector<juce::uint16> columnInverse; // 256 - alpha, per byte
    std::vector<float> partial;              // coverage of the rows the curve crosses in one column
    std::vector<int> firstFullRow;

    struct Block
    {
        int raggedStart, fullStart; // first row with any, and with every, column covered
    };
    std::vector<Block> blocks;
};
} // namespace orvex
