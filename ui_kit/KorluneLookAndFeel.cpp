/*
 * Draws the plug-in's buttons over the Theme's own drawing: a button's name picks a hand-drawn
 * icon, its id can hand the text back to the Theme, and its height picks the small or large form.
 * The background and text passes both test the hover-only rule, so a button hidden by it shows
 * neither box nor icon. widthForWord measures with the same ButtonWord records that drawButtonText
 * paints from, so a layout that uses its result leaves room for the word.
 */
#include "ui_kit/KorluneLookAndFeel.h"

#include "ui_kit/ComponentNames.h"
#include "ui_kit/FontShim.h"
#include "ui_kit/TextDrawing.h"

#include <cmath>

namespace orvex
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
// The word a large colours or freeze button draws beside its icon, in bold of `fontHeight`, in a
// box from `left` that leaves `margins` of the button's width to the icon and the edges.
struct ButtonWord
{
    const char* text;
    float fontHeight, left, margins;

    // The width goes negative on a button narrower than `margins`; drawTextIfRoom rejects such a
    // box.
    juce::Rectangle<float> area (float width, float height) const { return { left, 0.0f, width - margins, height }; }
};

// `margins` includes `left`, so the space kept on the right is 33 - 29 = 4 px here and 40 - 31 = 9
// px for the freeze word.
constexpr ButtonWord colourWord { "COLORS", 13.0f, 29.0f, 33.0f };
constexpr ButtonWord freezeWord { "Freeze", 16.0f, 31.0f, 40.0f };

bool isHoverOnly (const juce::Component& c)
{
    // A component without the property yields an empty var, which converts to false, so ordinary
    // buttons are not affected.
    return static_cast<bool> (c.getProperties()[korluneui::properties::hoverOnly]);
}

bool mouseOverParent (const juce::Component& c)
{
    const auto* parent = c.getParentComponent();
    // Passing true counts the parent's children as well, so the button stays visible while the
    // mouse is on it or on a sibling.
    return parent != nullptr && parent->isMouseOver (true);
}

// Measures with the context's current font, so the caller must set the font before calling.
void drawTextIfRoom (juce::Graphics& g, const juce::Component& button, const juce::String& text,
                     juce::Rectangle<float> area)
{
    // A word that its box would cut is left out: the icon beside it stands alone.
    if (area.getWidth() > 0.0f && area.getHeight() > 0.0f
        && g.getCurrentFont().getStringWidthFloat (text) <= area.getWidth())
        korluneui::drawText (g, button, text, area, juce::Justification::centred);
}
} // namespace

void KorluneLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& colour,
                                               bool highlighted, bool down)
{
    if (isHoverOnly (button) && ! (highlighted || down || mouseOverParent (button)))
        return;

    const auto name = button.getName();

    // These two buttons are flat at rest: their icon is still drawn by drawButtonText, and the box
    // appears only on hover, press or toggle.
    if (! highlighted && ! down && ! button.getToggleState()
        && (name == korluneui::names::detach || name == korluneui::names::windowClose))
        return;

    Theme::drawButtonBackground (g, button, colour, highlighted, down);
}

void KorluneLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    if (isHoverOnly (button) && ! (button.isMouseButtonDown (false) || mouseOverParent (button)))
        return;

    const auto id = button.getComponentID();

    // Tested before the names, so a button with one of these ids never gets an icon. The Theme is
    // told neither highlighted nor down, so its text does not react to the mouse.
    if (id == korluneui::ids::themeSwitch || id == korluneui::ids::trialBuy)
    {
        Theme::drawButtonText (g, button, false, false);
        return;
    }

    const int width = button.getWidth();
    const int height = button.getHeight();
    const auto W = static_cast<float> (width);
    const auto H = static_cast<float> (height);
    const auto cx = W / 2.0f;
    const auto cy = H / 2.0f;
    const bool large = height >= largeButtonHeight;
    const float e = large ? 6.0f : 4.0f;
    const auto p = paletteFor (button);
    const bool on = button.getToggleState();
    const auto contrast = accentColour.contrasting (1.0f);

    // Disabled wins over toggled: a disabled button gets the dim colour even when it is on.
    const auto c = (button.isEnabled() && on) ? contrast : (! button.isEnabled() ? p.dimText : p.text);
    g.setColour (c);
    g.setFont (korluneui::makeBoldFont (large ? 16.0f : 11.0f));

    const auto name = button.getName();

    if (name == korluneui::names::colours)
    {
        // The three dots span 2 * 5.5 + 4.5 = 15.5 px. The large form runs from 10 to 25.5, which
        // ends before the word's box at 29; the small form is centred.
        const float x0 = large ? 10.0f : cx - 8.0f;
        for (int i = 0; i < 3; ++i)
        {
            // Samples the current colour map at 0.1, 0.5 and 0.9, so the icon previews the map in
            // use.
            g.setColour (colourMapColour (0.1f + 0.4f * static_cast<float> (i)));
            g.fillEllipse (x0 + 5.5f * static_cast<float> (i), cy - 2.5f, 4.5f, 5.0f);
        }

        if (large)
        {
            g.setColour (p.text);
            g.setFont (korluneui::makeBoldFont (colourWord.fontHeight));
            drawTextIfRoom (g, button, colourWord.text, colourWord.area (W, H));
        }
        return;
    }

    if (name == korluneui::names::windowClose)
    {
        g.drawLine (cx - e, cy - e, cx + e, cy + e, 1.1f);
        g.drawLine (cx + e, cy - e, cx - e, cy + e, 1.1f);
        return;
    }

    if (name == korluneui::names::detach)
    {
        g.setColour (on ? contrast : p.dimText);
        g.drawRect (juce::Rectangle<float> (cx - 6.0f, cy - 3.0f, 9.0f, 9.0f), 0.9f);
        // Painted back to front: this square covers a corner of the outlined one, the smaller fill
        // below leaves it a 1 px border, and the arrow goes on top.
        g.fillRect (juce::Rectangle<float> (cx, cy - 7.0f, 8.0f, 8.0f));
        g.setColour (on ? accentColour : p.raised);
        g.fillRect (juce::Rectangle<float> (cx + 1.0f, cy - 6.0f, 6.0f, 6.0f));
        g.setColour (on ? contrast : p.text);
        g.drawLine (cx - 1.0f, cy + 1.0f, cx + 6.0f, cy - 6.0f, 1.1f);
        g.drawLine (cx + 2.0f, cy - 6.0f, cx + 6.0f, cy - 6.0f, 1.1f);
        g.drawLine (cx + 6.0f, cy - 6.0f, cx + 6.0f, cy - 2.0f, 1.1f);
        return;
    }

    if (name == korluneui::names::previous || name == korluneui::names::next)
    {
        // The sign mirrors the chevron. For next at e = 6 the tip is at cx + 3 and the ends at cx
        // - 3; for previous these swap.
        const float gx = name == korluneui::names::next ? e : -e;
        juce::Path chevron;
        chevron.startNewSubPath (cx - gx / 2.0f, cy - e);
        chevron.lineTo (cx + gx / 2.0f, cy);
        chevron.lineTo (cx - gx / 2.0f, cy + e);
        g.strokePath (chevron, juce::PathStrokeType (1.2f));
        return;
    }

    if (name == korluneui::names::settings)
    {
        for (int i = 0; i < 8; ++i)
        {
            // Eight teeth, 45 degrees apart, start on the outer circle of radius e and reach 2 px
            // beyond it.
            const auto phi = static_cast<float> (i) * 2.0f * pi / 8.0f;
            g.drawLine (cx + std::cos (phi) * e, cy + std::sin (phi) * e, cx + std::cos (phi) * (e + 2.0f),
                        cy + std::sin (phi) * (e + 2.0f), 1.3f);
        }
        g.drawEllipse (cx - e, cy - e, 2.0f * e, 2.0f * e, 1.0f);
        g.drawEllipse (cx - 2.0f, cy - 2.0f, 4.0f, 4.0f, 1.0f);
        return;
    }

    if (name == korluneui::names::expand)
    {
        g.drawLine (cx - e, cy + e, cx + e, cy - e, 1.2f);
        g.drawLine (cx + e, cy - e, cx + e, cy - e + 5.0f, 1.2f);
        g.drawLine (cx + e, cy - e, cx + e - 5.0f, cy - e, 1.2f);
        return;
    }

    if (name == korluneui::names::freeze)
    {
        // Replaces the colour chosen above, so this icon is not dimmed when the button is
        // disabled.
        g.setColour (on ? contrast : p.text);
        const float gx = large ? 19.0f : cx;
        for (int i = 0; i < 3; ++i)
        {
            // Each line runs through the centre, so three of them at 0, 60 and 120 degrees give
            // the six arms of a snowflake.
            const auto phi = static_cast<float> (i) * pi / 3.0f;
            g.drawLine (gx - std::cos (phi) * e, cy - std::sin (phi) * e, gx + std::cos (phi) * e,
                        cy + std::sin (phi) * e, 1.1f);
        }

        if (large)
        {
            g.setFont (korluneui::makeBoldFont (freezeWord.fontHeight));
            drawTextIfRoom (g, button, freezeWord.text, freezeWord.area (W, H));
        }
        return;
    }

    // A discover button below the large height falls through to the plain centred text at the end.
    if (name == korluneui::names::discover && large)
    {
        // The box ends at W - 24 and the arrow starts at W - 22, so the two cannot touch; jmax
        // keeps the width from going negative on a narrow button.
        drawTextIfRoom (g, button, button.getButtonText(), { 8.0f, 0.0f, juce::jmax (W - 32.0f, 0.0f), H });
        const auto xh = W - 16.0f;
        g.drawLine (xh - 6.0f, cy, xh + 3.0f, cy, 1.2f);
        g.drawLine (xh, cy - 3.0f, xh + 3.0f, cy, 1.2f);
        g.drawLine (xh, cy + 3.0f, xh + 3.0f, cy, 1.2f);
        return;
    }

    korluneui::drawText (g, button, button.getButtonText(), button.getLocalBounds().toFloat(),
                         juce::Justification::centred);
}

// Inverts ButtonWord::area: the text width is rounded up before the margins are added. A colours
// word 50.3 px wide gives 33 + 51 = 84, and area() then returns 84 - 33 = 51, which passes the
// test in drawTextIfRoom.
int KorluneLookAndFeel::widthForWord (const juce::String& name)
{
    const auto widthFor = [] (const ButtonWord& word)
    {
        const auto text = korluneui::makeBoldFont (word.fontHeight).getStringWidthFloat (word.text);
        return static_cast<int> (word.margins + std::ceil (text));
    };

    if (name == korluneui::names::colours)
        return widthFor (colourWord);

    if (name == korluneui::names::freeze)
        return widthFor (freezeWord);

    return 0;
}

juce::Font KorluneLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    return korluneui::makeFont (box.getHeight() < 25 ? 11.0f : 16.0f);
}
} // namespace orvex
