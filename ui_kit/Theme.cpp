/*
 * Holds the theme colours and colour maps and paints the kit's shared pieces from them. setTheme
 * is the centre: it loads a row of the table, replaces the accents when a colour map is chosen,
 * then pushes the result into JUCE's colour ids and the gradient image. setColourMap goes through
 * setTheme again, so everything derived stays in step. Painters reach the active Theme through
 * forComponent, and fonts come from the font shim.
 */
#include "ui_kit/Theme.h"

#include "ui_kit/FontShim.h"
#include "ui_kit/TextDrawing.h"

#include <array>
#include <cstdint>

namespace korluneui
{
namespace
{
// The table rows below are filled by position, so a change to the order of these fields must be
// made in each row too.
struct ThemeColours
{
    std::uint32_t window, panel, raised, highlight, outline, text, dimText, accent, accentLight, strongText;
};

constexpr std::array<ThemeColours, 4> themeTable { {
    // 0 "White"
    { 0xfff1f3f6, 0xfffafbfc, 0xfff4f6f9, 0xffffffff, 0xffadb9c9, 0xff11213e, 0xff54647b, 0xff0064ff, 0xff399ae8,
      0xff263b59 },
    // 1 "Light gray"
    { 0xffcbd2da, 0xffd6dce3, 0xffe2e7ed, 0xfff1f4f8, 0xff94a2b3, 0xff11213e, 0xff54647b, 0xff0064ff, 0xff399ae8,
      0xff263b59 },
    // 2 "Dark gray"
    { 0xff25282d, 0xff2e3238, 0xff353a42, 0xff454b55, 0xff596371, 0xffe9eef8, 0xffaab5c6, 0xff1678ff, 0xff91bcff,
      0xffd5e2ff },
    // 3 "Graphite"
    { 0xff17191d, 0xff202329, 0xff292e36, 0xff373e49, 0xff4e5969, 0xffedf2fa, 0xffadb9cb, 0xff2582ff, 0xffa6caff,
      0xffdfebff },
} };

// Stops at x = 0, 0.25, 0.5, 0.75, 1 of maps 0..5; map 6 is a two-grey ramp.
constexpr std::array<std::array<std::uint32_t, 5>, 6> colourMapStops { {
    { { 0xff124eae, 0xff1972ed, 0xff3799ff, 0xff82c5ff, 0xffd6efff } },
    { { 0xff135888, 0xff197caa, 0xff25bcc7, 0xff90e5e5, 0xffddfcff } },
    { { 0xff973b41, 0xffc44d32, 0xffef873b, 0xffffbc64, 0xffffe8a8 } },
    { { 0xff146b54, 0xff198866, 0xff30c591, 0xff83e8b8, 0xffd4ffdf } },
    { { 0xff633e9b, 0xff8456c0, 0xffad77e8, 0xffd1a3f7, 0xfff0d6ff } },
    { { 0xff3870c9, 0xff37bac8, 0xff81ce83, 0xffe6c750, 0xffee7763 } },
} };

// Indexed like colourMapStops, with one extra name at the end for map 6, which has no row of
// stops.
constexpr std::array<const char*, 7> colourMapNames { "KORLUNE Blue", "Ice",      "Heat",      "Mint",
                                                      "Violet",       "Spectral", "Monochrome" };

// `highest` is the last valid index, not a count.
constexpr int clampIndex (int value, int highest) noexcept
{
    return value < 0 ? 0 : (value > highest ? highest : value);
}

// An index outside 0 to 3 gets the light gray row, the same one that index 1 reaches through the
// default case.
const ThemeColours& coloursOfTheme (int index) noexcept
{
    switch (index)
    {
        case 0:
            return themeTable[0];
        case 2:
            return themeTable[2];
        case 3:
            return themeTable[3];
        default:
            return themeTable[1];
    }
}
} // namespace

const char* colourMapName (int index) noexcept
{
    return colourMapNames[static_cast<std::size_t> (clampIndex (index, 6))];
}

// The image exists before the body runs, which setTheme needs in order to render into it. The
// software type keeps its pixels in ordinary memory.
Theme::Theme()
    : gradientImage (juce::Image::RGB, 320, 200, true, juce::SoftwareImageType())
{
    setTheme (1);
}

Theme::~Theme()
{
    gradientImage = {};
}

void Theme::setTheme (int index)
{
    // Kept so that setColourMap can apply the same theme again.
    themeIndex = index;

    const auto& c = coloursOfTheme (index);
    windowColour = juce::Colour (c.window);
    panelColour = juce::Colour (c.panel);
    raisedColour = juce::Colour (c.raised);
    highlightColour = juce::Colour (c.highlight);
    outlineColour = juce::Colour (c.outline);
    textColour = juce::Colour (c.text);
    dimTextColour = juce::Colour (c.dimText);
    accentColour = juce::Colour (c.accent);
    accentLightColour = juce::Colour (c.accentLight);
    strongTextColour = juce::Colour (c.strongText);

    // Map 0 keeps the theme's own accents. This must follow the table copy, which would otherwise
    // overwrite the sampled accents, and precede applyColourIds, which spreads them to the
    // widgets.
    if (colourMap != 0)
    {
        accentColour = colourMapColour (0.3f);
        accentLightColour = colourMapColour (0.78f);
    }

    applyColourIds();
    renderGradientImage();
}

void Theme::setColourMap (int map)
{
    // Clamped before the comparison, so an index too high counts as the last map and causes no
    // rebuild if that map is already set.
    map = clampIndex (map, numColourMaps - 1);

    if (map == colourMap)
        return;

    colourMap = map;
    // Reloading the whole theme also restores the table's accents when the map goes back to 0;
    // changing only the accents here would lose them.
    setTheme (themeIndex);
}

juce::Colour Theme::colourMapColour (float x) const noexcept
{
    // Written so that NaN lands on 0 too: a NaN segment index would read outside the table.
    x = x >= 0.0f ? (x > 1.0f ? 1.0f : x) : 0.0f;

    // The grey ramp moves away from the background: towards near-white on dark themes and towards
    // dark blue-grey on light ones. It returns early, so the darkening below does not apply.
    if (colourMap == 6)
    {
        const auto from = juce::Colour (isDark() ? 0xff767f8cu : 0xff8392a4u);
        const auto to = juce::Colour (isDark() ? 0xfff3f6fau : 0xff253d59u);
        return from.interpolatedWith (to, x);
    }

    const auto& stops = colourMapStops[static_cast<std::size_t> (clampIndex (colourMap, 5))];
    const auto t = 4.0f * x;
    // Five stops make four segments. For x = 0.3, t is 1.2, so the colour lies 20% of the way from
    // stop 1 to stop 2. For x = 1, t is 4 and jmin holds the segment at 3, which gives fraction 1
    // and so the last stop, without reading past the row.
    const auto segment = juce::jmin (static_cast<int> (t), 3);
    const auto colour = juce::Colour (stops[static_cast<std::size_t> (segment)])
                            .interpolatedWith (juce::Colour (stops[static_cast<std::size_t> (segment) + 1]),
                                               t - static_cast<float> (segment));
    // Light themes use a darker shade so that the pale upper stops still show against the
    // background.
    return isDark() ? colour : colour.darker (0.18f);
}

// Copies the theme's colours into the look-and-feel's colour table, where stock JUCE widgets and
// findColour look them up. Nothing here updates by itself, so it must run after each change of a
// colour member. A colour set directly on a component still takes precedence.
void Theme::applyColourIds()
{
    // Text on an accent fill takes this colour, so it stays readable whichever accent the colour
    // map supplies.
    const auto contrast = accentColour.contrasting (1.0f);

    setColour (juce::ResizableWindow::backgroundColourId, windowColour);
    setColour (juce::Label::textColourId, textColour);
    setColour (juce::Slider::textBoxTextColourId, textColour);
    setColour (juce::Slider::textBoxBackgroundColourId, raisedColour);
    setColour (juce::Slider::textBoxOutlineColourId, outlineColour.withAlpha (0.7f));
    setColour (juce::Slider::textBoxHighlightColourId, accentColour.withAlpha (0.25f));
    setColour (juce::Slider::thumbColourId, accentColour);
    setColour (juce::Slider::trackColourId, accentColour);
    setColour (juce::Slider::backgroundColourId, outlineColour);
    setColour (juce::TextButton::buttonColourId, raisedColour);
    setColour (juce::TextButton::buttonOnColourId, accentColour);
    setColour (juce::TextButton::textColourOffId, textColour);
    setColour (juce::TextButton::textColourOnId, contrast);
    setColour (juce::ToggleButton::textColourId, textColour);
    setColour (juce::ToggleButton::tickColourId, accentColour);
    setColour (juce::ComboBox::backgroundColourId, raisedColour);
    setColour (juce::ComboBox::outlineColourId, outlineColour);
    setColour (juce::ComboBox::textColourId, textColour);
    setColour (juce::PopupMenu::backgroundColourId, panelColour);
    setColour (juce::PopupMenu::textColourId, textColour);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, accentColour);
    setColour (juce::PopupMenu::highlightedTextColourId, contrast);
    setColour (juce::PopupMenu::headerTextColourId, dimTextColour);
    setColour (juce::TooltipWindow::backgroundColourId, highlightColour);
    setColour (juce::TooltipWindow::textColourId, textColour);
    setColour (juce::TooltipWindow::outlineColourId, outlineColour);
    setColour (juce::TextEditor::backgroundColourId, raisedColour);
    setColour (juce::TextEditor::textColourId, textColour);
    setColour (juce::TextEditor::highlightColourId, accentColour.withAlpha (0.25f));
    setColour (juce::AlertWindow::backgroundColourId, panelColour);
    setColour (juce::AlertWindow::textColourId, textColour);
    setColour (juce::AlertWindow::outlineColourId, outlineColour);
    setColour (juce::TextEditor::outlineColourId, outlineColour);
    setColour (juce::TextEditor::focusedOutlineColourId, accentColour);
}

