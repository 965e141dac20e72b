/*
 * Turns stereo sample pairs into dots on a cached background and puts the finished picture on
 * screen. Three images are stacked: the background, the dots in points, and screen, which merges
 * both. The owner fills snapshot and sets dirty; paint then calls renderPoints, fetches the
 * background's screen copy, lets composeScreenImage merge the two and draws the result.
 * pointRenders links the stages: it rises with each rendering of the dots, and the merge is
 * skipped while its key is unchanged. touched limits both the clearing and the blending to the
 * area the dots occupy.
 */
#include "graphs/VectorScope.h"

#include "ui_kit/FontShim.h"
#include "ui_kit/TextDrawing.h"
#include "ui_kit/Palette.h"
#include "ui_kit/Theme.h"

#include <cmath>
#include <cstring>

namespace orvex
{
namespace
{
// One over the square root of two: it rotates the sample pairs by 45 degrees and also puts the
// ends of the diagonals on the circle.
constexpr float diagonal = 0.7071068f;

// A NaN would slip through juce::jlimit, since both of its comparisons fail, and reach the float
// to int conversion in plotDot.
inline float finiteOrZero (float v) noexcept
{
    return std::isfinite (v) ? v : 0.0f;
}

// Rounds to whole pixels with the origin at 0, so the result can be compared directly with an
// image's bounds. 150 x 100 at 1.5 gives 225 x 150; the minimum of 1 avoids an image without
// pixels.
juce::Rectangle<int> pointBounds (int width, int height, float scale) noexcept
{
    return { juce::jmax (1, juce::roundToInt (static_cast<float> (width) * scale)),
             juce::jmax (1, juce::roundToInt (static_cast<float> (height) * scale)) };
}

juce::Image clearedPoints (juce::Rectangle<int> bounds)
{
    return juce::Image (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true, juce::SoftwareImageType());
}
} // namespace

VectorScope::VectorScope()
{
    setInterceptsMouseClicks (false, false);
    // Its background is composited over the window colour behind every graph.
    setOpaque (true);
}

VectorScope::~VectorScope() = default;

// The margins leave 16 above and below for M and S and 19 at each side for L and R; 212 x 200
// gives min (168, 174) / 2 = 84. The floor of 1 keeps the range -r to r valid in renderPoints when
// the component is tiny.
float VectorScope::radius() const noexcept
{
    return juce::jmax (static_cast<float> (juce::jmin (getHeight() - 32, getWidth() - 38)) / 2.0f, 1.0f);
}

float VectorScope::screenScale() const
{
    if (auto* peer = getPeer())
        return static_cast<float> (peer->getPlatformScaleFactor())
            * juce::Component::getApproximateScaleFactorForComponent (this);

    return 2.0f;
}

void VectorScope::lookAndFeelChanged()
{
    // The background and the dots both take their colours from the theme, and resized renders the
    // one anew and marks the other dirty.
    resized();
    repaint();
}

void VectorScope::resized()
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    // At the scale last rendered (2 at first), bounded like every graph image.
    points = clearedPoints (pointBounds (
        getWidth(), getHeight(),
        boundedPixelScale (static_cast<float> (getWidth()), static_cast<float> (getHeight()), pixelScale)));
    // The old rectangle belongs to the previous image; renderPoints would clear memory by it and
    // could write outside a smaller one.
    touched = {};
    dirty = true;

    background.render (*this, graphKinds::vectorScope, 1, [this] (juce::Graphics& g) { paintBackground (g); });
}

