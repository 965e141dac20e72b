// The logo: the decoder on crafted blocks (sizes, short streams, exact premultiplied pixels), the
// embedded artwork, the recolouring band (its threshold and its rounding) and the placement.
#include "editor/Logo.h"
#include "tests/ui_kit/DrawingHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using orvex::decodeLogo;

namespace
{
void appendSize (std::vector<std::uint8_t>& bytes, std::int32_t value)
{
    const auto u = static_cast<std::uint32_t> (value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back (static_cast<std::uint8_t> ((u >> shift) & 0xff));
}

// Width, height and `pixels` (straight RGBA), zlib-compressed.
juce::MemoryBlock block (std::int32_t width, std::int32_t height, const std::vector<std::uint8_t>& pixels)
{
    std::vector<std::uint8_t> raw;
    appendSize (raw, width);
    appendSize (raw, height);
    raw.insert (raw.end(), pixels.begin(), pixels.end());

    juce::MemoryOutputStream out;
    {
        juce::GZIPCompressorOutputStream zlib (out, 9);
        zlib.write (raw.data(), raw.size());
    }
    return out.getMemoryBlock();
}

std::vector<std::uint8_t> opaqueGrey (int numPixels)
{
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < numPixels; ++i)
        pixels.insert (pixels.end(), { 90, 90, 90, 255 });
    return pixels;
}

juce::Image decode (const juce::MemoryBlock& b)
{
    return decodeLogo (b.getData(), b.getSize());
}

// A solid image to draw with the logo routine.
juce::Image solid (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    image.clear (image.getBounds(), colour);
    return image;
}
} // namespace

TEST (LogoDecoder, SizesOutsideTheirRangeAndShortStreamsGiveNoImage)
{
    struct Case
    {
        const char* what;
        std::int32_t width, height;
        int pixelsGiven;
        bool decodes;
    };

    for (const auto& c :
         { Case { "width 0", 0, 2, 0, false }, Case { "height 0", 2, 0, 0, false },
           Case { "width 4097", 4097, 1, 4097, false }, Case { "height 4097", 1, 4097, 4097, false },
           Case { "negative width", -3, 2, 6, false }, Case { "the sign bit", INT32_MIN, 1, 0, false },
           Case { "last row cut short", 3, 2, 5, false }, Case { "rows missing", 3, 2, 3, false },
           Case { "1 x 1", 1, 1, 1, true }, Case { "4096 x 1", 4096, 1, 4096, true },
           Case { "1 x 4096", 1, 4096, 4096, true }, Case { "bytes after the last row", 3, 2, 9, true } })
    {
        const auto image = decode (block (c.width, c.height, opaqueGrey (c.pixelsGiven)));
        EXPECT_EQ (image.isValid(), c.decodes) << c.what;

        if (c.decodes && image.isValid())
        {
            EXPECT_EQ (image.getWidth(), c.width) << c.what;
            EXPECT_EQ (image.getHeight(), c.height) << c.what;
            EXPECT_EQ (image.getFormat(), juce::Image::ARGB) << c.what;
            EXPECT_EQ (image.getPixelAt (c.width - 1, c.height - 1), juce::Colour (90, 90, 90)) << c.what;
        }
    }
}

TEST (LogoDecoder, BrokenStreamsGiveNoImage)
{
    const auto good = block (4, 3, opaqueGrey (12));
    ASSERT_TRUE (decode (good).isValid());

    // Cut inside the deflate data, and inside the header of the sizes.
    for (size_t keep : { good.getSize() / 2, size_t { 2 }, size_t { 6 } })
        EXPECT_FALSE (decodeLogo (good.getData(), keep).isValid()) << keep << " bytes";

    // Not zlib: the raw bytes, a gzip file of the same content, nothing at all.
    std::vector<std::uint8_t> raw;
    appendSize (raw, 1);
    appendSize (raw, 1);
    raw.insert (raw.end(), { 1, 2, 3, 4 });
    EXPECT_FALSE (decodeLogo (raw.data(), raw.size()).isValid());

    juce::MemoryOutputStream gzipOut;
    {
        juce::GZIPCompressorOutputStream gzip (gzipOut, 9, juce::GZIPCompressorOutputStream::windowBitsGZIP);
        gzip.write (raw.data(), raw.size());
    }
    EXPECT_FALSE (decodeLogo (gzipOut.getData(), gzipOut.getDataSize()).isValid());
    EXPECT_FALSE (decodeLogo (nullptr, 0).isValid());
}