void Theme::renderGradientImage()
{
    if (! gradientImage.isValid())
        return;

    juce::Graphics g (gradientImage);
    // The end point at y = 200 matches the image height set in the constructor; change both
    // together.
    g.setGradientFill (juce::ColourGradient (panelColour.brighter (0.025f), 0.0f, 0.0f, panelColour.darker (0.025f),
                                             0.0f, 200.0f, false));
    g.fillAll();
}

// JUCE looks up the component's parents for the nearest look-and-feel, so a child finds the Theme
// set on its window. If what it finds is not a Theme, the result is one shared default, built on
// first use; a change made through that reference shows in all components that fall back to it.
Theme& Theme::forComponent (const juce::Component& component)
{
    if (auto* theme = dynamic_cast<Theme*> (&component.getLookAndFeel()))
        return *theme;

    static Theme defaultTheme;
    return defaultTheme;
}

void Theme::paintPanelBackground (juce::Graphics& g, juce::Rectangle<float> bounds) const
{
    // The gradient is tied to the panel's own top and bottom, so a panel of any height shows the
    // full range.
    g.setGradientFill (juce::ColourGradient (panelColour.brighter (0.025f), bounds.getX(), bounds.getY(),
                                             panelColour.darker (0.025f), bounds.getX(), bounds.getBottom(), false));
    g.fillRoundedRectangle (bounds, 4.0f);

    g.setColour (outlineColour.withAlpha (0.34f));
    // Insetting by half a pixel keeps the thin outline inside the bounds. jmax stops a panel less
    // than 1 px wide or high from getting a negative size.
    g.drawRoundedRectangle ({ bounds.getX() + 0.5f, bounds.getY() + 0.5f, juce::jmax (0.0f, bounds.getWidth() - 1.0f),
                              juce::jmax (0.0f, bounds.getHeight() - 1.0f) },
                            4.0f, 0.75f);
}

