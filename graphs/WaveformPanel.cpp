/*
 * Turns a history of minimum and maximum samples into an envelope drawn over a cached background.
 * Data enter through pushSnapshot or copyDisplayFrom, which store them with takeWave and mark the
 * geometry stale through dirty. The next paint rebuilds the paths and the matching vertex arrays,
 * then renderPlot merges the vertices with the background's device pixels into plotImage.
 * geometryVersion ties these steps together: a rebuild raises it, and an unchanged plot key lets
 * paint reuse the finished pixels. resized must have run with a real size first, because it sets
 * plotArea and renders the background.
 */
#include "graphs/WaveformPanel.h"

#include "ui_kit/ComponentNames.h"
#include "ui_kit/FontShim.h"
#include "ui_kit/TextDrawing.h"
#include "ui_kit/Palette.h"
#include "ui_kit/Theme.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orvex
{
namespace
{
// A full-scale sample lies 46% of the plot height from the centre, leaving 4% free above and
// below. Grid and envelope share the factor, which keeps the +1 line level with a full-scale peak.
constexpr float amplitudeScale = 0.46f;

std::int64_t floorDiv (std::int64_t value, std::int64_t divisor) noexcept
{
    // Integer division truncates toward zero, so an inexact negative quotient is lowered by one:
    // -5 / 4 gives -1 and the result is -2.
    const auto quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// NaN is passed over: it would otherwise reach the paths as a coordinate.
inline void widen (float& lo, float& hi, float low, float high) noexcept
{
    if (low < lo)
        lo = low;
    if (high > hi)
        hi = high;
}

} // namespace

juce::String WaveformPanel::timeLabel (int k, int seconds)
{
    // Label 4 is the present and each step before it is a quarter of the history: for 2 seconds, k
    // = 1 gives -1.5, shown as "-1.50 s", and k = 0 gives the whole number "-2 s".
    const auto value = static_cast<double> (k - 4) * seconds * 0.25;

    if (value == std::floor (value))
        return juce::String (static_cast<int> (value)) + " s";

    return juce::String (value, 2) + " s";
}

namespace
{
void copyPixels (const juce::Image& source, juce::Rectangle<int> area, juce::Image& target)
{
    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (target, juce::Image::BitmapData::writeOnly);
    // Rows are copied as raw bytes, so both images need the same pixel layout, the area must lie
    // inside the source, and the target must be at least as large as the area.
    const auto bytes = static_cast<size_t> (area.getWidth()) * static_cast<size_t> (to.pixelStride);

    for (int row = 0; row < area.getHeight(); ++row)
        std::memcpy (to.getLinePointer (row), from.getPixelPointer (area.getX(), area.getY() + row), bytes);
}
} // namespace

WaveformPanel::WaveformPanel (Preferences& preferences)
    : prefs (preferences)
{
    detachButton.setName (korluneui::names::detach);
    detachButton.setTooltip ("Open Waveform Window");
    detachButton.onClick = [this]
    {
        // Tested at click time, so an owner may set or replace the callback after construction.
        if (onDetach)
            onDetach();
    };
    addAndMakeVisible (detachButton);

    // One entry per drawn column plus the two outer ends. rebuildPaths and renderPlot index these
    // arrays without resizing them, so this size is their upper bound.
    for (auto* vertices : { &vertexX, &vertexHigh, &vertexLow, &deviceX, &deviceHigh, &deviceLow })
        vertices->resize (maxColumns + 2);

    raster.reserve (maxColumns + 2);

    // The background is composited over the window colour that every owner paints behind its
    // graphs, so the panel covers its whole area.
    setOpaque (true);
}

WaveformPanel::~WaveformPanel() = default;

void WaveformPanel::pushSnapshot (const AnalysisSnapshot& snapshot, bool force)
{
    if (! force && (prefs.frozen || snapshot.waveIdentity == waveIdentity))
        return;

    waveIdentity = snapshot.waveIdentity;
    takeWave (snapshot.waveMin, snapshot.waveMax, snapshot.waveColumns, snapshot.waveStart, snapshot.waveEnd,
              snapshot.waveSpan);
    dirty = true;
}

void WaveformPanel::takeWave (const float* minima, const float* maxima, std::int32_t columns, std::int64_t start,
                              double end, double span)
{
    // Whole arrays are copied however few columns are valid, so both pointers must lead to
    // maxColumns floats.
    std::memcpy (waveMin, minima, sizeof (waveMin));
    std::memcpy (waveMax, maxima, sizeof (waveMax));
    waveColumns = columns;
    waveStart = start;
    waveEnd = end;
    waveSpan = span;
}

void WaveformPanel::advanceDisplay (double) {}

void WaveformPanel::copyDisplayFrom (const WaveformPanel& source)
{
    // A pending rebuild counts as a change, otherwise the assignment to dirty below would cancel
    // it when the source holds equal data.
    bool changed = dirty || waveColumns != source.waveColumns || waveStart != source.waveStart
        || waveEnd != source.waveEnd || waveSpan != source.waveSpan;

    // Every element, valid or not; != so that a NaN counts as a difference.
    for (int i = 0; i < maxColumns && ! changed; ++i)
        changed = waveMin[i] != source.waveMin[i] || waveMax[i] != source.waveMax[i];

    takeWave (source.waveMin, source.waveMax, source.waveColumns, source.waveStart, source.waveEnd, source.waveSpan);
    dirty = changed;

    if (changed)
    {
        const auto left = static_cast<int> (std::floor (plotArea.getX()));
        const auto top = static_cast<int> (std::floor (plotArea.getY()));
        const auto right = static_cast<int> (std::ceil (plotArea.getRight()));
        const auto bottom = static_cast<int> (std::ceil (plotArea.getBottom()));
        // New data leave the title and labels as they are, so the repaint is limited to the plot,
        // rounded outward and widened by two pixels.
        repaint (juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom).expanded (2));
    }
}

void WaveformPanel::lookAndFeelChanged()
{
    // The background holds theme colours in its pixels and has to be rendered again. The envelope
    // needs no such step, since its colour is part of the plot key.
    resized();
    repaint();
}

void WaveformPanel::resized()
{
    const int w = getWidth(), h = getHeight();

    if (w <= 0 || h <= 0)
        return;

    windowIndex = prefs.waveformWindow;

    const int y = (compact || detached) ? 6 : 35;
    // The plot leaves 30 units on the left for amplitude labels, 10 on the right and 22 below for
    // time labels. A panel of 300 by 200 with a title gets a plot of 260 by 143. In tiny panels
    // each side falls back to 1, so it never reaches zero or goes negative.
    const int plotW = w >= 42 ? w - 40 : 1;
    const int plotH = h - y >= 24 ? h - y - 22 : 1;
    plotArea = { 30.0f, static_cast<float> (y), static_cast<float> (plotW), static_cast<float> (plotH) };
    detachButton.setBounds (w - 28, 2, 22, 22);
    dirty = true;

    // The history the labels show: an index from outside 0..3 draws the nearest one.
    const auto layoutFlags = (detached ? 1 : 0) | (compact ? 2 : 0) | (juce::jlimit (0, 3, windowIndex) << 4);
    // The flags give each layout its own number: bit 0 is detached, bit 1 is compact and the
    // window index starts at bit 4. A detached panel with index 2 yields 1 | 32 = 33.
    background.render (*this, graphKinds::waveform, layoutFlags, [this] (juce::Graphics& g) { paintBackground (g); });
}

void WaveformPanel::paintBackground (juce::Graphics& g)
{
    const auto& theme = korluneui::Theme::forComponent (*this);
    const auto palette = paletteFor (*this);
    const auto w = static_cast<float> (getWidth());

    if (! compact && ! detached)
    {
        theme.paintPanelBackground (g, getLocalBounds().toFloat());
        g.setColour (palette.text);
        g.setFont (korluneui::makeFont (14.0f));
        korluneui::drawText (g, *this, "Waveform", juce::Rectangle<float> (12.0f, 3.0f, w - 45.0f, 24.0f),
                             juce::Justification::centredLeft, true);
    }

    g.setColour (palette.panelShade.withAlpha (0.36f));
    g.fillRect (plotArea);

    const auto centreY = plotArea.getY() + plotArea.getHeight() * 0.5f;
    g.setFont (korluneui::makeFont (11.0f));

    for (int k = 0; k <= 4; ++k)
    {
        // Runs through 1, 0.5, 0, -0.5 and -1, all exact in binary, so comparing with 0.0f
        // reliably finds the centre line.
        const auto v = 1.0f - 0.5f * static_cast<float> (k);
        const auto y = static_cast<int> (centreY - amplitudeScale * plotArea.getHeight() * v);
        g.setColour (palette.outline.withAlpha (v == 0.0f ? 0.38f : 0.16f));
        g.drawHorizontalLine (y, plotArea.getX(), plotArea.getRight());

        if (k % 2 == 0)
        {
            g.setColour (palette.dimText);
            korluneui::drawText (g, *this, v > 0.0f ? "+1" : (v == 0.0f ? "0" : "-1"),
                                 juce::Rectangle<float> (1.0f, static_cast<float> (y - 8), 24.0f, 16.0f),
                                 juce::Justification::centredRight, true);
        }
    }

    const int seconds = 1 << juce::jlimit (0, 3, static_cast<int> (windowIndex));
    const auto labelTop = plotArea.getBottom() + 2.0f;

    for (int k = 0; k <= 4; ++k)
    {
        const auto x = plotArea.getX() + static_cast<float> (k) * plotArea.getWidth() * 0.25f;
        g.setColour (palette.outline.withAlpha (0.18f));
        g.drawVerticalLine (static_cast<int> (x), plotArea.getY(), plotArea.getBottom());

        g.setColour (palette.dimText);
        const auto text = timeLabel (k, seconds);

        // The outer labels are aligned inward so that they stay within the plot's width; the inner
        // ones are centred on their grid lines.
        if (k == 0)
            korluneui::drawText (g, *this, text, juce::Rectangle<float> (x, labelTop, 56.0f, 18.0f),
                                 juce::Justification::centredLeft, true);
        else if (k < 4)
            korluneui::drawText (g, *this, text, juce::Rectangle<float> (x - 28.0f, labelTop, 56.0f, 18.0f),
                                 juce::Justification::centred, true);
        else
            korluneui::drawText (g, *this, text, juce::Rectangle<float> (x - 28.0f, labelTop, 28.0f, 18.0f),
                                 juce::Justification::centredRight, true);
    }
}

void WaveformPanel::updatePaths()
{
    if (dirty)
        rebuildPaths();
}

void WaveformPanel::rebuildPaths()
{
    maxLine.clear();
    minLine.clear();
    envelope.clear();
    vertexCount = 0;
    // Raised even if the new shape equals the old one, so the next renderPlot call cannot reuse
    // pixels of the earlier geometry.
    ++geometryVersion;
    dirty = false;

    // Zero, negative or single-column histories are handled as one column, which keeps the
    // divisions and the index of the last vertex below valid.
    int n = juce::jmin (static_cast<int> (waveColumns), maxColumns);
    if (n < 2)
        n = 1;

    const auto plotW = plotArea.getWidth(), plotH = plotArea.getHeight();
    // Timing that is not finite cannot place anything: such columns spread evenly.
    const auto timed = waveSpan > 0.0 && std::isfinite (waveSpan) && std::isfinite (waveEnd);
    // Whole data columns per drawn column, rounded up so that drawn columns are at least about a
    // pixel wide: a span of 1000 on 300 units gives 3.33, hence 4.
    auto perColumn =
        std::ceil ((timed ? waveSpan : static_cast<double> (n)) / juce::jmax (static_cast<double> (plotW), 1.0));

    if (! (perColumn >= 2.0)) // NaN too
        perColumn = 1.0;

    // A span too long for any plot would ask for more drawn columns than there are data.
    const auto e = static_cast<std::int64_t> (juce::jmin (perColumn, 1.0e12));
    std::int64_t base = 0;
    int drawn = 0;

    if (timed)
    {
        // Groups start at multiples of e in absolute columns, not at the first column held. As the
        // history scrolls, a given sample therefore stays in the same group and peaks do not
        // flicker. With waveStart 1003, e 4 and n 10, base is 1000 and four groups are drawn,
        // covering indices 0, 1 to 4, 5 to 8 and 9.
        base = floorDiv (waveStart, e) * e;
        drawn = static_cast<int> (juce::jmin<std::int64_t> (floorDiv (waveStart - base + n - 1, e) + 1, maxColumns));
    }
    else
    {
        drawn = juce::jmax (1, juce::jmin (n, static_cast<int> (std::ceil (plotW))));
    }

    maxLine.preallocateSpace (3 * drawn + 6);
    minLine.preallocateSpace (3 * drawn + 6);
    envelope.preallocateSpace (6 * drawn + 12);

    const auto centreY = plotArea.getY() + plotH * 0.5f;
    float thickness = 0.0f, halfWidth = 0.0f;

    for (int i = 0; i < drawn; ++i)
    {
        std::int64_t from, to;

        if (timed)
        {
            from = juce::jmax<std::int64_t> (0, base + i * e - waveStart);
            to = juce::jmin<std::int64_t> (n, base + (i + 1) * e - waveStart);
        }
        else
        {
            // Multiplying before dividing spreads the remainder without gaps or overlaps: 10
            // columns over 4 groups give 0 to 2, 2 to 5, 5 to 7 and 7 to 10, each end exclusive.
            from = static_cast<std::int64_t> (static_cast<unsigned> (n) * static_cast<unsigned> (i)
                                              / static_cast<unsigned> (drawn));
            to = static_cast<std::int64_t> (static_cast<unsigned> (n) * static_cast<unsigned> (i + 1)
                                            / static_cast<unsigned> (drawn));
        }

        // Starting from zero makes each group reach the centre line: samples between 0.2 and 0.5
        // are drawn from 0 to 0.5. A group with only NaN stays flat at zero.
        float lo = 0.0f, hi = 0.0f;
        for (auto k = from; k < to; ++k)
            widen (lo, hi, waveMin[k], waveMax[k]);

        float xc;

        if (timed)
        {
            const auto ed = static_cast<double> (e);
            // The group's middle is measured back from waveEnd at the right edge: 200 columns
            // before it in a span of 400 lies half the plot to the left. The subtraction is done
            // in double, because large absolute column numbers would lose their fraction in float.
            xc = plotArea.getRight()
                + static_cast<float> ((static_cast<double> (i) * ed + static_cast<double> (base) + 0.5 * ed - waveEnd)
                                      / waveSpan)
                    * plotW;
            halfWidth = static_cast<float> (0.5 * ed / waveSpan) * plotW;
        }
        else
        {
            xc = plotArea.getX() + (static_cast<float> (i) + 0.5f) * plotW / static_cast<float> (drawn);
            halfWidth = plotW / (2.0f * static_cast<float> (drawn));
        }

        const auto yHi = centreY - juce::jlimit (-1.0f, 1.0f, hi) * plotH * amplitudeScale;
        const auto yLo = centreY - juce::jlimit (-1.0f, 1.0f, lo) * plotH * amplitudeScale;

        if (i == 0)
        {
            // The shape begins at the outer edge of the first group, half a group before its
            // middle, so the envelope covers the group's full width.
            maxLine.startNewSubPath (xc - halfWidth, yHi);
            envelope.startNewSubPath (xc - halfWidth, yHi);
            minLine.startNewSubPath (xc - halfWidth, yLo);
            vertexX[0] = xc - halfWidth;
            vertexHigh[0] = yHi;
            vertexLow[0] = yLo;
        }

        maxLine.lineTo (xc, yHi);
        envelope.lineTo (xc, yHi);
        minLine.lineTo (xc, yLo);
        vertexX[static_cast<size_t> (i) + 1] = xc;
        vertexHigh[static_cast<size_t> (i) + 1] = yHi;
        vertexLow[static_cast<size_t> (i) + 1] = yLo;
        thickness = juce::jmax (thickness, yLo - yHi);
    }

    const auto last = static_cast<size_t> (drawn);
    const auto xEnd = vertexX[last] + halfWidth;
    maxLine.lineTo (xEnd, vertexHigh[last]);
    minLine.lineTo (xEnd, vertexLow[last]);
    envelope.lineTo (xEnd, vertexHigh[last]);
    envelope.lineTo (xEnd, vertexLow[last]);

    // The envelope ran along the upper edge; going back along the lower one in reverse order makes
    // a single closed outline that does not cross itself.
    for (auto i = last; i >= 1; --i)
        envelope.lineTo (vertexX[i], vertexLow[i]);

    envelope.lineTo (vertexX[0], vertexLow[0]);
    envelope.closeSubPath();

    vertexX[last + 1] = xEnd;
    vertexHigh[last + 1] = vertexHigh[last];
    vertexLow[last + 1] = vertexLow[last];
    vertexCount = drawn + 2;

    // A silent or nearly silent history draws nothing but the grid.
    if (thickness < 0.2f)
    {
        // The vertex count is reset along with the paths, since renderPlot draws from the vertices
        // and paintWithPaths from the paths.
        maxLine.clear();
        minLine.clear();
        envelope.clear();
        vertexCount = 0;
    }
}

juce::Colour WaveformPanel::envelopeColour() const
{
    const auto& theme = korluneui::Theme::forComponent (*this);
    return theme.colourMapColour (0.5f).interpolatedWith (theme.textColour, 0.65f).withAlpha (0.92f);
}

juce::Rectangle<float> WaveformPanel::plotClip() const
{
    return { static_cast<float> (juce::roundToInt (plotArea.getX())),
             static_cast<float> (juce::roundToInt (plotArea.getY())),
             static_cast<float> (juce::roundToInt (plotArea.getWidth())),
             static_cast<float> (juce::roundToInt (plotArea.getHeight())) };
}

void WaveformPanel::paint (juce::Graphics& g)
{
    if (dirty)
        rebuildPaths();

    const auto bounds = getLocalBounds().toFloat();
    const auto& copy = background.screenCopyFor (g, *this);

    if (! copy.isValid())
        return;

    const auto scale = background.getDeviceScale();
    drawAtPixelScale (g, copy, bounds.getPosition(), scale, bounds);

    // The plot's device pixels: the background under it with the envelope drawn in.
    const auto clip = plotClip();
    // Rounding outward includes partly covered device pixels: an edge at 291 with scale 1.5 falls
    // on 436.5 and becomes 437. The intersection keeps copyPixels from reading beyond the
    // background copy.
    const auto deviceArea =
        juce::Rectangle<int>::leftTopRightBottom (static_cast<int> (std::floor (clip.getX() * scale)),
                                                  static_cast<int> (std::floor (clip.getY() * scale)),
                                                  static_cast<int> (std::ceil (clip.getRight() * scale)),
                                                  static_cast<int> (std::ceil (clip.getBottom() * scale)))
            .getIntersection (copy.getBounds());

    if (deviceArea.isEmpty())
        return;

    renderPlot (copy, scale, deviceArea);
    // Dividing the device origin by the scale turns it back into component units, which puts the
    // image over the very pixels it was copied from.
    drawAtPixelScale (
        g, plotImage,
        bounds.getPosition()
            + juce::Point<float> (static_cast<float> (deviceArea.getX()), static_cast<float> (deviceArea.getY()))
                / scale,
        scale, clip);
}

void WaveformPanel::paintWithPaths (juce::Graphics& g)
{
    if (dirty)
        rebuildPaths();

    if (! background.getImage().isValid())
        return;

    g.drawImage (background.getImage(), getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (plotClip().toNearestInt());
    g.setColour (envelopeColour());
    const int style = prefs.style;

    if (style != 0)
        g.fillPath (envelope);

    if (style != 1)
    {
        const juce::PathStrokeType stroke (0.8f, juce::PathStrokeType::curved, juce::PathStrokeType::butt);
        g.strokePath (maxLine, stroke);
        g.strokePath (minLine, stroke);
    }
}

void WaveformPanel::renderPlot (const juce::Image& deviceCopy, float scale, juce::Rectangle<int> deviceArea)
{
    const PlotKey key {
        geometryVersion, deviceCopy, scale, deviceArea, envelopeColour(), static_cast<int> (prefs.style)
    };

    // Images compare by identity, not by content, so a background rendered into a new image forces
    // a new plot. The reference held in the key also keeps the old image alive, so its address
    // cannot be reused by a different one.
    if (key == plotKey && plotImage.isValid())
        return;

    plotKey = key;
    ++plotRenders;

    // The image is left uncleared because the background copy overwrites every pixel of it.
    if (plotImage.getWidth() != deviceArea.getWidth() || plotImage.getHeight() != deviceArea.getHeight()
        || plotImage.getFormat() != deviceCopy.getFormat())
        plotImage = juce::Image (deviceCopy.getFormat(), deviceArea.getWidth(), deviceArea.getHeight(), false,
                                 juce::SoftwareImageType());

    copyPixels (deviceCopy, deviceArea, plotImage);

    // After a silent history there are no vertices, and the copied background is already the
    // finished plot.
    if (vertexCount < 2 || plotImage.getFormat() != juce::Image::RGB)
        return;

    const auto dx = static_cast<float> (deviceArea.getX()), dy = static_cast<float> (deviceArea.getY());
    // Far outside the plot is as good as anywhere outside it; this keeps pixel arithmetic finite.
    const auto bounded = [] (float v) { return v >= -1.0e6f ? (v <= 1.0e6f ? v : 1.0e6f) : -1.0e6f; };

    for (int i = 0; i < vertexCount; ++i)
    {
        const auto k = static_cast<size_t> (i);
        // Coordinates become relative to plotImage: x = 130 at scale 2 with the area starting at
        // 60 gives 200. NaN fails the first comparison in bounded and ends up at -1.0e6.
        deviceX[k] = bounded (vertexX[k] * scale - dx);
        deviceHigh[k] = bounded (vertexHigh[k] * scale - dy);
        deviceLow[k] = bounded (vertexLow[k] * scale - dy);
    }

    EnvelopeRaster::Style style;
    style.colour = key.colour;
    // Style 0 draws lines only, 1 fill only and any other value both, matching paintWithPaths.
    style.fill = key.style != 0;
    style.lines = key.style != 1;
    style.lineWidth = 0.8f * scale;
    raster.paint (plotImage, deviceX.data(), deviceHigh.data(), deviceLow.data(), vertexCount, style);
}
} // namespace orvex
