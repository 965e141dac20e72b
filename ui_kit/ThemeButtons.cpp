// Members of korluneui::Theme (declared in Theme.h, the rest defined in Theme.cpp and
// ThemeMenus.cpp): the button, text-button and toggle-button drawing, chosen by component id, and
// the kit's badge and handle helpers.
#include "ui_kit/Theme.h"

#include "ui_kit/ComponentNames.h"
#include "ui_kit/FontShim.h"
#include "ui_kit/TextDrawing.h"

#include <cmath>

namespace korluneui
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// PathStrokeType built from a width alone uses mitered joints and butt ends, so chevron and arrow
// tips come out sharp and open ends stop exactly at their end points.
void strokeMitered (juce::Graphics& g, const juce::Path& path, float width)
{
    g.strokePath (path, juce::PathStrokeType (width));
}
} // namespace

// The framework calls this before drawButtonText, so whatever is filled here lies under the text
// or icon. The colour argument is ignored: the fill comes from the theme members, or from the
// button's own buttonOnColourId when the accent look applies. The steps run from back to front:
// gradient body, outline, then a thin light line along the top.
void Theme::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted,
                                  bool down)
{
    const auto id = button.getComponentID();

    // These two ids get no body. bandActive is painted whole as a switch in drawButtonText, and
    // analyzerOptions shows its text alone.
    if (id == korluneui::ids::analyzerOptions || id == korluneui::ids::bandActive)
        return;

    // trialBuy takes the accent look whatever its toggle state. Accent mode also wins over hover
    // in the fill and the outline below, so a button that is on keeps its look under the mouse.
    const bool accentMode = button.getToggleState() || id == korluneui::ids::trialBuy;
    const auto w = static_cast<float> (button.getWidth());
    const auto h = static_cast<float> (button.getHeight());
    // The half-pixel inset keeps the 0.9 outline inside the component: a 100 x 24 button gives
    // 0.5, 0.5, 99 x 23, and the stroke's outer edge lies at 0.05. The clamps stop a button less
    // than a pixel wide or high from giving a negative size.
    const juce::Rectangle<float> r (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f));
    const float a = button.isEnabled() ? 1.0f : 0.35f;

    // With false, the lookup tries the button and then its look-and-feel, and skips the parent
    // components.
    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId, false);
    auto base = accentMode ? onColour : (highlighted ? highlightColour : raisedColour);

    // Applied after the base is chosen, so normal, hovered and accent buttons all darken when
    // pressed.
    if (down)
        base = base.darker (0.08f);

    // Both end points share the same x, so the blend runs straight down, from slightly lighter to
    // slightly darker than the base.
    g.setGradientFill (juce::ColourGradient (base.brighter (0.025f).withMultipliedAlpha (a), r.getX(), r.getY(),
                                             base.darker (0.035f).withMultipliedAlpha (a), r.getX(), r.getBottom(),
                                             false));
    g.fillRoundedRectangle (r, 3.0f);

    const auto outline = accentMode ? onColour.darker (0.05f) : (highlighted ? accentColour : outlineColour);
    g.setColour (outline.withMultipliedAlpha (a));
    g.drawRoundedRectangle (r, 3.0f, 0.9f);

    g.setColour (accentMode ? juce::Colours::white.withAlpha (0.13f) : highlightColour.withAlpha (0.6f));
    // The ends are pulled in by 3, the corner radius, so the line does not run into the rounded
    // corners.
    g.drawLine (r.getX() + 3.0f, r.getY() + 1.0f, r.getRight() - 3.0f, r.getY() + 1.0f, 0.7f);
}

