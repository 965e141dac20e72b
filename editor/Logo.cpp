#include "editor/Logo.h"

#include <BinaryData.h>

#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

namespace orvex
{
namespace
{
constexpr int maxLogoSide = 4096;

// A little-endian 32-bit integer, or nothing when the stream ends first.
bool readSize (juce::InputStream& in, int& value)
{
    std::uint8_t bytes[4];

    if (in.read (bytes, 4) != 4)
        return false;

    const auto u = static_cast<std::uint32_t> (bytes[0]) | (static_cast<std::uint32_t> (bytes[1]) << 8)
        | (static_cast<std::uint32_t> (bytes[2]) << 16) | (static_cast<std::uint32_t> (bytes[3]) << 24);
    value = static_cast<std::int32_t> (u);
    return true;
}

// An image at half the size, each pixel the exact average of 2 x 2 source pixels: at a scale of
// one half the framework's bilinear sampling falls midway between the four.
juce::Image halved (const juce::Image& source)
{
    juce::Image half (juce::Image::ARGB, juce::jmax (1, source.getWidth() / 2), juce::jmax (1, source.getHeight() / 2),
                      true, juce::SoftwareImageType());
    juce::Graphics g (half);
    g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
    g.drawImageTransformed (source, juce::AffineTransform::scale (0.5f));
    return half;
}

// The process-wide logo and its halvings, each made on first use. The framework scales an image by
// reading the 2 x 2 source pixels around each target pixel, which near 1:1 is fine but at the top
// bar's 26:1 skips most of every stroke; drawing from the halving that is less than twice the
// target's size reads every pixel of the artwork.
class LogoLevels
{
public:
    juce::Image forPixelSize (int width, int height)
    {
        const std::lock_guard<std::mutex> guard (lock);

        if (levels.empty())
            levels.push_back (loadLogoImage());

        for (size_t i = 0;; ++i)
        {
            const auto& level = levels[i];

            if (level.isNull() || level.getWidth() / 2 < width || level.getHeight() / 2 < height)
                return level;

            if (i + 1 == levels.size())
                levels.push_back (halved (level));
        }
    }

private:
    std::mutex lock;
    std::vector<juce::Image> levels;
};

LogoLevels& processLogo()
{
    static LogoLevels levels;
    return levels;
}
} // namespace

juce::Image decodeLogo (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes == 0)
        return {};

    juce::MemoryInputStream block (data, numBytes, false);
    juce::GZIPDecompressorInputStream in (&block, false, juce::GZIPDecompressorInputStream::zlibFormat);

    int width = 0, height = 0;

    if (! readSize (in, width) || ! readSize (in, height) || width < 1 || width > maxLogoSide || height < 1
        || height > maxLogoSide)
        return {};

    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    const auto rowBytes = static_cast<int> (width) * 4;
    std::vector<std::uint8_t> row (static_cast<size_t> (rowBytes));

    for (int y = 0; y < height; ++y)
    {
        if (in.read (row.data(), rowBytes) != rowBytes)
            return {};

        auto* line = pixels.getLinePointer (y);

        for (int x = 0; x < width; ++x)
        {
            const auto* rgba = row.data() + static_cast<size_t> (x) * 4;
            juce::PixelARGB pixel (rgba[3], rgba[0], rgba[1], rgba[2]);
            pixel.premultiply();
            reinterpret_cast<juce::PixelARGB*> (line + x * pixels.pixelStride)->set (pixel);
        }
    }

    return image;
}

juce::Image loadLogoImage()
{
    return decodeLogo (BinaryData::KorluneLogo_rgba_z, static_cast<size_t> (BinaryData::KorluneLogo_rgba_zSize));
}

juce::Rectangle<int> logoTintBand (juce::Rectangle<float> area)
{
    return { juce::roundToInt (area.getX() + 0.27f * area.getWidth()),
             juce::roundToInt (area.getY() + 0.71f * area.getHeight()), juce::roundToInt (0.46f * area.getWidth()),
             juce::roundToInt (0.19f * area.getHeight()) };
}

bool tintsLogoBand (juce::Colour tint)
{
    return tint.getPerceivedBrightness() > 0.6f;
}

void drawLogoImage (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area, juce::Colour tint)
{
    const juce::Graphics::ScopedSaveState state (g);
    g.setOpacity (1.0f);

    if (image.isNull())
        return;

    g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);

    if (tintsLogoBand (tint))
    {
        const juce::Graphics::ScopedSaveState band (g);
        g.reduceClipRegion (logoTintBand (area));
        g.setColour (tint);
        g.drawImage (image, area, juce::RectanglePlacement::stretchToFit, true);
    }
}

juce::Image logoForPixelSize (int width, int height)
{
    return processLogo().forPixelSize (width, height);
}

void drawLogo (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour tint)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto pixels = [scale] (float length) { return static_cast<int> (std::ceil (length * scale)); };
    drawLogoImage (g, logoForPixelSize (pixels (area.getWidth()), pixels (area.getHeight())), area, tint);
}
} // namespace orvex
