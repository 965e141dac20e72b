#pragma once

#include "ui_kit/Palette.h"
#include "ui_kit/Theme.h"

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
// The areas a component asks to repaint, in its own coordinates. It is installed as the
// component's cached image, which the framework tells of every repaint request of the component
// and of its children; it paints nothing itself, so draw through paint() while it is attached.
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    static RepaintRecorder& attach (juce::Component& component)
    {
        auto* recorder = new RepaintRecorder (component);
        component.setCachedComponentImage (recorder); // the component owns it
        recorder->areas.clear();                      // the repaint that installing it asks for
        return *recorder;
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        areas.push_back (owner.getLocalBounds());
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return true;
    }
    void releaseResources() override {}

    // Whether every pixel of `area` lies in one of the recorded areas.
    bool covers (juce::Rectangle<int> area) const
    {
        juce::RectangleList<int> left (area);
        for (const auto& a : areas)
            left.subtract (a);
        return left.isEmpty();
    }

    std::vector<juce::Rectangle<int>> areas;

private:
    explicit RepaintRecorder (juce::Component& c)
        : owner (c)
    {}

    juce::Component& owner;
};

// The smallest rectangle that holds every pixel in which the two images differ (empty when none).
inline juce::Rectangle<int> differingArea (const juce::Image& a, const juce::Image& b)
{
    juce::Rectangle<int> area;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });
    return area;
}

// The theme's colour map as a horizontal gradient at `alpha`: its colours at 0, 0.25, 0.5, 0.75
// and 1 from `start` to `end`, written here from the colour map's stops, not with the views' helper.
inline juce::ColourGradient colourMapStops (const juce::Component& component, juce::Point<float> start,
                                            juce::Point<float> end, float alpha)
{
    const auto& theme = korluneui::Theme::forComponent (component);
    juce::ColourGradient gradient;
    gradient.point1 = start;
    gradient.point2 = end;
    gradient.isRadial = false;
    for (const auto at : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
        gradient.addColour (at, theme.colourMapColour (at).withAlpha (alpha));
    return gradient;
}
} // namespace orvex::test