juce::Font Theme::scaledFont (float size, bool bold) const
{
    // For example, size 12 at a uiScale of 1.5 gives a font of height 18.
    return makeFont (size * uiScale, bold ? juce::Font::bold : juce::Font::plain);
}

juce::Font Theme::getTextButtonFont (juce::TextButton&, int)
{
    return makeFont (12.0f * uiScale);
}

juce::Font Theme::getPopupMenuFont()
{
    return makeFont (12.4f * uiScale);
}

juce::Font Theme::getComboBoxFont (juce::ComboBox&)
{
    return makeFont (12.0f * uiScale);
}

juce::Font Theme::getLabelFont (juce::Label& label)
{
    // The label's own font, without uiScale: code that wants a scaled label has to set a scaled
    // font on it.
    return label.getFont();
}

namespace
{
// A tooltip's text as the framework lays it out (13 px bold, centred, lines balanced within
// 400 px), in the interface typeface.
juce::TextLayout layoutTooltip (const juce::String& text, juce::Colour colour)
{
    // Both getTooltipBounds and drawTooltip lay out through here, so the text wraps the same way
    // when measured and when drawn.
    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::centred);
    attributed.append (text, makeBoldFont (13.0f), colour);
    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (attributed, 400.0f);
    return layout;
}
} // namespace

