/*
 * Renders graph backgrounds once for each key and hands out shared images, and works out image
 * scales that respect a byte budget. A render request looks in the cache first, and paints and
 * stores a new image only on a miss. Age is tracked by a counter that grows with each hit and each
 * stored image, so the smallest value marks the entry to evict. Nothing here locks.
 */
#include "graphs/GraphBackgroundCache.h"

#include "ui_kit/Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace orvex
{
GraphBackgroundCache& GraphBackgroundCache::instance()
{
    static GraphBackgroundCache cache;
    return cache;
}

juce::Image GraphBackgroundCache::find (const GraphBackgroundKey& key)
{
    for (auto& entry : entries)
    {
        if (entry.key == key)
        {
            // Incremented before use, so the entry just found holds the highest number and is the
            // last to be evicted.
            entry.lastUse = ++useCounter;
            return entry.image;
        }
    }

    return {};
}

void GraphBackgroundCache::clear() noexcept
{
    entries.clear();
    totalBytes = 0;
}

void GraphBackgroundCache::store (const GraphBackgroundKey& key, const juce::Image& image)
{
    // Widened to 64 bits before multiplying, so large sizes cannot overflow an int.
    const auto byteSize = static_cast<std::int64_t> (image.getWidth()) * image.getHeight() * 4;

    // Without this return the loop below would empty the cache for an image that can never fit. A
    // 1920 x 1080 component at scale 2 needs 33177600 bytes, which is over the limit, so its
    // background is painted anew on each request.
    if (byteSize > maxBytes)
        return;

    for (const auto& entry : entries)
        if (entry.key == key)
            return;

    // Evicts until both limits hold. An empty cache has room for anything that passed the size
    // test, so the loop ends. Images are reference-counted, so a panel still holding an evicted
    // one keeps its pixels.
    while (! entries.empty())
    {
        if (totalBytes + byteSize <= maxBytes && entries.size() < maxEntries)
            break;

        auto victim = entries.begin();

        for (auto it = entries.begin() + 1; it != entries.end(); ++it)
            if (it->lastUse < victim->lastUse)
                victim = it;

        totalBytes -= victim->byteSize;
        entries.erase (victim);
    }

    entries.push_back ({ key, image, byteSize, ++useCounter });
    totalBytes += byteSize;
}

// For 4000 x 1000, scale 2 would need 16 million pixels against a budget of 8388608, so the result
// is sqrt(2.097) * 0.999, about 1.447.
float graphImageScale (int width, int height) noexcept
{
    const auto pixels = static_cast<double> (juce::jmax (width, 1)) * static_cast<double> (juce::jmax (height, 1));
    const auto budgetPixels = static_cast<double> (maxGraphImageBytes) / 4.0; // ARGB

    // At scale 2 the image holds four pixels for each of the component's.
    if (pixels * 4.0 <= budgetPixels)
        return 2.0f;

    // Rounded down a little, so that rounding the image size up cannot overshoot the budget.
    return static_cast<float> (std::sqrt (budgetPixels / pixels) * 0.999);
}

float boundedPixelScale (float width, float height, float scale, int bytesPerPixel) noexcept
{
    // The byte count grows with the square of the scale, hence the square root in the correction
    // below.
    const auto bytes = static_cast<double> (width) * static_cast<double> (height) * static_cast<double> (scale)
        * static_cast<double> (scale) * static_cast<double> (bytesPerPixel);

    if (bytes <= static_cast<double> (maxGraphImageBytes))
        return scale;

    // Rounded down a little, so that rounding the image size up cannot overshoot the budget.
    return scale * static_cast<float> (std::sqrt (static_cast<double> (maxGraphImageBytes) / bytes) * 0.999);
}

juce::Rectangle<int> graphImageBounds (int width, int height) noexcept
{
    const auto scale = graphImageScale (width, height);
    return { juce::jmax (1, juce::roundToInt (static_cast<float> (width) * scale)),
             juce::jmax (1, juce::roundToInt (static_cast<float> (height) * scale)) };
}

juce::Image renderGraphBackground (const juce::Component& component, std::int32_t kind, std::int32_t layoutFlags,
                                   const std::function<void (juce::Graphics&)>& paint, GraphBackgroundCache& cache)
{
    const auto width = component.getWidth();
    const auto height = component.getHeight();

    if (width < 1 || height < 1)
        return {};

    // The theme index is part of the key, so switching themes leads to another entry instead of a
    // stale picture.
    const GraphBackgroundKey key { kind,        width, height, korluneui::Theme::forComponent (component).themeIndex,
                                   layoutFlags, 0 };

    if (auto cached = cache.find (key); cached.isValid())
        return cached;

    const auto bounds = graphImageBounds (width, height);
    juce::Image image (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true, juce::SoftwareImageType());

    {
        juce::Graphics g (image);
        // Width and height were rounded separately, so each axis gets its own ratio; the logical
        // size then fills the image exactly.
        g.addTransform (
            juce::AffineTransform::scale (static_cast<float> (bounds.getWidth()) / static_cast<float> (width),
                                          static_cast<float> (bounds.getHeight()) / static_cast<float> (height)));
        paint (g);
    }

    // The cache may decline the image; the caller gets it either way.
    cache.store (key, image);
    return image;
}
} // namespace orvex
