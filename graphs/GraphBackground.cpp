/*
 * Holds a background image and a lazily made copy of it at the screen's pixel scale, so that
 * repaints need no resampling. Changing the image or the underlay only drops the copy; the next
 * request for it, direct or through a draw, makes it again. Drawing must use the scale the copy
 * was really made at, which is stored along with it.
 */
#include "graphs/GraphBackground.h"

#include "ui_kit/Palette.h"

#include <cmath>

namespace orvex
{
void GraphBackground::render (const juce::Component& component, std::int32_t kind, std::int32_t layoutFlags,
                              const std::function<void (juce::Graphics&)>& paint)
{
    // A null result leaves both the old image and its copy in place.
    if (auto rendered = renderGraphBackground (component, kind, layoutFlags, paint); rendered.isValid())
        setImage (rendered);
}

void GraphBackground::setImage (const juce::Image& newImage)
{
    // Image equality compares the shared pixel storage, not the pixels. Getting the same cached
    // image back therefore keeps the copy.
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
    // Bounded like every graph image (a copy for a very dense screen could otherwise outgrow it).
    deviceScale = boundedPixelScale (area.getWidth(), area.getHeight(), scale, underlay ? 3 : 4);

    // Rounded up so that the copy covers the whole area: 101 units at scale 1.25 need 126.25
    // pixels and get 127.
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

const juce::Image& GraphBackground::deviceCopyFor (float scale, juce::Rectangle<float> area)
{
    // The request is compared with the scale asked for, not with deviceScale: when the pixel
    // budget lowers the latter, the two would differ on every call and the copy would be remade
    // each time. Only the area's size matters, as its position is applied when drawing.
    if (image.isValid() && ! area.isEmpty()
        && (! deviceCopy.isValid() || std::abs (scale - wantedScale) > 1.0e-4f
            || area.getWidth() != deviceArea.getWidth() || area.getHeight() != deviceArea.getHeight()))
    {
        wantedScale = scale;
        makeDeviceCopy (scale, area);
    }

    return deviceCopy;
}

const juce::Image& GraphBackground::screenCopyFor (juce::Graphics& g, const juce::Component& component)
{
    // Must come before the copy is fetched: a changed window colour drops the old copy here, and
    // an unchanged one costs only a comparison.
    setUnderlay (paletteFor (component).window);
    return deviceCopyFor (deviceScaleOf (g), component.getLocalBounds().toFloat());
}

void GraphBackground::draw (juce::Graphics& g, juce::Rectangle<float> area)
{
    if (! image.isValid() || area.isEmpty())
        return;

    // This call may change deviceScale, so it has to finish before the next line reads it.
    const auto& copy = deviceCopyFor (deviceScaleOf (g), area);
    drawAtPixelScale (g, copy, area.getPosition(), deviceScale, area);
}

float deviceScaleOf (juce::Graphics& g)
{
    return g.getInternalContext().getPhysicalPixelScaleFactor();
}

void drawAtPixelScale (juce::Graphics& g, const juce::Image& image, juce::Point<float> origin, float pixelScale,
                       juce::Rectangle<float> area)
{
    if (! image.isValid() || pixelScale <= 0.0f)
        return;

    // Undoes the context's scale exactly, so the renderer takes its untransformed blit.
    const auto transform = juce::AffineTransform::scale (1.0f / pixelScale).translated (origin);
    // Drawn whole whatever opacity the caller left set.
    g.setOpacity (1.0f);
    // The size in logical units: 127 pixels at scale 1.25 cover 101.6 units, past an area 101
    // wide, so that case takes the clipped path below.
    const auto covered = juce::Rectangle<float> (origin.x, origin.y, static_cast<float> (image.getWidth()) / pixelScale,
                                                 static_cast<float> (image.getHeight()) / pixelScale);

    if (area.contains (covered))
    {
        g.drawImageTransformed (image, transform);
        return;
    }

    // The last row and column of a copy at a fractional scale may reach past the area.
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (area.getSmallestIntegerContainer());
    g.drawImageTransformed (image, transform);
}

const juce::Image& GraphBackground::prepareDeviceCopy (juce::Graphics& g, juce::Rectangle<float> area)
{
    return deviceCopyFor (deviceScaleOf (g), area);
}

void GraphBackground::drawAtDeviceScale (juce::Graphics& g, const juce::Image& source,
                                         juce::Rectangle<float> area) const
{
    // Uses the scale of the last copy made, so a copy has to be prepared first. Until then the
    // scale is 0 and nothing is drawn.
    drawAtPixelScale (g, source, area.getPosition(), deviceScale, area);
}
} // namespace orvex
