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

    // The copy for drawing over `area` at `scale` pixels per unit, made when needed; null before
    // the first render. Its real scale is getDeviceScale(), lower than asked only for a copy
    // that would outgrow the pixel budget.
    const juce::Image& deviceCopyFor (float scale, juce::Rectangle<float> area);
    float getDeviceScale() const noexcept { return deviceScale; }

    // The opaque copy for painting `component` (its whole bounds) onto `g`, composited over the
    // window colour its owners paint behind every graph; null before the first render.
    const juce::Image& screenCopyFor (juce::Graphics& g, const juce::Component& component);

    // deviceCopyFor at the context's scale: an owner may draw more into an image of the copy's
    // size and scale and show that with drawAtDeviceScale.
    const juce::Image& prepareDeviceCopy (juce::Graphics& g, juce::Rectangle<float> area);

    // Draws an image of the copy's size, made for the copy's scale, 1:1 over `area`.
    void drawAtDeviceScale (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area) const;

    // The copy last drawn, for tests and benchmarks.
    const juce::Image& getDeviceCopy() const noexcept { return deviceCopy; }

private:
    void makeDeviceCopy (float scale, juce::Rectangle<float> area);

    juce::Image image, deviceCopy;
    float wantedScale = 0.0f, deviceScale = 0.0f;
    juce::Rectangle<float> deviceArea;
    std::optional<juce::Colour> underlay;
};

// The physical pixels per logical unit of the context (the peer's scale and every transform).
float deviceScaleOf (juce::Graphics& g);

// Draws `image`, which holds `pixelScale` pixels per logical unit and whose pixel (0, 0) lies at
// `origin`, over `area` of the context: a 1:1 blit when the context's scale is `pixelScale` and
// the origin falls on a device pixel. Only where the image reaches past `area` is it clipped. The
// context's opacity is set to 1.
void drawAtPixelScale (juce::Graphics& g, const juce::Image& image, juce::Point<float> origin, float pixelScale,
                       juce::Rectangle<float> area);
} // namespace orvex
