#include "graphs/EnvelopeRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace orvex
{
namespace
{
// The integral of clamp (t, 0, 1) from 0 to u.
inline float rampIntegral (float u) noexcept
{
    if (u <= 0.0f)
        return 0.0f;

    return u < 1.0f ? 0.5f * u * u : u - 0.5f;
}

// How much of the row [row, row + 1] lies above a straight edge running from y = a to y = b
// across a strip `width` wide: the integral of clamp (edge - row, 0, 1) over the strip.
inline float areaAboveEdge (float a, float b, float width, float row) noexcept
{
    const auto rise = b - a;

    if (std::abs (rise) < 1.0e-3f)
        return width * juce::jlimit (0.0f, 1.0f, 0.5f * (a + b) - row);

    return width * (rampIntegral (b - row) - rampIntegral (a - row)) / rise;
}

inline float overlap (float lo, float hi, float row) noexcept
{
    return juce::jmax (0.0f, juce::jmin (hi, row + 1.0f) - juce::jmax (lo, row));
}

struct Interval
{
    float lo = std::numeric_limits<float>::max();
    float hi = std::numeric_limits<float>::lowest();

    bool isEmpty() const noexcept { return hi < lo; }

    void include (float y) noexcept
    {
        lo = juce::jmin (lo, y);
        hi = juce::jmax (hi, y);
    }
};

inline void crossEdge (Interval& range, float x, float px, float py, float qx, float qy) noexcept
{
    if (px != qx && (px - x) * (qx - x) <= 0.0f)
        range.include (py + (x - px) * (qy - py) / (qx - px));
}

inline void crossDisc (Interval& range, float x, float cx, float cy, float radius) noexcept
{
    const auto dx = x - cx;

    if (std::abs (dx) <= radius)
    {
        const auto half = std::sqrt (radius * radius - dx * dx);
        range.include (cy - half);
        range.include (cy + half);
    }
}

struct LineSample
{
    Interval upper, lower;
    bool active = false;
};
} // namespace

void EnvelopeRaster::reserve (int vertices)
{
    const auto n = static_cast<size_t> (juce::jmax (vertices, 1));
    pieces.reserve (n);
    upperEdges.reserve (n);
    lowerEdges.reserve (n);
}

void EnvelopeRaster::paint (juce::Image& target, const float* xs, const float* upper, const float* lower, int count,
                            const Style& style)
{
    if (count < 2 || ! target.isValid() || ! (style.fill || style.lines))
        return;

    const int width = target.getWidth(), height = target.getHeight();
    const auto xStart = xs[0], xEnd = xs[count - 1];
    const auto radius = 0.5f * style.lineWidth;
    const auto alpha = style.colour.getFloatAlpha();
    const auto opaque = juce::PixelARGB (style.colour.withAlpha (1.0f).getPixelARGB());
    const auto tinted = style.colour.getPixelARGB(); // premultiplied, as the renderer fills with it

    const int firstColumn = juce::jmax (0, static_cast<int> (std::floor (xStart - radius)));
    const int endColumn = juce::jmin (width, static_cast<int> (std::ceil (xEnd + radius)));

    if (firstColumn >= endColumn)
        return;

    juce::Image::BitmapData pixels (target, juce::Image::BitmapData::readWrite);
    jassert (pixels.pixelStride == static_cast<int> (sizeof (juce::PixelRGB)));

    if (style.lines)
    {
        const auto edgesOf = [count, xs, radius] (const float* ys, std::vector<Edges>& edges)
        {
            edges.clear();

            for (int k = 0; k < count - 1; ++k)
            {
                const auto dx = xs[k + 1] - xs[k], dy = ys[k + 1] - ys[k];
                const auto length = std::sqrt (dx * dx + dy * dy);
                const auto nx = length > 0.0f ? -dy / length * radius : 0.0f;
                const auto ny = length > 0.0f ? dx / length * radius : radius;
                edges.push_back ({ xs[k] + nx, ys[k] + ny, xs[k + 1] + nx, ys[k + 1] + ny, xs[k] - nx, ys[k] - ny,
                                   xs[k + 1] - nx, ys[k + 1] - ny });
            }
        };

        edgesOf (upper, upperEdges);
        edgesOf (lower, lowerEdges);
    }

    // The first segment that can reach the first column.
    int segment =
        static_cast<int> (std::upper_bound (xs, xs + count, static_cast<float> (firstColumn) - radius - 1.0f) - xs);
    segment = juce::jlimit (0, count - 2, segment - 1);

    LineSample samples[lineSamples];

    if (runFrom.size() < static_cast<size_t> (width))
    {
        runFrom.resize (static_cast<size_t> (width));
        runTo.resize (static_cast<size_t> (width));
    }

    int runTop = height, runBottom = 0;

    for (int column = firstColumn; column < endColumn; ++column)
    {
        const auto left = static_cast<float> (column), right = left + 1.0f;
        runFrom[static_cast<size_t> (column)] = runTo[static_cast<size_t> (column)] = 0;

        while (segment < count - 2 && xs[segment + 1] < left - radius)
            ++segment;

        // The fill: the polylines cut into pieces at the column's edges and at every vertex.
        pieces.clear();
        float coveredWidth = 0.0f;
        auto upperMin = std::numeric_limits<float>::max(), upperMax = std::numeric_limits<float>::lowest();
        auto lowerMin = upperMin, lowerMax = upperMax;

        if (style.fill)
        {
            const auto a = juce::jmax (left, xStart), b = juce::jmin (right, xEnd);

            for (int k = segment; k < count - 1 && xs[k] < b; ++k)
            {
                const auto from = juce::jmax (a, xs[k]), to = juce::jmin (b, xs[k + 1]);

                if (to <= from)
                    continue;

                const auto span = xs[k + 1] - xs[k];
                const auto t0 = (from - xs[k]) / span, t1 = (to - xs[k]) / span;
                const Piece piece { to - from, upper[k] + (upper[k + 1] - upper[k]) * t0,
                                    upper[k] + (upper[k + 1] - upper[k]) * t1,
                                    lower[k] + (lower[k + 1] - lower[k]) * t0,
                                    lower[k] + (lower[k + 1] - lower[k]) * t1 };
                pieces.push_back (piece);
                coveredWidth += piece.width;
                upperMin = juce::jmin (upperMin, piece.upperA, piece.upperB);
                upperMax = juce::jmax (upperMax, piece.upperA, piece.upperB);
                lowerMin = juce::jmin (lowerMin, piece.lowerA, piece.lowerB);
                lowerMax = juce::jmax (lowerMax, piece.lowerA, piece.lowerB);
            }
        }

        // The strokes: at each sub-column, the span of rows within half the line width of each
        // polyline (butt ends: nothing beyond the first and the last vertex).
        bool anyLine = false;

        if (style.lines)
        {
            for (int s = 0; s < lineSamples; ++s)
            {
                auto& sample = samples[s];
                sample = {};
                const auto x = left + (static_cast<float> (s) + 0.5f) / static_cast<float> (lineSamples);

                if (x < xStart || x > xEnd)
                    continue;

                // The points within half the line width of each polyline: the segments' long
                // edges and the discs at the vertices.
                for (int k = segment; k < count - 1 && xs[k] - radius <= x; ++k)
                {
                    if (xs[k + 1] + radius < x)
                        continue;

                    const auto& u = upperEdges[static_cast<size_t> (k)];
                    crossEdge (sample.upper, x, u.ax, u.ay, u.bx, u.by);
                    crossEdge (sample.upper, x, u.cx, u.cy, u.dx, u.dy);
                    const auto& l = lowerEdges[static_cast<size_t> (k)];
                    crossEdge (sample.lower, x, l.ax, l.ay, l.bx, l.by);
                    crossEdge (sample.lower, x, l.cx, l.cy, l.dx, l.dy);
                    crossDisc (sample.upper, x, xs[k], upper[k], radius);
                    crossDisc (sample.lower, x, xs[k], lower[k], radius);

                    if (k == count - 2 || xs[k + 1] - radius > x)
                    {
                        crossDisc (sample.upper, x, xs[k + 1], upper[k + 1], radius);
                        crossDisc (sample.lower, x, xs[k + 1], lower[k + 1], radius);
                    }
                }

                sample.active = ! sample.upper.isEmpty();
                anyLine = anyLine || sample.active;

                if (sample.active)
                {
                    upperMin = juce::jmin (upperMin, sample.upper.lo);
                    upperMax = juce::jmax (upperMax, sample.upper.hi);
                    lowerMin = juce::jmin (lowerMin, sample.lower.lo);
                    lowerMax = juce::jmax (lowerMax, sample.lower.hi);
                }
            }
        }

        if (pieces.empty() && ! anyLine)
            continue;

        // Rows near the upper and the lower edge take the exact blend; the rows between them
        // are inside the fill at every x of the column.
        const auto clampRow = [height] (float y) { return juce::jlimit (0, height, static_cast<int> (y)); };
        const int upperFrom = clampRow (std::floor (upperMin)), upperTo = clampRow (std::ceil (upperMax));
        const int lowerFrom = clampRow (std::floor (lowerMin)), lowerTo = clampRow (std::ceil (lowerMax));
        const bool fullColumn = style.fill && coveredWidth > 0.9999f;
        const bool split = upperTo < lowerFrom;
        const auto inverseSamples = 1.0f / static_cast<float> (lineSamples);

        const auto blendRow = [&] (int row)
        {
            const auto y = static_cast<float> (row);
            float fillCover = 0.0f, upperCover = 0.0f, lowerCover = 0.0f;

            for (const auto& p : pieces)
                fillCover +=
                    areaAboveEdge (p.lowerA, p.lowerB, p.width, y) - areaAboveEdge (p.upperA, p.upperB, p.width, y);

            if (anyLine)
            {
                for (const auto& sample : samples)
                {
                    if (! sample.active)
                        continue;

                    upperCover += overlap (sample.upper.lo, sample.upper.hi, y);
                    lowerCover += overlap (sample.lower.lo, sample.lower.hi, y);
                }
            }

            // One blend standing for the three layers of the same colour drawn in turn.
            const auto clear = (1.0f - alpha * juce::jlimit (0.0f, 1.0f, fillCover))
                * (1.0f - alpha * juce::jlimit (0.0f, 1.0f, upperCover * inverseSamples))
                * (1.0f - alpha * juce::jlimit (0.0f, 1.0f, lowerCover * inverseSamples));
            const auto level = juce::roundToInt ((1.0f - clear) * 255.0f);

            if (level > 0)
                reinterpret_cast<juce::PixelRGB*> (pixels.getPixelPointer (column, row))
                    ->blend (opaque, static_cast<juce::uint32> (level));
        };

        // Between split zones a column the fill covers only in part (at the envelope's ends)
        // takes the exact blend too; with no fill there is nothing there.
        if (! split || (style.fill && ! fullColumn))
        {
            const int from = juce::jmin (upperFrom, lowerFrom), to = juce::jmax (upperTo, lowerTo);

            for (int row = from; row < to; ++row)
                blendRow (row);

            continue;
        }

        for (int row = upperFrom; row < upperTo; ++row)
            blendRow (row);

        if (fullColumn && upperTo < lowerFrom)
        {
            runFrom[static_cast<size_t> (column)] = upperTo;
            runTo[static_cast<size_t> (column)] = lowerFrom;
            runTop = juce::jmin (runTop, upperTo);
            runBottom = juce::jmax (runBottom, lowerFrom);
        }

        for (int row = lowerFrom; row < lowerTo; ++row)
            blendRow (row);
    }

    if (runTop >= runBottom)
        return;

    // The renderer's blend of the fill colour at full coverage: each channel becomes
    // src + ((dst * (256 - srcAlpha)) >> 8). Worked on four bytes at once, two channels in each
    // half of a 32-bit word, with the source bytes laid out as the pixels lie in memory.
    const auto inverse = 256u - tinted.getAlpha();
    juce::PixelRGB sourcePixels[4];
    for (auto& p : sourcePixels)
        p.set (tinted);

    std::uint32_t sourceWords[3];
    std::memcpy (sourceWords, sourcePixels, sizeof (sourceWords));

    const auto blendWord = [inverse] (std::uint32_t d, std::uint32_t src) noexcept
    {
        const auto even = (((d & 0x00ff00ffu) * inverse) >> 8) & 0x00ff00ffu;
        const auto odd = (((d >> 8) & 0x00ff00ffu) * inverse) & 0xff00ff00u;
        return src + (even | odd); // never carries: each sum stays within its byte
    };

    const auto blendSpan = [&] (std::uint8_t* line, int from, int to)
    {
        auto* pixelsOfLine = reinterpret_cast<juce::PixelRGB*> (line);

        for (; from < to && (from & 3) != 0; ++from)
            pixelsOfLine[from].blend (tinted);

        for (; from + 4 <= to; from += 4)
        {
            std::uint32_t words[3];
            auto* bytes = line + 3 * from;
            std::memcpy (words, bytes, sizeof (words));
            for (int k = 0; k < 3; ++k)
                words[k] = blendWord (words[k], sourceWords[k]);
            std::memcpy (bytes, words, sizeof (words));
        }

        for (; from < to; ++from)
            pixelsOfLine[from].blend (tinted);
    };

    // Rows inside every column's run, when the columns with a run stand side by side, are one
    // span; the others are looked at column by column.
    int firstRun = endColumn, lastRun = firstColumn - 1;
    for (int column = firstColumn; column < endColumn; ++column)
        if (runFrom[static_cast<size_t> (column)] < runTo[static_cast<size_t> (column)])
        {
            firstRun = juce::jmin (firstRun, column);
            lastRun = column;
        }

    int coreTop = 0, coreBottom = -1;
    if (firstRun <= lastRun)
    {
        coreBottom = height;
        for (int column = firstRun; column <= lastRun; ++column)
        {
            coreTop = juce::jmax (coreTop, runFrom[static_cast<size_t> (column)]);
            coreBottom = juce::jmin (coreBottom, runTo[static_cast<size_t> (column)]);
        }
    }

    for (int row = runTop; row < runBottom; ++row)
    {
        auto* line = pixels.getLinePointer (row);

        if (row >= coreTop && row < coreBottom)
        {
            blendSpan (line, firstRun, lastRun + 1);
            continue;
        }

        for (int column = firstColumn; column < endColumn;)
        {
            const auto inside = [&] (int c)
            { return runFrom[static_cast<size_t> (c)] <= row && row < runTo[static_cast<size_t> (c)]; };

            if (! inside (column))
            {
                ++column;
                continue;
            }

            int end = column + 1;
            while (end < endColumn && inside (end))
                ++end;

            blendSpan (line, column, end);
            column = end;
        }
    }
}
} // namespace orvex