// Picks an icon or text by component id. Each special id draws everything it needs and returns,
// and what falls through is drawn as plain button text. The hover and pressed flags are unused
// because drawButtonBackground already shows those states.
void Theme::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto id = button.getComponentID();
    const auto s = uiScale;
    const auto w = static_cast<float> (button.getWidth());
    const auto h = static_cast<float> (button.getHeight());
    // The content area loses 4 pixels at the sides and 1 at top and bottom. A 60 x 22 button gives
    // 52 x 20 with cx = 30 and cy = 11, the button's own centre.
    const juce::Rectangle<float> area (4.0f, 1.0f, juce::jmax (w - 8.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f));
    const auto cx = 4.0f + area.getWidth() / 2.0f;
    const auto cy = 1.0f + area.getHeight() / 2.0f;

    if (id == korluneui::ids::closeBand)
    {
        g.setColour (textColour);
        g.drawLine (cx - 4.0f, cy - 4.0f, cx + 4.0f, cy + 4.0f, 1.3f);
        g.drawLine (cx - 4.0f, cy + 4.0f, cx + 4.0f, cy - 4.0f, 1.3f);
        return;
    }

    if (id == korluneui::ids::themeSwitch)
    {
        // A circle 15 pixels wide at any uiScale. In a 40-wide button the area is 32 wide, so the
        // circle runs from x = 12.5 to 27.5, around the centre at 20.
        const juce::Rectangle<float> c (4.0f + (area.getWidth() - 15.0f) / 2.0f,
                                        1.0f + (area.getHeight() - 15.0f) / 2.0f, 15.0f, 15.0f);
        g.setColour (textColour);
        g.drawEllipse (c, 1.3f);
        juce::Path half;
        // Angles run clockwise from twelve o'clock, so pi to 2 pi fills the left half. The final 0
        // asks for a full pie slice, not a ring segment.
        half.addPieSegment (c, pi, 2.0f * pi, 0.0f);
        g.fillPath (half);
        return;
    }

    if (id == korluneui::ids::bandActive)
    {
        const bool on = button.getToggleState();
        // A 30 x 16 track before scaling. Its corner radius of 8 is half the height, which makes
        // the ends round.
        const juce::Rectangle<float> t (4.0f + (area.getWidth() - 30.0f * s) / 2.0f,
                                        1.0f + (area.getHeight() - 16.0f * s) / 2.0f, 30.0f * s, 16.0f * s);
        g.setColour (on ? accentColour : outlineColour);
        g.fillRoundedRectangle (t, 8.0f * s);
        g.setColour (juce::Colours::white);
        // The 12-wide knob keeps a margin of 2 at either end: off it starts at 2, on it starts at
        // 16 and ends at 28 of 30.
        g.fillEllipse (t.getX() + (on ? 16.0f : 2.0f) * s, t.getY() + 2.0f * s, 12.0f * s, 12.0f * s);
        return;
    }

    if (id == korluneui::ids::presetPrev || id == korluneui::ids::presetNext)
    {
        // The sign of d turns the chevron. With 2 the tip lies to the right of both ends, with -2
        // to the left.
        const float d = id == korluneui::ids::presetPrev ? -2.0f : 2.0f;
        juce::Path chevron;
        chevron.startNewSubPath (cx - d * s, cy - 4.0f * s);
        chevron.lineTo (cx + d * s, cy);
        chevron.lineTo (cx - d * s, cy + 4.0f * s);
        g.setColour (textColour);
        strokeMitered (g, chevron, 1.5f * s);
        return;
    }

    // Three layers stacked around cy: the arrow above, a dividing line just over the middle, and
    // the word below. The arrow reaches 17 * s above the centre, so at scale 1 the button must be
    // at least 34 high to show all of it.
    if (id == korluneui::ids::clipExpand)
    {
        juce::Path arrow;
        arrow.startNewSubPath (cx - 4.0f * s, cy - 8.0f * s);
        arrow.lineTo (cx + 5.0f * s, cy - 17.0f * s);
        // A second sub-path draws the head through the shaft's tip, with one arm to the left and
        // one down.
        arrow.startNewSubPath (cx, cy - 17.0f * s);
        arrow.lineTo (cx + 5.0f * s, cy - 17.0f * s);
        arrow.lineTo (cx + 5.0f * s, cy - 12.0f * s);
        g.setColour (textColour);
        strokeMitered (g, arrow, 1.4f * s);

        g.setColour (outlineColour);
        g.drawHorizontalLine (static_cast<int> (cy - 2.0f * s), 6.0f, 4.0f + area.getWidth() - 2.0f);

        g.setFont (scaledFont (10.0f, false));
        g.setColour (textColour);
        // The text box runs from cy to the bottom of the area: in a 44-high button cy is 22 and
        // the box is 21 high. The clamp guards the height in very low buttons.
        korluneui::drawText (
            g, button, "Expand",
            juce::Rectangle<float> (4.0f, cy, area.getWidth(), juce::jmax (1.0f + area.getHeight() - cy, 0.0f)),
            juce::Justification::centred, true);
        return;
    }

    if (id == korluneui::ids::headerUndo || id == korluneui::ids::headerRedo || id == korluneui::ids::headerSettings)
    {
        // Set once for both the icon and the caption, so they fade together when the button is
        // disabled.
        g.setColour (textColour.withAlpha (button.isEnabled() ? 1.0f : 0.4f));
        // The icon is centred in a column 22 * s wide at the left of the area; the caption below
        // starts where that column ends.
        const auto ix = 4.0f + 11.0f * s;

        if (id == korluneui::ids::headerSettings)
        {
            juce::Path gear;
            for (int i = 0; i < 32; ++i)
            {
                const auto phi = static_cast<float> (i) * 2.0f * pi / 32.0f;
                // Of every four points, the last and the first of the next group lie on the outer
                // radius, so 32 points make eight teeth. Points 3 and 4 form one tooth, and points
                // 31 and 0 form the one that closeSubPath completes.
                const auto radius = (i % 4 == 0 || i % 4 == 3) ? 7.0f * s : 5.4f * s;
                const juce::Point<float> p (ix + std::sin (phi) * radius, cy + std::cos (phi) * radius);

                if (i == 0)
                    gear.startNewSubPath (p);
                else
                    gear.lineTo (p);
            }
            gear.closeSubPath();
            // Even-odd filling turns the circle added next into a hole: its inside is enclosed
            // twice, which counts as outside. With non-zero winding the hub could be filled in.
            gear.setUsingNonZeroWinding (false);
            gear.addEllipse (ix - 2.5f * s, cy - 2.5f * s, 5.0f * s, 5.0f * s);
            g.fillPath (gear);
        }
        else
        {
            const float b = id == korluneui::ids::headerUndo ? -1.0f : 1.0f;
            juce::Path arrow;
            arrow.startNewSubPath (ix - 4.0f * b * s, cy + 5.0f * s);
            arrow.cubicTo (ix + 7.0f * b * s, cy + 5.0f * s, ix + 7.0f * b * s, cy - 4.0f * s, ix - 5.0f * b * s,
                           cy - 4.0f * s);
            arrow.lineTo (ix - 2.0f * b * s, cy - 7.0f * s);
            arrow.startNewSubPath (ix - 5.0f * b * s, cy - 4.0f * s);
            arrow.lineTo (ix - 2.0f * b * s, cy - s);
            strokeMitered (g, arrow, 1.4f * s);
        }

        g.setFont (scaledFont (11.0f, false));
        korluneui::drawText (g, button, button.getButtonText(),
                             juce::Rectangle<float> (4.0f + 22.0f * s, 1.0f,
                                                     juce::jmax (area.getWidth() - 22.0f * s, 0.0f), area.getHeight()),
                             juce::Justification::centred, true);
        return;
    }

    g.setFont (id == korluneui::ids::analyzerOptions ? scaledFont (10.0f, false) : scaledFont (11.5f, true));

    juce::Colour colour;
    // A contrast amount of 1 gives black or white, depending on how bright the accent is.
    if (id == korluneui::ids::trialBuy)
        colour = accentColour.contrasting (1.0f);
    else
        colour = button.findColour (
            button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId, false);

    g.setColour (colour.withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.4f));
    korluneui::drawFittedText (g, button, button.getButtonText(), area.toNearestInt(), juce::Justification::centred, 1,
                               0.0f);
}

