/*
 * Draws a loupe of the spectrum around a cursor position, plus a helper that turns a frequency
 * into a note name. The setter copies the band levels and the cursor into the component and asks
 * for a repaint when they differ; painting works only from that stored state, the palette and the
 * component's size. The header texts come first, then the clipped plot with grid, curve and
 * marker, and the level text last, on top of the curve. The paths are members that are cleared and
 * refilled on each paint.
 */
#include "graphs/FrequencyMagnifier.h"

#include "graphs/ColourMapGradient.h"
#include "ui_kit/FontShim.h"
#include "ui_kit/TextDrawing.h"
#include "ui_kit/Palette.h"

#include <algorithm>
#include <cmath>

namespace orvex
{
namespace
{
const char* const noteNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
const char* const emDash = "\xe2\x80\x94";

// Division that rounds toward minus infinity, so notes below C0 get negative octaves.
int floorDivide (int value, int divisor) noexcept
{
    // C++ division truncates toward zero, so -1 / 12 gives 0 with remainder -1 and needs the extra
    // step down to -1, while -12 / 12 is exact and stays -1. The test on the sign of `value` alone
    // relies on a positive divisor.
    const auto quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}
} // namespace

std::string noteNameForFrequency (double hz)
{
    // Zero, negative, infinite and NaN input must stop here: their logarithm is not finite or not
    // a number, and converting that to int below is undefined.
    if (! std::isfinite (hz) || hz <= 0.0)
        return emDash;

    // The difference of logarithms, as hz / 440 underflows for the smallest frequencies. Every
    // positive finite double lies within about 13000 semitones of A4.
    const auto midi = static_cast<int> (std::round (12.0 * (std::log2 (hz) - std::log2 (440.0)) + 69.0));
    // The remainder of a negative number is negative in C++, so 12 is added before the second
    // modulo to keep the index in 0..11. 440 Hz gives 69: index 9 and 5 - 1, "A4". A value of -1
    // gives index 11 and -1 - 1, "B-2".
    return std::string (noteNames[((midi % 12) + 12) % 12]) + std::to_string (floorDivide (midi, 12) - 1);
}

FrequencyMagnifier::FrequencyMagnifier()
{
    setInterceptsMouseClicks (false, false);
}

FrequencyMagnifier::~FrequencyMagnifier() = default;

// `levels` must point to at least numBands floats, as all of them are read on every call that
// finds no early difference and again by the copy.
void FrequencyMagnifier::setData (const float* levels, float newCursor)
{
    // The same data would draw the same pixels: no repaint (a NaN counts as a change).
    auto same = newCursor == cursor;

    for (int k = 0; k < spectrum::numBands && same; ++k)
        same = levels[k] == values[k];

    std::copy (levels, levels + spectrum::numBands, values);
    cursor = newCursor;

    if (! same)
        repaint();
}

void FrequencyMagnifier::paint (juce::Graphics& g)
{
    const auto p = paletteFor (*this);
    // The layout numbers below are for a width of 245 units, where s is 1; at 490 it is 2. The
    // height does not enter, and the corner radius and border width stay fixed.
    const auto s = static_cast<float> (getWidth()) / 245.0f;
    const auto bounds = getLocalBounds().toFloat();
    // The border is 1 unit wide and centred on this rectangle, so it reaches 0.5 outwards; the 0.7
    // inset keeps it inside the component. The clamps stop a tiny component from giving negative
    // sizes.
    const juce::Rectangle<float> r (bounds.getX() + 0.7f, bounds.getY() + 0.7f,
                                    juce::jmax (0.0f, bounds.getWidth() - 1.4f),
                                    juce::jmax (0.0f, bounds.getHeight() - 1.4f));

    g.setColour (p.panelShade.withAlpha (0.98f));
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (p.highlight.withAlpha (0.85f));
    g.drawRoundedRectangle (r, 4.0f, 1.0f);

    const auto hz = spectrum::frequencyAt (static_cast<double> (cursor));
    // A cursor of 0.365 gives 186.5, which rounds to band 187. The clamp keeps the index valid for
    // a cursor outside 0..1.
    const auto bin = juce::jlimit (0, spectrum::lastBand, juce::roundToInt (cursor * 511.0f));
    const auto level = values[bin];

    const auto font = korluneui::makeBoldFont (23.0f * s);
    const auto frequency = juce::String (static_cast<long long> (std::round (hz))) + " Hz";
    // Five digits and the unit are wider than the 97 the box has from 10 kHz up: the box takes
    // the text's width, and the note follows it.
    const auto frequencyWidth = juce::jmax (97.0f * s, std::ceil (font.getStringWidthFloat (frequency)));
    const auto noteLeft = juce::jmax (114.0f * s, 18.0f * s + frequencyWidth + 5.0f * s);

    g.setFont (font);
    g.setColour (p.text);
    korluneui::drawText (g, *this, frequency, juce::Rectangle<float> (18.0f * s, 5.0f * s, frequencyWidth, 30.0f * s),
                         juce::Justification::centredLeft, true);
    g.setColour (p.highlight);
    // The dash is stored as UTF-8 bytes, which String's plain char constructor does not accept,
    // hence fromUTF8. The std::string constructor reads UTF-8 itself, so a note name that is only
    // the dash also comes out right.
    korluneui::drawText (g, *this, juce::String::fromUTF8 (emDash) + " " + juce::String (noteNameForFrequency (hz)),
                         juce::Rectangle<float> (noteLeft, 5.0f * s, 110.0f * s, 30.0f * s),
                         juce::Justification::centredLeft, true);

    const auto left = r.getX() + 2.0f * s;
    const auto top = r.getY() + 39.0f * s;
    const auto width = juce::jmax (r.getWidth() - 4.0f * s, 0.0f);
    const auto height = juce::jmax (juce::jmax (r.getHeight() - 39.0f * s, 0.0f) - 2.0f * s, 0.0f);
    const auto right = left + width;
    const auto bottom = top + height;

    {
        // Limits the two clips below to this block; the level text after it is drawn with the
        // caller's clip again.
        juce::Graphics::ScopedSaveState saved (g);
        outline.clear();
        outline.addRoundedRectangle (r, 4.0f);
        g.reduceClipRegion (outline);
        // Clips intersect. This one is rounded outwards to whole units, and the rounded outline
        // set before it still keeps the curve out of the panel's corners.
        g.reduceClipRegion (juce::Rectangle<float> (left, top, width, height).getSmallestIntegerContainer());

        g.setColour (p.grid.withAlpha (0.6f));
        // Quarter lines: with 36 dB over the height and 0.2 of the cursor range over the width,
        // they are 9 dB and 0.05 apart.
        for (int k = 1; k <= 3; ++k)
        {
            g.drawHorizontalLine (static_cast<int> (top + height * static_cast<float> (k) / 4.0f), left, right);
            g.drawVerticalLine (static_cast<int> (left + width * static_cast<float> (k) / 4.0f), top, bottom);
        }

        // The window runs from 24 dB below to 12 dB above the marker's level, which therefore sits
        // two thirds of the way up. For a level of -30 it spans -54 to -18, and -36 lands at half
        // height.
        const auto lo = level - 24.0f;
        const auto hi = level + 12.0f;
        const auto yOf = [&] (float v)
        { return bottom + (juce::jlimit (lo, hi, v) - lo) * (top - bottom) / (hi - lo); };

        trace.clear();
        // A path stores three floats for each point: a marker, x and y.
        trace.preallocateSpace (3 * traceLength);
        for (int i = 0; i < traceLength; ++i)
        {
            const auto t = static_cast<float> (i) / static_cast<float> (traceLength - 1);
            // The trace covers 0.1 of the range to each side of the cursor. At cursor 0.5 it runs
            // from band 204 to band 306, so neighbouring points often share a band. Near the ends
            // of the spectrum the clamp repeats the last band as a flat line.
            const auto column =
                juce::jlimit (0, spectrum::lastBand, static_cast<int> ((cursor + (t - 0.5f) * 0.2f) * 511.0f));
            const juce::Point<float> point (left + t * width, yOf (values[column]));

            if (i == 0)
                trace.startNewSubPath (point);
            else
                trace.lineTo (point);
        }

        // Built into paths the magnifier keeps, so that their storage is reused.
        area.clear();
        // The trace's points, two more corners at three floats each, and one for closing the path.
        area.preallocateSpace (3 * traceLength + 7);
        // The trace is copied and closed along the floor only here; `trace` itself stays open, so
        // the stroke below does not run down the sides.
        area.addPath (trace);
        area.lineTo (right, bottom);
        area.lineTo (left, bottom);
        area.closeSubPath();
        g.setGradientFill (makeColourMapGradient (*this, { left, top }, { right, top }, 0.25f));
        g.fillPath (area);
        g.setGradientFill (makeColourMapGradient (*this, { left, top }, { right, top }, 0.95f));
        juce::PathStrokeType (1.2f * s).createStrokedPath (strokeOutline, trace);
        g.fillPath (strokeOutline);

        // The middle of the width is t = 0.5, the cursor itself, so the marker never moves
        // sideways; only the curve slides under it.
        const auto cx = left + width * 0.5f;
        const auto yc = yOf (level);
        g.setColour (p.highlight.withAlpha (0.5f));
        g.drawVerticalLine (static_cast<int> (cx), yc, bottom);
        g.setColour (p.accent.withAlpha (0.18f));
        g.fillEllipse (cx - 9.0f * s, yc - 9.0f * s, 18.0f * s, 18.0f * s);
        g.setColour (p.highlight);
        g.fillEllipse (cx - 3.5f * s, yc - 3.5f * s, 7.0f * s, 7.0f * s);
    }

    g.setColour (p.text);
    g.setFont (korluneui::makeFont (18.0f * s));
    korluneui::drawText (g, *this, juce::String (level, 1) + " dB",
                         juce::Rectangle<float> (left + 11.0f * s, top, juce::jmax (width - 22.0f * s, 0.0f),
                                                 juce::jmax (juce::jmin (height, 26.0f * s), 0.0f)),
                         juce::Justification::centredRight, true);
}
} // namespace orvex
