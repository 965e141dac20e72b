#pragma once

#include "graphs/GraphBackgroundCache.h"

#include <optional>

namespace orvex
{
// A panel's background: the shared image from the cache (twice the component's size), and a copy
// resampled once for the screen's pixel scale, so that each repaint is a 1:1 blit instead of a
// stretched, filtered draw of the large image. The copy holds the pixels the stretched draw would
// give. An owner that knows the colour painted behind it can give that colour as the underlay: the
// copy is then composited over it once and is opaque, the cheapest image there is to draw.
class GraphBackground
{
public:
    // Finds or renders the background of `component` (renderGraphBackground). A component smaller
    // than 1 x 1 keeps the image it had.
    void render (const juce::Component& component, std::int32_t kind, std::int32_t layoutFlags,
                 const std::function<void (juce::Graphics&)>& paint);

    // Replaces the image (for example one rendered elsewhere); the copy is made again on demand.
    void setImage (const juce::Image& newImage);

    void setUnderlay (std::optional<juce::Colour> colour);

    // The image as cached: null until the first render.
    const juce::Image& getImage() const noexcept { return image; }

    // Draws the background over `area` (the component's local bounds) at the context's scale.
    void draw (juce::Graphics& g, juce::Rectangle<float> area);

    // The copy for drawing over `area` in `g`, made again when the context's scale or the area's
    // size changed; null while there is no image. An owner may draw more into an image of the
    // copy's size and scale and show that with drawAtDeviceScale.
    const juce::Image& prepareDeviceCopy (juce::Graphics& g, juce::Rectangle<float> area);

    // Draws an image of the copy's size, made for the copy's scale, 1:1 over `area`.
    void drawAtDeviceScale (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area) const;

    // Pixels of the copy per logical pixel: the context's scale, or less when the copy would
    // outgrow the image budget.
    float getDeviceScale() const noexcept { return deviceScale; }

    // The copy last drawn, for tests and benchmarks.
    const juce::Image& getDeviceCopy() const noexcept { return deviceCopy; }

private:
    void makeDeviceCopy (float scale, juce::Rectangle<float> area);

    juce::Image image, deviceCopy;
    float wantedScale = 0.0f, deviceScale = 0.0f;
    juce::Rectangle<float> deviceArea;
    std::optional<juce::Colour> underlay;
};
} // namespace orvex