TEST (LogoDecoder, StraightRgbaBecomesPremultipliedArgb)
{
    // Rows top to bottom, pixels left to right, bytes red, green, blue, alpha.
    const std::vector<std::uint8_t> pixels = {
        255, 0,  0,  255, /**/ 0, 255, 0,   128, /**/ 200, 100, 50,  128, //
        10,  20, 30, 0,   /**/ 0, 0,   255, 1,   /**/ 255, 255, 255, 254, //
    };
    const auto image = decode (block (3, 2, pixels));
    ASSERT_TRUE (image.isValid());

    // The stored premultiplied values, channel = (channel * alpha + 127) >> 8, as the framework's
    // images hold them.
    struct Expected
    {
        int x, y;
        std::uint8_t a, r, g, b;
    };

    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

    for (const auto& e :
         { Expected { 0, 0, 255, 255, 0, 0 }, Expected { 1, 0, 128, 0, 127, 0 }, Expected { 2, 0, 128, 100, 50, 25 },
           Expected { 0, 1, 0, 0, 0, 0 }, Expected { 1, 1, 1, 0, 0, 1 }, Expected { 2, 1, 254, 253, 253, 253 } })
    {
        const auto& p = *reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (e.x, e.y));
        EXPECT_EQ (p.getAlpha(), e.a) << e.x << "," << e.y;
        EXPECT_EQ (p.getRed(), e.r) << e.x << "," << e.y;
        EXPECT_EQ (p.getGreen(), e.g) << e.x << "," << e.y;
        EXPECT_EQ (p.getBlue(), e.b) << e.x << "," << e.y;
    }
}

TEST (Logo, EmbeddedArtworkDecodesWithItsTaglineInTheBand)
{
    const auto image = orvex::loadLogoImage();
    ASSERT_TRUE (image.isValid());
    EXPECT_NEAR (static_cast<double> (image.getWidth()) / image.getHeight(), 2.53, 0.03);

    // Dark lettering lies only inside the band the dark themes recolour; elsewhere the artwork is
    // coloured to read on any panel.
    const auto band = orvex::logoTintBand (image.getBounds().toFloat());
    int darkInBand = 0, darkOutside = 0;

    for (int y = 0; y < image.getHeight(); y += 2)
        for (int x = 0; x < image.getWidth(); x += 2)
        {
            const auto c = image.getPixelAt (x, y);
            if (c.getAlpha() > 200 && c.getPerceivedBrightness() < 0.25f)
                ++(band.contains (x, y) ? darkInBand : darkOutside);
        }

    EXPECT_GT (darkInBand, 1000);
    EXPECT_EQ (darkOutside, 0);
}

TEST (Logo, TintBandIsRoundedToWholePixelsHalvesToEven)
{
    struct Case
    {
        juce::Rectangle<float> area;
        juce::Rectangle<int> band;
    };

    // 11.5 + 27 = 38.5 -> 38, 1.5 + 71 = 72.5 -> 72; 0.46 x 25 = 11.5 -> 12, 0.19 x 50 = 9.5 -> 10,
    // 0.46 x 75 = 34.5 -> 34, 0.19 x 150 = 28.5 -> 28; 10.5 + 27 = 37.5 -> 38.
    for (const auto& c : { Case { { 11.5f, 1.5f, 100.0f, 100.0f }, { 38, 72, 46, 19 } },
                           Case { { 10.5f, 0.5f, 100.0f, 100.0f }, { 38, 72, 46, 19 } },
                           Case { { 0.0f, 0.0f, 25.0f, 50.0f }, { 7, 36, 12, 10 } },
                           Case { { 0.0f, 0.0f, 75.0f, 150.0f }, { 20, 106, 34, 28 } },
                           Case { { 8.0f, 0.5f, 76.0f, 30.0f }, { 29, 22, 35, 6 } } })
        EXPECT_EQ (orvex::logoTintBand (c.area), c.band) << c.area.toString();
}

TEST (Logo, OnlyABrightTintRecoloursTheBand)
{
    // Grey 153 has a perceived brightness of exactly 0.6 in single precision (and above 0.6 in
    // double precision): it must not recolour.
    ASSERT_EQ (juce::Colour (153, 153, 153).getPerceivedBrightness(), 0.6f);

    const auto source = solid (20, 10, juce::Colours::red);
    const juce::Rectangle<float> area (0.0f, 0.0f, 100.0f, 100.0f);
    const auto inBand = juce::Point<int> (50, 80), outside = juce::Point<int> (50, 50);

    struct Case
    {
        juce::Colour tint;
        bool recolours;
    };

    for (const auto& c : { Case { juce::Colour (153, 153, 153), false }, Case { juce::Colour (154, 154, 154), true },
                           Case { juce::Colours::white, true }, Case { juce::Colour (0xff1b2230), false },
                           Case { juce::Colours::white.withAlpha (0.5f), true } })
    {
        EXPECT_EQ (orvex::tintsLogoBand (c.tint), c.recolours) << c.tint.toDisplayString (true);
        const auto image =
            orvex::test::render (100, 100, [&] (juce::Graphics& g) { orvex::drawLogoImage (g, source, area, c.tint); });

        // Inside the band the silhouette in the tint lies over the image's own colours.
        const auto expected = c.recolours ? juce::Colours::red.overlaidWith (c.tint) : juce::Colours::red;
        const auto band = image.getPixelAt (inBand.x, inBand.y);
        EXPECT_TRUE (orvex::test::near (band, expected))
            << c.tint.toDisplayString (true) << " gave " << band.toDisplayString (true);
        EXPECT_EQ (image.getPixelAt (outside.x, outside.y), juce::Colours::red);
    }
}