juce::Rectangle<int> Theme::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                              juce::Rectangle<int> parentArea)
{
    // Only the size is used here, so the colour does not matter.
    const auto layout = layoutTooltip (tipText, juce::Colours::black);
    const auto w = static_cast<int> (layout.getWidth() + 14.0f);
    const auto h = static_cast<int> (layout.getHeight() + 6.0f);
    // The tip goes to the side of the mouse that has more room. In a parent from 0 to 1000 with w
    // = 100, a mouse at x = 800 puts it at 688, ending 12 px before the mouse; at x = 200 it
    // starts at 224. The vertical choice works alike, and the final step pulls the box inside the
    // parent.
    return juce::Rectangle<int> (screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24,
                                 screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6, w, h)
        .constrainedWithin (parentArea);
}

void Theme::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto bounds = juce::Rectangle<int> (width, height).toFloat();
    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRoundedRectangle (bounds, 5.0f);
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    // The half-pixel inset keeps the 1 px stroke within the tooltip, where its outer half would
    // otherwise be clipped.
    g.drawRoundedRectangle (bounds.reduced (0.5f), 5.0f, 1.0f);
    layoutTooltip (text, findColour (juce::TooltipWindow::textColourId)).draw (g, bounds);
}

void Theme::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The framework's own label drawing, with its text through the kit's text call.
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;

    // While the label is being edited, its text editor shows the text; drawing it here too would
    // put it on screen twice.
    if (! label.isBeingEdited())
    {
        const auto font = getLabelFont (label);
        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);

        const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
        // Allows as many whole lines as fit: a 40 px area with a 16 px font gives 2.5, cut to 2. A
        // label lower than one line still gets 1.
        korluneui::drawFittedText (
            g, label, label.getText(), textArea, label.getJustificationType(),
            juce::jmax (1, static_cast<int> (static_cast<float> (textArea.getHeight()) / font.getHeight())),
            label.getMinimumHorizontalScale());

        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    // Uses the outline colour set by the branch above, so that colour has to be the last one set.
    g.drawRect (label.getLocalBounds());
}

// Series 0 follows the live accent and so the colour map; the others are fixed per light or dark
// theme. Index 3 reads entry 2 of its table, a negative index gives the accent and one above 4
// gives the last entry.
juce::Colour Theme::seriesColour (int index) const noexcept
{
    static constexpr std::array<std::uint32_t, 4> dark { 0xff8499ff, 0xff2cbbef, 0xffe2e8f0, 0xff8fa5be };
    static constexpr std::array<std::uint32_t, 4> light { 0xff1536a6, 0xff008aa8, 0xff18202b, 0xff52687f };

    index = clampIndex (index, 4);

    if (index == 0)
        return accentColour;

    return juce::Colour ((isDark() ? dark : light)[static_cast<std::size_t> (index - 1)]);
}

// Reads no theme state. Entry 0 is the accent of the two light themes without a colour map, and
// entries 1 to 4 repeat the light table of seriesColour, so a change there belongs here too.
juce::Colour Theme::defaultSeriesColour (int index) noexcept
{
    static constexpr std::array<std::uint32_t, 5> colours { 0xff0064ff, 0xff1536a6, 0xff008aa8, 0xff18202b,
                                                            0xff52687f };
    return juce::Colour (colours[static_cast<std::size_t> (clampIndex (index, 4))]);
}

void Theme::strokeGlow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float amount)
{
    // withAlpha replaces the colour's own alpha, so `amount` alone sets the strength: 1 gives
    // 0.055, a faint 5 px band. The glow covers what is already there, so a crisp line belongs on
    // top, drawn afterwards.
    g.setColour (colour.withAlpha (amount * 0.055f));
    g.strokePath (path, juce::PathStrokeType (5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace korluneui