// Has two looks: trace and globalBypass are filled boxes with the caption inside, everything else
// is a sliding switch with the caption to its right. Hover shows in the filled boxes alone, and
// the pressed flag is unused.
void Theme::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool)
{
    const auto s = uiScale;
    const auto w = static_cast<float> (button.getWidth());
    const auto h = static_cast<float> (button.getHeight());
    const juce::Rectangle<float> r (2.0f, 2.0f, juce::jmax (w - 4.0f, 0.0f), juce::jmax (h - 4.0f, 0.0f));
    const float a = button.isEnabled() ? 1.0f : 0.35f;
    const bool on = button.getToggleState();
    const auto id = button.getComponentID();

    if (id == korluneui::ids::trace || id == korluneui::ids::globalBypass)
    {
        // The on state is tested before hover, so a button that is on stays in the accent colour
        // under the mouse.
        g.setColour ((on ? accentColour : (highlighted ? highlightColour : raisedColour)).withMultipliedAlpha (a));
        g.fillRoundedRectangle (r, 3.0f);
        g.setColour ((on ? accentColour : outlineColour).withMultipliedAlpha (a));
        g.drawRoundedRectangle (r, 3.0f, 0.8f);
        g.setColour ((on ? juce::Colours::white : textColour).withMultipliedAlpha (a));
        g.setFont (makeBoldFont (10.5f * s));
        korluneui::drawText (g, button, button.getButtonText(), r, juce::Justification::centred);
        return;
    }

    // The switch sits at the left edge, centred vertically. In a 30-high button at scale 1, r is
    // 26 high and the pill starts at 2 + 5.5 = 7.5.
    const juce::Rectangle<float> pill (r.getX(), r.getY() + (r.getHeight() - 15.0f * s) / 2.0f, 27.0f * s, 15.0f * s);
    g.setColour ((on ? accentColour : outlineColour).withMultipliedAlpha (a));
    g.fillRoundedRectangle (pill, 7.5f);
    g.setColour (juce::Colours::white.withMultipliedAlpha (a));
    // The 11-wide knob leaves 2 at both ends of the 27-wide pill: off it starts at 2, on it ends
    // at 14 + 11 = 25.
    g.fillEllipse (pill.getX() + (on ? 14.0f : 2.0f) * s, pill.getY() + 2.0f * s, 11.0f * s, 11.0f * s);

    // This variant is chosen by the caption, not the id, so renaming or translating the button
    // changes its font size and spacing.
    const bool clip = button.getButtonText() == "CLIP";
    g.setFont (makeBoldFont ((clip ? 18.0f : 10.5f) * s));
    // Measured from the same edge as the pill, so the gap after its 27 * s is 6 * s, or 13 * s for
    // the large caption.
    const auto left = r.getX() + (clip ? 40.0f : 33.0f) * s;
    g.setColour (textColour.withMultipliedAlpha (a));
    korluneui::drawText (g, button, button.getButtonText(),
                         juce::Rectangle<float> (left, r.getY(), juce::jmax (r.getRight() - left, 0.0f), r.getHeight()),
                         juce::Justification::centredLeft, true);
}

