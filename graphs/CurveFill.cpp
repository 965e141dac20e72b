#include "graphs/CurveFill.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
# include <emmintrin.h>
#endif

namespace orvex
{
namespace
{
// Antiderivative, over the curve's depth t below a row's top, of the share of a row of height
// h that lies under the curve: h where the curve is above the row, h - t inside it, 0 below.
double rowIntegral (double t, double h) noexcept
{
    if (t <= 0.0)
        return h * t;

    if (t >= h)
        return h * h * 0.5;

    return h * t - t * t * 0.5;
}

// Area of the row [rowTop, rowTop + h) under the straight piece from (u0, y0) to (u1, y1).
double pieceCoverage (double u0, double y0, double u1, double y1, double rowTop, double h) noexcept
{
    const auto width = u1 - u0;

    if (width <= 0.0)
        return 0.0;

    const auto t0 = y0 - rowTop;
    const auto t1 = y1 - rowTop;

    if (std::abs (t1 - t0) < 1.0e-6)
        return width * std::clamp (h - 0.5 * (t0 + t1), 0.0, h);

    return width * (rowIntegral (t1, h) - rowIntegral (t0, h)) / (t1 - t0);
}

// Coverage in the renderer's 8-bit terms: 255 and above is a full pixel.
void blendPixel (juce::PixelRGB* pixel, const juce::PixelARGB& colour, double coverage) noexcept
{
    const auto level = static_cast<int> (std::lround (coverage * 256.0));

    if (level >= 255)
        pixel->blend (colour);
    else if (level > 0)
        pixel->blend (colour, static_cast<juce::uint32> (level));
}

double xOf (const juce::Point<float>* points, int k) noexcept
{
    return static_cast<double> (points[k].x);
}

double yOf (const juce::Point<float>* points, int k) noexcept
{
    return static_cast<double> (points[k].y);
}

// bytes[i] = colour[i] + bytes[i] * inverse[i] / 256: a premultiplied colour over pixels, per
// channel, as the renderer blends it.
void blendRun (juce::uint8* bytes, const juce::uint8* colour, const juce::uint16* inverse, int count) noexcept
{
    int i = 0;
#if defined(__SSE2__)
    const auto zero = _mm_setzero_si128();

    for (; i + 16 <= count; i += 16)
    {
        const auto d = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (bytes + i));
        const auto low =
            _mm_srli_epi16 (_mm_mullo_epi16 (_mm_unpacklo_epi8 (d, zero),
                                             _mm_loadu_si128 (reinterpret_cast<const __m128i*> (inverse + i))),
                            8);
        const auto high =
            _mm_srli_epi16 (_mm_mullo_epi16 (_mm_unpackhi_epi8 (d, zero),
                                             _mm_loadu_si128 (reinterpret_cast<const __m128i*> (inverse + i + 8))),
                            8);
        const auto blended = _mm_add_epi8 (_mm_packus_epi16 (low, high),
                                           _mm_loadu_si128 (reinterpret_cast<const __m128i*> (colour + i)));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (bytes + i), blended);
    }
#endif
    for (; i < count; ++i)
        bytes[i] = static_cast<juce::uint8> (colour[i] + ((bytes[i] * inverse[i]) >> 8));
}

// The y of the polyline at x, inside segment k (points[k].x <= x <= points[k + 1].x).
double curveAt (const juce::Point<float>* points, int k, double x) noexcept
{
    const auto span = xOf (points, k + 1) - xOf (points, k);

    if (span <= 0.0)
        return yOf (points, k + 1);

    return yOf (points, k) + (yOf (points, k + 1) - yOf (points, k)) * (x - xOf (points, k)) / span;
}
} // namespace

void CurveFill::setColours (const juce::ColourGradient& gradient, int imageWidth)
{
    columnColours.resize (static_cast<std::size_t> (std::max (imageWidth, 0)));
    const auto x0 = static_cast<double> (gradient.point1.x);
    const auto span = static_cast<double> (gradient.point2.x) - x0;

    columnBytes.resize (3 * columnColours.size());
    columnInverse.resize (3 * columnColours.size());

    for (std::size_t x = 0; x < columnColours.size(); ++x)
    {
        // Where the renderer looks its gradient up: at the pixel's left edge.
        const auto position = span != 0.0 ? (static_cast<double> (x) - x0) / span : 0.0;
        columnColours[x] = gradient.getColourAtPosition (std::clamp (position, 0.0, 1.0)).getPixelARGB();

        // The same premultiplied colour as the bytes of an RGB pixel, in memory order.
        juce::PixelRGB pixel;
        pixel.set (columnColours[x]);
        std::memcpy (columnBytes.data() + 3 * x, &pixel, 3);

        for (std::size_t channel = 0; channel < 3; ++channel)
            columnInverse[3 * x + channel] = static_cast<juce::uint16> (0x100u - columnColours[x].getAlpha());
    }
}

