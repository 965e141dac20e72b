/*
 * Paints a stereo meter: a peak group and an RMS group, each with two readouts and two bars. The
 * parts that do not depend on the levels are drawn into an opaque image that is remade only when
 * its key changes; readouts, bars and the clip dot are drawn over it on each paint. Both passes
 * take their positions from the same layout, so an offset changed in one must be changed in the
 * other. Readout texts come from a shared table, with one spare string for each readout.
 */
#include "graphs/LevelMeter.h"

#include "graphs/ColourMapGradient.h"
#include "graphs/GraphBackground.h"
#include "ui_kit/FontShim.h"
#include "ui_kit/TextDrawing.h"
#include "ui_kit/Palette.h"
#include "ui_kit/Theme.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace orvex
{
namespace
{
// The table's range in tenths of a dB.
constexpr int lowestTenth = -900, highestTenth = 400;

// The texts of every reading from -90.0 to +40.0 dB, made once per process, so that a meter
// following live levels builds no strings while it paints.
const juce::String& tableText (int tenths)
{
    static const std::vector<juce::String> table = []
    {
        std::vector<juce::String> texts;
        for (int t = lowestTenth; t <= highestTenth; ++t)
            texts.push_back (juce::String (static_cast<double> (t) / 10.0, 1));
        return texts;
    }();

    // No range check: the caller must stay within the limits above. -90.0 dB is entry 0 and 0.0 dB
    // is entry 900.
    return table[static_cast<size_t> (tenths - lowestTenth)];
}

const juce::String& minusInfinity()
{
    static const juce::String text (juce::CharPointer_UTF8 ("\xe2\x88\x92\xe2\x88\x9e"));
    return text;
}
} // namespace

struct LevelMeter::Layout
{
    float w, h, margin, top, groupHeight, font;
};

bool LevelMeter::StaticKey::operator== (const StaticKey& o) const
{
    // The scale is compared exactly, so the slightest change of it makes the static image anew.
    return width == o.width && height == o.height && scale == o.scale && compact == o.compact
        && std::memcmp (colours, o.colours, sizeof (colours)) == 0;
}

LevelMeter::LevelMeter()
{
    // The static part is drawn over the window colour behind every graph, so the meter covers
    // its whole area.
    setOpaque (true);
}

LevelMeter::~LevelMeter() = default;

juce::String LevelMeter::levelText (float db)
{
    // Negated so that NaN, for which every comparison is false, also reads as minus infinity. The
    // test is on the unrounded value: -90.04 fails it although it would print as -90.0.
    if (! (db >= -90.0f))
        return minusInfinity();

    return juce::String (db, 1);
}

// Returns a reference to a table entry or to the slot's own string. The latter changes with the
// next rare reading in the same slot, so it should be used at once and not kept.
const juce::String& LevelMeter::levelTextFor (int slot, float db)
{
    if (! (db >= -90.0f))
        return minusInfinity();

    // The same rounding as the framework's one-place conversion, worked out without a string.
    char digits[64];
    // The largest float has 39 digits before the point, so even that fits the buffer.
    std::snprintf (digits, sizeof (digits), "%.1f", static_cast<double> (db));
    const auto length = std::strlen (digits);

    // Accepts only text with a point before its last digit and short enough for `whole`; "inf" or
    // a locale with a decimal comma takes the slower path. "-0.0" is excluded because it would
    // parse to 0 and show as "0.0".
    if (length >= 3 && length < 16 && digits[length - 2] == '.' && std::strcmp (digits, "-0.0") != 0)
    {
        char whole[16];
        // Drops the point to get tenths: "-12.3" becomes "-123", which is table entry 777.
        std::memcpy (whole, digits, length - 2);
        whole[length - 2] = digits[length - 1];
        whole[length - 1] = 0;
        const auto tenths = std::strtol (whole, nullptr, 10);

        if (tenths >= lowestTenth && tenths <= highestTenth)
            return tableText (static_cast<int> (tenths));
    }

    // Rare readings (far above full scale, or rounding to -0.0) keep a string of their own.
    slot = juce::jlimit (0, 3, slot);

    // The digits serve as the key, so the string is rebuilt only when the shown text changes. The
    // empty test covers a slot's first use.
    if (std::strcmp (textDigits[slot], digits) != 0 || texts[slot].isEmpty())
    {
        std::snprintf (textDigits[slot], sizeof (textDigits[slot]), "%s", digits);
        texts[slot] = juce::String (db, 1);
    }

    return texts[slot];
}

LevelMeter::Layout LevelMeter::layout() const
{
    Layout l;
    l.w = static_cast<float> (getWidth());
    l.h = static_cast<float> (getHeight());
    l.margin = compact ? 12.0f : 18.0f;
    l.top = compact ? 4.0f : 51.0f;
    // The two groups share the height left under the header: 250 units give (250 - 51 - 18) / 2 =
    // 90.5 each. A group's bars end 44 units below its top.
    l.groupHeight = (l.h - l.top - l.margin) / 2.0f;
    l.font = compact ? 16.0f : 20.0f;
    return l;
}

// Whatever is drawn here is frozen until the key in paint changes, so a new colour or setting used
// here has to be added to that key as well.
void LevelMeter::paintStatic (juce::Graphics& g, const Layout& l) const
{
    const auto palette = paletteFor (*this);
    const auto& theme = korluneui::Theme::forComponent (*this);

    // The compact form has no panel, icon or title; paint fills the window colour behind it.
    if (! compact)
    {
        theme.paintPanelBackground (g, getLocalBounds().toFloat());

        g.setColour (palette.text);
        g.fillRect (20.0f, 26.0f, 4.0f, 12.0f);
        g.fillRect (27.0f, 22.0f, 4.0f, 16.0f);
        g.fillRect (34.0f, 18.0f, 4.0f, 20.0f);
        g.setFont (korluneui::makeFont (22.0f));
        korluneui::drawText (g, *this, "Levels", juce::Rectangle<float> (62.0f, 13.0f, l.w - 86.0f, 30.0f),
                             juce::Justification::centredLeft, true);
    }

    const auto barWidth = l.w - 2.0f * l.margin;
    g.setFont (korluneui::makeFont (l.font));

    for (int i = 0; i < 2; ++i)
    {
        const auto gy = l.top + static_cast<float> (i) * l.groupHeight;

        g.setColour (palette.outline.withAlpha (0.7f));
        g.drawHorizontalLine (static_cast<int> (gy), l.margin, l.w - l.margin);

        g.setColour (palette.text);
        korluneui::drawText (g, *this, i == 0 ? "Peak" : "RMS",
                             juce::Rectangle<float> (l.margin, gy + 4.0f, 0.28f * l.w, 23.0f),
                             juce::Justification::centredLeft, true);

        g.setColour (palette.dimText);
        korluneui::drawText (g, *this, "dB", juce::Rectangle<float> (l.w - l.margin - 32.0f, gy + 4.0f, 32.0f, 23.0f),
                             juce::Justification::centredRight, true);

        g.setColour (palette.raised.brighter (0.08f));
        // Two empty tracks, 5 units high and 8 apart, which paintLevels fills at the same offsets.
        for (int j = 0; j < 2; ++j)
            g.fillRect (l.margin, gy + 31.0f + 8.0f * static_cast<float> (j), barWidth, 5.0f);
    }
}

void LevelMeter::paintLevels (juce::Graphics& g, const Layout& l)
{
    const auto palette = paletteFor (*this);
    const auto barWidth = l.w - 2.0f * l.margin;
    const auto gradient = makeColourMapGradient (*this, { l.margin, 0.0f }, { l.w - l.margin, 0.0f }, 1.0f);
    // The readouts' boxes lie side by side, so where the widest reading would not fit its box its
    // font is made as much smaller as that needs.
    if (readoutFontFor != juce::Point<float> (l.w, l.font))
    {
        // Remembered so that text is measured again only when the width or the base font changes.
        readoutFontFor = { l.w, l.font };
        const auto widest = korluneui::makeFont (l.font).getStringWidthFloat ("-88.8");
        // At a width of 200 each box is 38 wide; a text 40 wide at font 20 brings the font down to
        // 20 * 38 / 40 = 19.
        readoutFontHeight = widest > 0.19f * l.w ? l.font * 0.19f * l.w / widest : l.font;
    }

    g.setFont (korluneui::makeFont (readoutFontHeight));

    for (int i = 0; i < 2; ++i)
    {
        const auto gy = l.top + static_cast<float> (i) * l.groupHeight;
        const auto* values = i == 0 ? snapshot.peakDb : snapshot.rmsDb;

        for (int j = 0; j < 2; ++j)
        {
            const auto v = values[j];
            const auto fj = static_cast<float> (j);

            g.setColour (palette.text);
            // 2 * i + j gives each of the four readouts its own slot, so they do not overwrite
            // each other's spare string.
            korluneui::drawText (g, *this, levelTextFor (2 * i + j, v),
                                 juce::Rectangle<float> (0.39f * l.w + fj * 0.19f * l.w, gy + 4.0f, 0.19f * l.w, 23.0f),
                                 juce::Justification::centredRight, true);

            const auto y = gy + 31.0f + 8.0f * fj;
            // Written so that NaN lands on an empty bar.
            const auto f = (v + 60.0f) / 60.0f;
            // The bar spans -60 to 0 dB: -15 dB fills 0.75 of it, and anything above 0 dB stays at
            // full length.
            const auto fraction = f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f;

            // The gradient spans the whole track, so a bar's colours do not depend on its length.
            auto fill = gradient;
            fill.point1.y = fill.point2.y = y;
            g.setGradientFill (fill);
            g.fillRect (l.margin, y, fraction * barWidth, 5.0f);

            g.setColour (palette.text.withAlpha (0.8f));
            // A thin mark near the bar's end. The lower bound holds it at the left edge for short
            // bars, so it shows even when the bar is empty.
            g.fillRect (l.margin + juce::jmax (fraction * barWidth - 2.0f, 0.0f), y, 1.4f, 5.0f);
        }

        // The clip dot belongs to the peak group only and sits at the right end of its tracks.
        if (i == 0 && snapshot.clip)
        {
            g.setColour (palette.alert);
            g.fillEllipse (l.w - l.margin - 5.0f, gy + 33.0f, 5.0f, 5.0f);
        }
    }
}

// Draws both passes directly, without touching the static image or its key.
void LevelMeter::paintUncached (juce::Graphics& g)
{
    const auto l = layout();
    paintStatic (g, l);
    paintLevels (g, l);
}

void LevelMeter::paint (juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto l = layout();
    const auto palette = paletteFor (*this);
    // Uses the default of 4 bytes a pixel although the image is RGB, so the limit is reached a
    // little earlier than it has to be.
    const auto scale = boundedPixelScale (l.w, l.h, deviceScaleOf (g));

    StaticKey key;
    key.width = getWidth();
    key.height = getHeight();
    key.scale = scale;
    key.compact = compact;
    // The colours that decide whether the static image is still valid. The loop below copies
    // exactly seven, so its count must follow this list.
    const juce::Colour colours[] = { palette.window,
                                     palette.panel,
                                     palette.outline,
                                     palette.text,
                                     palette.dimText,
                                     palette.raised,
                                     korluneui::Theme::forComponent (*this).outlineColour };
    for (size_t i = 0; i < 7; ++i)
        key.colours[i] = colours[i].getARGB();

    if (! (key == staticKey) || ! staticImage.isValid())
    {
        staticKey = key;
        ++staticRenders;
        const auto w = juce::jmax (1, static_cast<int> (std::ceil (l.w * scale)));
        const auto h = juce::jmax (1, static_cast<int> (std::ceil (l.h * scale)));

        // An image of the right size is reused. New pixels are left uncleared, since the fill
        // below overwrites the whole image before anything else is drawn.
        if (staticImage.getWidth() != w || staticImage.getHeight() != h)
            staticImage = juce::Image (juce::Image::RGB, w, h, false, juce::SoftwareImageType());

        juce::Graphics sg (staticImage);
        sg.fillAll (palette.window);
        sg.addTransform (juce::AffineTransform::scale (scale));
        paintStatic (sg, l);
    }

    // The opaque image has to go first, as it covers the whole area, including the levels of the
    // previous paint.
    drawAtPixelScale (g, staticImage, {}, scale, getLocalBounds().toFloat());
    paintLevels (g, l);
}
} // namespace orvex