// Paints halo, disc, ring and number in that order. An unselected badge has a neutral disc with a
// coloured ring and number; a selected one is filled with the colour and slightly larger.
void Theme::drawNumberBadge (juce::Graphics& g, juce::Point<float> centre, juce::Colour colour, int number,
                             bool selected, bool hovered) const
{
    const auto s = uiScale;
    const auto rho = (selected ? 10.0f : 9.0f) * s;
    const auto d = 2.0f * rho;
    const auto t = centre - juce::Point<float> (rho, rho);

    if (selected || hovered)
    {
        g.setColour (colour.withAlpha (0.15f));
        // Three pixels beyond the disc on all sides: a selected badge at scale 1 is 20 wide and
        // its halo 26.
        const auto halo = juce::jmax (d + 6.0f, 0.0f);
        g.fillEllipse (t.x - 3.0f, t.y - 3.0f, halo, halo);
    }

    g.setColour (selected ? colour : highlightColour);
    g.fillEllipse (t.x, t.y, d, d);
    g.setColour (colour);
    g.drawEllipse (t.x, t.y, d, d, 1.4f);

    juce::Colour textCol = colour;
    // On the selected disc the number is white, except on dark themes with a bright disc, where
    // the dark window colour reads better.
    if (selected)
        textCol = (isDark() && colour.getPerceivedBrightness() > 0.52f) ? windowColour : juce::Colours::white;

    g.setColour (textCol);
    g.setFont (makeBoldFont (11.0f * s));
    // The text box is 2 pixels larger than the disc on all sides, which gives longer numbers room
    // and keeps the same centre.
    const auto side = juce::jmax (d + 4.0f, 0.0f);
    g.drawText (juce::String (number), juce::Rectangle<float> (t.x - 2.0f, t.y - 2.0f, side, side),
                juce::Justification::centred, true);
}

// Sized in fixed pixels around the centre. The body is filled first, so the curve or line beneath
// does not show through the two arrows; active changes just the strength of the outline and
// arrows.
void Theme::drawUpDownHandle (juce::Graphics& g, juce::Point<float> centre, juce::Colour colour, bool active) const
{
    const juce::Rectangle<float> body (centre.x - 5.0f, centre.y - 7.0f, 10.0f, 14.0f);
    g.setColour (raisedColour);
    g.fillRoundedRectangle (body, 2.0f);

    g.setColour (colour.withAlpha (active ? 1.0f : 0.65f));
    g.drawRoundedRectangle (body, 2.0f, 1.0f);
    // Two strokes meet 4 above the centre to point up, and the last two mirror them below. The
    // body reaches 7 from the centre, leaving 3 pixels beyond the tips.
    g.drawLine (centre.x - 2.0f, centre.y - 2.0f, centre.x, centre.y - 4.0f, 1.0f);
    g.drawLine (centre.x, centre.y - 4.0f, centre.x + 2.0f, centre.y - 2.0f, 1.0f);
    g.drawLine (centre.x - 2.0f, centre.y + 2.0f, centre.x, centre.y + 4.0f, 1.0f);
    g.drawLine (centre.x, centre.y + 4.0f, centre.x + 2.0f, centre.y + 2.0f, 1.0f);
}
} // namespace korluneui