void VectorScope::paintBackground (juce::Graphics& g)
{
    const auto palette = paletteFor (*this);
    const auto cx = static_cast<float> (getWidth()) / 2.0f, cy = static_cast<float> (getHeight()) / 2.0f;
    const auto r = radius();
    const auto d = diagonal * r;

    g.setColour (palette.outline);
    g.drawEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r, 0.8f);
    g.drawLine (cx - r, cy, cx + r, cy, 0.8f);
    g.drawLine (cx, cy - r, cx, cy + r, 0.8f);
    g.drawLine (cx - d, cy - d, cx + d, cy + d, 0.65f);
    g.drawLine (cx + d, cy - d, cx - d, cy + d, 0.65f);

    g.setColour (palette.dimText);
    g.setFont (korluneui::makeFont (14.0f));
    const auto letter = [&g, this] (const char* text, float x, float y, int w, int h)
    {
        korluneui::drawText (g, *this, text,
                             juce::Rectangle<int> (static_cast<int> (x), static_cast<int> (y), w, h).toFloat(),
                             juce::Justification::centred);
    };
    letter ("M", cx - 10.0f, cy - r - 16.0f, 20, 15);
    letter ("S", cx - 10.0f, cy + r + 1.0f, 20, 15);
    letter ("L", cx - r - 20.0f, cy - 8.0f, 16, 16);
    letter ("R", cx + r + 4.0f, cy - 8.0f, 16, 16);
}

// Each pixel is weighted by the share of it that the dot covers, so dots can sit at fractional
// positions. At scale 2, x = 10.25 and size 1.6 span 20.5 to 23.7, covering pixels 20 to 23 by
// 0.5, 1, 1 and 0.7. The pixels must be ARGB and open for reading and writing.
void VectorScope::plotDot (juce::Image::BitmapData& pixels, float scale, float x, float y, float size,
                           juce::Colour colour, juce::Rectangle<int>& touchedArea) noexcept
{
    const auto x0 = x * scale, y0 = y * scale;
    const auto x1 = x0 + size * scale, y1 = y0 + size * scale;
    const auto src = colour.getPixelARGB(); // premultiplied, as the image stores it

    // Limits the value while it is still a float, so a far-off position converts to a valid int. A
    // dot wholly outside the image ends up with an empty range and returns before touchedArea
    // grows.
    const auto limit = [] (float v, int hi)
    { return static_cast<int> (juce::jlimit (0.0f, static_cast<float> (hi), v)); };
    const int left = limit (std::floor (x0), pixels.width), right = limit (std::ceil (x1), pixels.width);
    const int top = limit (std::floor (y0), pixels.height), bottom = limit (std::ceil (y1), pixels.height);

    if (left >= right || top >= bottom)
        return;

    touchedArea = touchedArea.isEmpty()
        ? juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom)
        : touchedArea.getUnion (juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom));

    for (int py = top; py < bottom; ++py)
    {
        const auto coverY = juce::jmin (y1, static_cast<float> (py + 1)) - juce::jmax (y0, static_cast<float> (py));

        for (int px = left; px < right; ++px)
        {
            const auto coverX = juce::jmin (x1, static_cast<float> (px + 1)) - juce::jmax (x0, static_cast<float> (px));
            const auto a = juce::jlimit (0, 255, juce::roundToInt (coverX * coverY * 255.0f));
            // The weight runs from 1 to 256 so that the shift by 8 leaves a fully covered colour
            // unchanged, while no coverage still yields 0.
            const auto k = static_cast<juce::uint32> (a + 1);

            const auto sa = (src.getAlpha() * k) >> 8, sr = (src.getRed() * k) >> 8;
            const auto sg = (src.getGreen() * k) >> 8, sb = (src.getBlue() * k) >> 8;
            const auto inverse = 256u - sa;

            auto* dst = reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (px, py));
            const auto mix = [inverse] (juce::uint32 s, juce::uint32 d)
            { return static_cast<juce::uint8> (juce::jmin (255u, s + ((d * inverse) >> 8))); };
            dst->setARGB (mix (sa, dst->getAlpha()), mix (sr, dst->getRed()), mix (sg, dst->getGreen()),
                          mix (sb, dst->getBlue()));
        }
    }
}

