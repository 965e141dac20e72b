#pragma once

#include "ui_kit/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace orvex::test
{
// A view painted at `scale` into an opaque image over the window colour that every owner paints
// behind its graphs.
inline juce::Image paintAt (juce::Component& view, float scale, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::RGB, juce::roundToInt (static_cast<float> (view.getWidth()) * scale),
                       juce::roundToInt (static_cast<float> (view.getHeight()) * scale), true,
                       juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.fillAll (paletteFor (view).window);
    paint (g);
    return image;
}

// The points of a path made of straight lines, in order (closing a sub-path adds none).
inline std::vector<juce::Point<float>> pathPoints (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back (it.x1, it.y1);
    return points;
}

struct ImageDifference
{
    int worst = 0;      // largest difference of one colour channel
    double mean = 0.0;  // mean over all channels of all pixels
    double share = 0.0; // share of pixels with any channel more than 8 apart
};

inline ImageDifference compareImages (const juce::Image& a, const juce::Image& b)
{
    ImageDifference d;
    if (a.getBounds() != b.getBounds())
    {
        d.worst = 256;
        return d;
    }

    double sum = 0.0;
    long far = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            const int diffs[] = { std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                  std::abs (p.getBlue() - q.getBlue()) };
            const auto most = juce::jmax (diffs[0], diffs[1], diffs[2]);
            d.worst = juce::jmax (d.worst, most);
            sum += diffs[0] + diffs[1] + diffs[2];
            far += most > 8 ? 1 : 0;
        }

    const auto pixels = static_cast<double> (a.getWidth()) * a.getHeight();
    d.mean = sum / (pixels * 3.0);
    d.share = static_cast<double> (far) / pixels;
    return d;
}
} // namespace orvex::test
