#include "graphs/GraphBackground.h"

#include <cmath>

namespace orvex
{
void GraphBackground::render (const juce::Component& component, std::int32_t kind, std::int32_t layoutFlags,
                              const std::function<void (juce::Graphics&)>& paint)
{
    if (auto rendered = renderGraphBackground (component, kind, layoutFlags, paint); rendered.isValid())
        setImage (rendered);
}

void GraphBackground::setImage (const juce::Image& newImage)
{
    if (newImage == image)
        return;

    image = newImage;
    deviceCopy = {};
}

void GraphBackground::setUnderlay (std::optional<juce::Colour> colour)
{
    if (colour == underlay)
        return;

    underlay = colour;
    deviceCopy = {};
}

void GraphBackground::makeDeviceCopy (float scale, juce::Rectangle<float> area)
{
    deviceArea = area;
    deviceScale = scale;

    // Bounded like every graph image (a copy for a very dense screen could otherwise outgrow it).
    const auto pixels = static_cast<double> (area.getWidth() * area.getHeight() * scale * scale);
    const auto bytesPerPixel = underlay ? 3.0 : 4.0;

    if (pixels * bytesPerPixel > static_cast<double> (maxGraphImageBytes))
        deviceScale *= static_cast<float> (
            std::sqrt (static_cast<double> (maxGraphImageBytes) / (pixels * bytesPerPixel)) * 0.999);

    const auto w = juce::jmax (1, static_cast<int> (std::ceil (area.getWidth() * deviceScale)));
    const auto h = juce::jmax (1, static_cast<int> (std::ceil (area.getHeight() * deviceScale)));

    deviceCopy = juce::Image (underlay ? juce::Image::RGB : juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    juce::Graphics g (deviceCopy);

    if (underlay)
        g.fillAll (*underlay);

    // The same stretched draw the copy stands in for, done once.
    g.addTransform (juce::AffineTransform::scale (deviceScale));
    g.drawImage (image, { 0.0f, 0.0f, area.getWidth(), area.getHeight() }, juce::RectanglePlacement::stretchToFit);
}

const juce::Image& GraphBackground::prepareDeviceCopy (juce::Graphics& g, juce::Rectangle<float> area)
{
    if (! image.isValid() || area.isEmpty())
    {
        static const juce::Image none;
        return none;
    }

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    if (! deviceCopy.isValid() || std::abs (scale - wantedScale) > 1.0e-4f || area.getWidth() != deviceArea.getWidth()
        || area.getHeight() != deviceArea.getHeight())
    {
        wantedScale = scale;
        makeDeviceCopy (scale, area);
    }

    return deviceCopy;
}

void GraphBackground::drawAtDeviceScale (juce::Graphics& g, const juce::Image& source,
                                         juce::Rectangle<float> area) const
{
    if (! source.isValid() || area.isEmpty() || deviceScale <= 0.0f)
        return;

    // Clipped to the area the stretched image would cover; the copy's last row and column may
    // reach past it.
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (area.getSmallestIntegerContainer());
    // Undoes the context's scale exactly, so the renderer takes its untransformed blit.
    g.drawImageTransformed (source,
                            juce::AffineTransform::scale (1.0f / deviceScale).translated (area.getX(), area.getY()));
}

void GraphBackground::draw (juce::Graphics& g, juce::Rectangle<float> area)
{
    drawAtDeviceScale (g, prepareDeviceCopy (g, area), area);
}
} // namespace orvex