void VectorScope::renderPoints()
{
    const int w = getWidth(), h = getHeight();

    if (w <= 0 || h <= 0)
        return;

    const auto scale = boundedPixelScale (static_cast<float> (w), static_cast<float> (h), screenScale());
    const auto wanted = pointBounds (w, h, scale);

    if (points.getBounds() != wanted)
    {
        points = clearedPoints (wanted);
        touched = {};
        dirty = true;
    }

    // Set before the early return, because composeScreenImage and the next resized read it even
    // when no dots are rendered.
    pixelScale = scale;

    if (! dirty || ! points.isValid())
        return;

    juce::Image::BitmapData pixels (points, juce::Image::BitmapData::readWrite);

    // Clears only the rectangle the previous dots covered; everything outside it is still
    // transparent.
    for (int row = touched.getY(); row < touched.getBottom(); ++row)
        std::memset (pixels.getPixelPointer (touched.getX(), row), 0,
                     static_cast<size_t> (touched.getWidth()) * static_cast<size_t> (pixels.pixelStride));

    touched = {};
    // Counted before the return for an empty snapshot, so that removing the last points also
    // changes the screen key and the old dots vanish from screen.
    ++pointRenders;
    dirty = false;

    const int n = snapshot.stereoPoints;

    if (n <= 0)
        return;

    const auto& theme = korluneui::Theme::forComponent (*this);
    const auto palette = paletteFor (*this);
    const auto cx = static_cast<float> (w) / 2.0f, cy = static_cast<float> (h) / 2.0f;
    const auto r = radius();
    // Below a height of 200 every second point is skipped; age and colour still follow the
    // original index.
    const int step = h < 200 ? 2 : 1;
    const auto ageDivisor = static_cast<float> (n < 2 ? 1 : n);
    const int count = juce::jmin (n, AnalysisSnapshot::stereoCapacity);

    for (int i = 0; i < count; i += step)
    {
        const auto left = finiteOrZero (snapshot.stereoLeft[i]);
        const auto right = finiteOrZero (snapshot.stereoRight[i]);
        // Equal channels give dx = 0 and move the dot up: 0.4 in both with r = 84 gives dy of
        // about -59.4. Each axis is limited on its own, so loud points gather on a square around
        // the circle, not on the circle itself.
        const auto dx = juce::jlimit (-r, r, (right - left) * diagonal * r * 1.25f);
        const auto dy = juce::jlimit (-r, r, -(left + right) * diagonal * r * 1.25f);
        const auto x = cx + dx, y = cy + dy;

        // With a colour map the louder channel, capped at 1, picks the colour; without one, every
        // third index gets the highlight.
        const auto colour = theme.colourMap != 0
            ? theme.colourMapColour (juce::jmin (juce::jmax (std::abs (left), std::abs (right)), 1.0f))
            : (i % 3 == 0 ? palette.highlight : palette.accent);
        const auto age = static_cast<float> (i) / ageDivisor;

        // The wide, faint halo goes in first so that the small dot lies on top. Halfway through
        // the points, age 0.5 gives alpha 0.13 here and 0.5 for the dot.
        if (i % 4 == 0)
            plotDot (pixels, scale, x - 1.0f, y - 1.0f, 3.0f, colour.withAlpha (0.08f + 0.1f * age), touched);

        plotDot (pixels, scale, x, y, 1.6f, colour.withAlpha (0.2f + 0.6f * age), touched);
    }
}