void CurveFill::fill (juce::Image& image, juce::Rectangle<int> clip, const juce::Point<float>* points, int numPoints,
                      float baseline)
{
    if (numPoints < 2 || image.getFormat() != juce::Image::RGB)
        return;

    const auto left = xOf (points, 0);
    const auto right = xOf (points, numPoints - 1);
    const auto bottom = static_cast<double> (baseline);
    clip = clip.getIntersection (image.getBounds());

    if (! (right > left) || clip.isEmpty() || ! (bottom > clip.getY()) || ! std::isfinite (left)
        || ! std::isfinite (right) || ! std::isfinite (bottom))
        return;

    const auto firstColumn = std::max (clip.getX(), static_cast<int> (std::floor (left)));
    const auto endColumn = std::min (clip.getRight(), static_cast<int> (std::ceil (right)));
    const auto endRow = std::min (clip.getBottom(), static_cast<int> (std::ceil (bottom)));
    const auto endFullRow = std::min (clip.getBottom(), static_cast<int> (std::floor (bottom)));

    if (firstColumn >= endColumn || static_cast<int> (columnColours.size()) < endColumn)
        return;

    firstFullRow.resize (columnColours.size());
    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    const auto pixelAt = [&data] (int x, int y)
    { return reinterpret_cast<juce::PixelRGB*> (data.getPixelPointer (x, y)); };

    int k = 0;

    for (int column = firstColumn; column < endColumn; ++column)
    {
        const auto u0 = std::max (static_cast<double> (column), left);
        const auto u1 = std::min (static_cast<double> (column + 1), right);
        firstFullRow[static_cast<std::size_t> (column)] = INT_MAX;

        if (u0 >= u1)
            continue;

        while (k < numPoints - 2 && xOf (points, k + 1) <= u0)
            ++k;

        // The straight pieces of the curve inside this column: segments k, k + 1, ...
        auto lowest = curveAt (points, k, u0), highest = lowest;

        for (int j = k; j < numPoints - 1 && xOf (points, j) < u1; ++j)
        {
            const auto end = curveAt (points, j, std::min (u1, xOf (points, j + 1)));
            const auto start = curveAt (points, j, std::max (u0, xOf (points, j)));
            lowest = std::min ({ lowest, start, end });
            highest = std::max ({ highest, start, end });
        }

        const auto& colour = columnColours[static_cast<std::size_t> (column)];
        const auto coverageOfRow = [&] (int row)
        {
            const auto h = std::min (static_cast<double> (row + 1), bottom) - row;
            double coverage = 0.0;

            for (int j = k; j < numPoints - 1 && xOf (points, j) < u1; ++j)
            {
                const auto a = std::max (u0, xOf (points, j));
                const auto b = std::min (u1, xOf (points, j + 1));
                coverage += pieceCoverage (a, curveAt (points, j, a), b, curveAt (points, j, b), row, h);
            }

            return coverage;
        };

        // Rows the curve crosses, then (for a column the outline cuts across) every row below it.
        const auto narrow = u1 - u0 < 1.0;
        const auto firstRow = std::max (clip.getY(), static_cast<int> (std::floor (lowest)));
        const auto lastCrossed = std::min (endRow - 1, static_cast<int> (std::floor (highest)));
        const auto lastRow = narrow ? endRow - 1 : lastCrossed;

        for (int row = firstRow; row <= lastRow; ++row)
            blendPixel (pixelAt (column, row), colour, coverageOfRow (row));

        const auto bulkStart = std::max (lastRow + 1, clip.getY());

        if (! narrow && bulkStart < endFullRow)
        {
            firstFullRow[static_cast<std::size_t> (column)] = bulkStart;
        }

        // The baseline's own row, when the baseline cuts through it.
        const auto baseRow = endFullRow;

        if (! narrow && baseRow > lastRow && baseRow < endRow && baseRow >= clip.getY())
            blendPixel (pixelAt (column, baseRow), colour, (u1 - u0) * (bottom - baseRow));
    }

    // Everything under the crossed rows is covered. Blended row by row in memory order, in blocks
    // of columns: in the rows below every crossing of a block its pixels are one run of bytes,
    // blended with the renderer's arithmetic per channel.
    constexpr int blockColumns = 16;
    const auto numBlocks = (endColumn - firstColumn + blockColumns - 1) / blockColumns;
    blocks.resize (static_cast<std::size_t> (std::max (numBlocks, 0)));
    auto firstRow = INT_MAX;

    for (int b = 0; b < numBlocks; ++b)
    {
        auto& block = blocks[static_cast<std::size_t> (b)];
        block = { INT_MAX, 0 };

        for (int column = firstColumn + b * blockColumns;
             column < std::min (firstColumn + (b + 1) * blockColumns, endColumn); ++column)
        {
            block.raggedStart = std::min (block.raggedStart, firstFullRow[static_cast<std::size_t> (column)]);
            block.fullStart = std::max (block.fullStart, firstFullRow[static_cast<std::size_t> (column)]);
        }

        firstRow = std::min (firstRow, block.raggedStart);
    }

    for (int row = firstRow; row < endFullRow; ++row)
    {
        for (int b = 0; b < numBlocks; ++b)
        {
            const auto& block = blocks[static_cast<std::size_t> (b)];

            if (row < block.raggedStart)
                continue;

            const auto blockStart = firstColumn + b * blockColumns;
            const auto blockEnd = std::min (blockStart + blockColumns, endColumn);
            auto* pixel = data.getPixelPointer (blockStart, row);

            if (row >= block.fullStart)
            {
                blendRun (pixel, columnBytes.data() + 3 * blockStart, columnInverse.data() + 3 * blockStart,
                          3 * (blockEnd - blockStart));
                continue;
            }

            for (int column = blockStart; column < blockEnd; ++column, pixel += data.pixelStride)
                if (row >= firstFullRow[static_cast<std::size_t> (column)])
                    reinterpret_cast<juce::PixelRGB*> (pixel)->blend (columnColours[static_cast<std::size_t> (column)]);
        }
    }
}
} // namespace orvex