TEST (Logo, BandEdgesAndStretchedPlacement)
{
    // A 2:1 image stretched into a square: it fills the square, not a letterboxed strip.
    const auto source = solid (40, 20, juce::Colours::red);
    const juce::Rectangle<float> area (11.5f, 1.5f, 100.0f, 100.0f);
    const auto image = orvex::test::render (
        120, 110, [&] (juce::Graphics& g) { orvex::drawLogoImage (g, source, area, juce::Colours::white); });

    EXPECT_EQ (image.getPixelAt (13, 3), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (110, 100), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (60, 102).getAlpha(), 0);

    // The recoloured band is (38, 72, 46, 19): its first and last columns and rows are white, their
    // neighbours outside it red.
    const auto at = [&] (int x, int y) { return image.getPixelAt (x, y); };
    using orvex::test::near;
    for (const auto& p : { juce::Point<int> (38, 80), { 83, 80 }, { 60, 72 }, { 60, 90 } })
        EXPECT_TRUE (near (at (p.x, p.y), juce::Colours::white)) << p.toString();
    for (const auto& p : { juce::Point<int> (37, 80), { 84, 80 }, { 60, 71 }, { 60, 91 } })
        EXPECT_TRUE (near (at (p.x, p.y), juce::Colours::red)) << p.toString();
}

TEST (Logo, DrawingLeavesTheGraphicsStateAsItWas)
{
    const auto image =
        orvex::test::render (200, 80,
                             [] (juce::Graphics& g)
                             {
                                 g.setColour (juce::Colours::blue.withAlpha (0.5f));
                                 g.reduceClipRegion (0, 0, 150, 80);
                                 orvex::drawLogo (g, { 10.0f, 10.0f, 136.0f, 54.0f }, juce::Colours::white);
                                 g.fillRect (0, 0, 200, 5);
                             });

    EXPECT_TRUE (orvex::test::near (image.getPixelAt (100, 2), juce::Colours::blue.withAlpha (0.5f)));
    EXPECT_EQ (image.getPixelAt (170, 2).getAlpha(), 0); // the caller's clip still holds
    EXPECT_FALSE (orvex::test::isTransparent (image.getClippedImage ({ 10, 10, 136, 54 })));
}

TEST (Logo, DrawnFromTheHalvingJustAboveTheTargetSize)
{
    const auto full = orvex::loadLogoImage();
    ASSERT_TRUE (full.isValid());

    struct Case
    {
        int width, height;
        int expectedWidth;
    };

    // Widths 1995 -> 997 -> 498 -> 249 -> 124 -> ... -> 3 (height 1), heights 788 -> 394 -> 197 -> 98 -> ...
    for (const auto& c : { Case { 76, 30, 124 }, Case { 152, 60, 249 }, Case { 136, 54, 249 }, Case { 249, 98, 249 },
                           Case { 250, 98, 498 }, Case { 1995, 788, 1995 }, Case { 4000, 1600, 1995 }, Case { 1, 1, 3 },
                           Case { 76, 300, 997 } })
    {
        const auto level = orvex::logoForPixelSize (c.width, c.height);
        ASSERT_TRUE (level.isValid());
        EXPECT_EQ (level.getWidth(), c.expectedWidth) << c.width << " x " << c.height;
    }

    // Each halving averages 2 x 2 pixels, so the artwork's coverage survives: the mean alpha of the
    // smallest levels stays within a few percent of the full image's.
    const auto meanAlpha = [] (const juce::Image& image)
    {
        double sum = 0.0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                sum += image.getPixelAt (x, y).getAlpha();
        return sum / (image.getWidth() * image.getHeight());
    };
    const auto fullMean = meanAlpha (full);
    EXPECT_NEAR (meanAlpha (orvex::logoForPixelSize (76, 30)), fullMean, 0.05 * fullMean);
}