void VectorScope::composeScreenImage (const juce::Image& deviceCopy, float scale)
{
    const auto centre = paletteFor (*this).accent.withAlpha (0.8f);
    // The key holds the source image itself, not just its address: juce::Image compares by shared
    // pixel data, and the held reference keeps that data alive, so a new image cannot be mistaken
    // for the old one.
    const ScreenKey key { pointRenders, deviceCopy, scale, centre };

    if (key == screenKey && screen.isValid())
        return;

    screenKey = key;

    // The new image is left uncleared because the copy below overwrites every row. Rows are copied
    // one at a time, as the line strides of the two images may differ.
    if (screen.getBounds() != deviceCopy.getBounds() || screen.getFormat() != deviceCopy.getFormat())
        screen = juce::Image (deviceCopy.getFormat(), deviceCopy.getWidth(), deviceCopy.getHeight(), false,
                              juce::SoftwareImageType());

    {
        const juce::Image::BitmapData from (deviceCopy, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData to (screen, juce::Image::BitmapData::writeOnly);

        for (int row = 0; row < from.height; ++row)
            std::memcpy (to.getLinePointer (row), from.getLinePointer (row),
                         static_cast<size_t> (from.width) * static_cast<size_t> (from.pixelStride));
    }

    const auto centreDot = juce::Rectangle<float> (static_cast<float> (getWidth()) / 2.0f - 1.0f,
                                                   static_cast<float> (getHeight()) / 2.0f - 1.0f, 2.0f, 2.0f);

    // Direct blending needs one dot pixel per screen pixel and the RGB layout that the casts below
    // assume. Otherwise the renderer scales the points at the end of the method.
    if (std::abs (pixelScale - scale) < 1.0e-4f && screen.getFormat() == juce::Image::RGB)
    {
        // The points already have the screen's pixels: blend them in as a 1:1 draw would, and
        // the centre dot by its coverage as the renderer fills a rectangle.
        const juce::Image::BitmapData from (points, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData to (screen, juce::Image::BitmapData::readWrite);
        const auto area = touched.getIntersection (screen.getBounds());

        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            const auto* src = reinterpret_cast<const juce::PixelARGB*> (from.getPixelPointer (area.getX(), y));
            auto* dst = reinterpret_cast<juce::PixelRGB*> (to.getPixelPointer (area.getX(), y));

            for (int x = 0; x < area.getWidth(); ++x)
                if (src[x].getAlpha() != 0)
                    dst[x].blend (src[x]);
        }

        const auto dot = centreDot * scale;
        const auto pixelsOfDot = dot.getSmallestIntegerContainer().getIntersection (screen.getBounds());
        const auto colour = centre.getPixelARGB();

        for (int y = pixelsOfDot.getY(); y < pixelsOfDot.getBottom(); ++y)
            for (int x = pixelsOfDot.getX(); x < pixelsOfDot.getRight(); ++x)
            {
                // At scale 1.5 and width 101 the dot spans 74.25 to 77.25, so on a fully covered
                // row pixels 74 to 77 get levels 191, 255, 255 and 64.
                const auto cover = dot.getIntersection ({ static_cast<float> (x), static_cast<float> (y), 1.0f, 1.0f });
                const auto level = juce::roundToInt (cover.getWidth() * cover.getHeight() * 255.0f);

                if (level > 0)
                    reinterpret_cast<juce::PixelRGB*> (to.getPixelPointer (x, y))
                        ->blend (colour, static_cast<juce::uint32> (level));
            }

        return;
    }

    juce::Graphics g (screen);
    // From here on coordinates are component units, so the points stretch over the local bounds
    // whatever their own resolution.
    g.addTransform (juce::AffineTransform::scale (scale));
    g.drawImage (points, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    g.setColour (centre);
    g.fillRect (centreDot);
}

void VectorScope::paintStretched (juce::Graphics& g)
{
    renderPoints();
    const auto bounds = getLocalBounds().toFloat();

    // Without a background image the dots are still drawn here, whereas paint draws nothing when
    // it has no screen copy.
    if (background.getImage().isValid())
        g.drawImage (background.getImage(), bounds, juce::RectanglePlacement::stretchToFit);

    g.drawImage (points, bounds, juce::RectanglePlacement::stretchToFit);
    g.setColour (paletteFor (*this).accent.withAlpha (0.8f));
    g.fillRect (bounds.getCentreX() - 1.0f, bounds.getCentreY() - 1.0f, 2.0f, 2.0f);
}

void VectorScope::paint (juce::Graphics& g)
{
    // Must come first: the merge below compares pointRenders and reads points, touched and
    // pixelScale, which this call brings up to date.
    renderPoints();

    const auto bounds = getLocalBounds().toFloat();
    const auto& copy = background.screenCopyFor (g, *this);

    if (! copy.isValid())
        return;

    composeScreenImage (copy, background.getDeviceScale());
    drawAtPixelScale (g, screen, bounds.getPosition(), background.getDeviceScale(), bounds);
}
} // namespace orvex
