#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace juce
{
class Component;
}

namespace orvex
{
// What a cached graph background was drawn for. All six fields are compared.
struct GraphBackgroundKey
{
    std::int32_t kind = 0;  // which graph drew it (the kinds below)
    std::int32_t width = 0; // the component's size in logical pixels, not the image's
    std::int32_t height = 0;
    std::int32_t themeIndex = 0;  // Theme::themeIndex at render time
    std::int32_t layoutFlags = 0; // meaning belongs to the kind
    std::int32_t reserved = 0;

    bool operator== (const GraphBackgroundKey& other) const noexcept
    {
        return kind == other.kind && width == other.width && height == other.height && themeIndex == other.themeIndex
            && layoutFlags == other.layoutFlags && reserved == other.reserved;
    }

    bool operator!= (const GraphBackgroundKey& other) const noexcept { return ! operator== (other); }
};

namespace graphKinds
{
inline constexpr std::int32_t spectrum = 2001;
inline constexpr std::int32_t waveform = 2002;
inline constexpr std::int32_t vectorScope = 2003;
} // namespace graphKinds

// Rendered graph backgrounds shared by every panel of the same kind, size, theme and layout in
// the process (the editor's, the detached windows' and other instances'). At most 12 images and
// 24 MiB of pixels; the least recently used image goes first. Message thread only.
class GraphBackgroundCache
{
public:
    static constexpr std::size_t maxEntries = 12;
    static constexpr std::int64_t maxBytes = 25165824;

    struct Entry
    {
        GraphBackgroundKey key;
        juce::Image image;
        std::int64_t byteSize = 0;
        std::uint64_t lastUse = 0;
    };

    // The one cache of the loaded module.
    static GraphBackgroundCache& instance();

    // The image stored for the key, or a null image. A hit counts as a use.
    juce::Image find (const GraphBackgroundKey& key);

    // Keeps a shared copy of the image under the key, evicting the least recently used images to
    // make room. An image over the byte limit, or a key already present, stores nothing.
    void store (const GraphBackgroundKey& key, const juce::Image& image);

    // Drops every image; the panels keep theirs until they render again.
    void clear() noexcept;

    const std::vector<Entry>& getEntries() const noexcept { return entries; }
    std::int64_t getTotalBytes() const noexcept { return totalBytes; }

private:
    std::vector<Entry> entries;
    std::uint64_t useCounter = 0;
    std::int64_t totalBytes = 0;
};

// The most pixels any rendered graph image may hold (32 MiB of ARGB). The framework's software
// image does not report a failed allocation, so a huge window must never ask for a huge image.
inline constexpr std::int64_t maxGraphImageBytes = 32 * 1024 * 1024;

// The scale at which a component of this logical size renders its images: 2, or the largest scale
// below 2 that keeps the image within maxGraphImageBytes.
float graphImageScale (int width, int height) noexcept;

// `scale`, or the largest scale below it at which an image of this logical size stays within
// maxGraphImageBytes (4 bytes a pixel for ARGB, 3 for RGB).
float boundedPixelScale (float width, float height, float scale, int bytesPerPixel = 4) noexcept;

// The image size for a component of this logical size at graphImageScale, at least 1 x 1.
juce::Rectangle<int> graphImageBounds (int width, int height) noexcept;

// Finds or renders the background of `component` by the cache's protocol: a null image when the
// component is smaller than 1 x 1 (the caller keeps its old image); the cached image for the key
// (kind, size, the component's theme index, layoutFlags) when there is one; otherwise a new
// transparent ARGB image at graphImageScale, painted in logical coordinates by `paint`, stored
// in `cache` and returned.
juce::Image renderGraphBackground (const juce::Component& component, std::int32_t kind, std::int32_t layoutFlags,
                                   const std::function<void (juce::Graphics&)>& paint,
                                   GraphBackgroundCache& cache = GraphBackgroundCache::instance());
} // namespace orvex
