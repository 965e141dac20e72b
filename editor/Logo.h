#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

namespace orvex
{
// Decodes a logo block: a zlib stream of the width and the height (little-endian 32-bit, each
// 1..4096) and then the rows of straight RGBA bytes, top to bottom. Returns the image (ARGB,
// premultiplied as the framework stores it), or a null image when a size is out of range or the
// stream ends before the last row. Bytes after the last row are never read.
juce::Image decodeLogo (const void* data, size_t numBytes);

// Decodes the embedded logo.
juce::Image loadLogoImage();

// Draws the logo (decoded once per process) stretched into `area`. A bright `tint` (perceived
// brightness above 0.6) recolours the tagline band, so its dark lettering reads on dark themes.
// Leaves the graphics state as it found it. The image drawn is the smallest halving of the logo
// that is at least the area's size in physical pixels, so the last scaling is less than 2:1.
void drawLogo (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour tint);

// The process-wide logo halved until a further halving would be narrower than `width` or lower
// than `height` pixels (the logo itself when it is that small already); null when it did not decode.
juce::Image logoForPixelSize (int width, int height);

// What drawLogo does with a given image.
void drawLogoImage (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area, juce::Colour tint);

// The whole pixels of `area` that a bright tint recolours: 27 % to 73 % of the width, 71 % to
// 90 % of the height, each edge and size rounded to the nearest integer, halves to even.
juce::Rectangle<int> logoTintBand (juce::Rectangle<float> area);

// Whether `tint` recolours the band.
bool tintsLogoBand (juce::Colour tint);
} // namespace orvex
