// Members of korluneui::Theme (declared in Theme.h, the rest defined in Theme.cpp and
// ThemeButtons.cpp): the popup-menu, combo-box and slider drawing.
#include "ui_kit/Theme.h"

#include "ui_kit/ComponentNames.h"
#include "ui_kit/FontShim.h"
#include "ui_kit/TextDrawing.h"

#include <cmath>

namespace korluneui
{
// The fill covers the whole window, so the border has to come second.
void Theme::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (panelColour);
    g.setColour (outlineColour);
    g.drawRect (0, 0, width, height, 1);
}

// Lays a row out as margin, icon column, text, shortcut, submenu arrow, margin. The arrow and then
// the shortcut are cut from the right end of textW, and the text gets what remains. With w = 200,
// textW starts at 167, the arrow leaves 157 and a shortcut takes 78, leaving 79 for the text.
void Theme::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                               bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                               const juce::String& shortcutKeyText, const juce::Drawable* icon,
                               const juce::Colour* textColourToUse)
{
    const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    if (isSeparator)
    {
        g.setColour (outlineColour.withAlpha (0.5f));
        g.drawHorizontalLine (y + h / 2, static_cast<float> (x + 8), static_cast<float> (x + w - 8));
        return;
    }

    // Seven pixels at each side and one at top and bottom, clamped so that a tiny row gives empty
    // boxes, not negative ones.
    const int innerW = juce::jmax (w - 14, 0);
    const int innerH = juce::jmax (h - 2, 0);

    juce::Colour content;
    // A disabled row is not highlighted under the mouse. On the accent bar white replaces even a
    // colour supplied by the caller, to stay readable.
    if (isHighlighted && isActive)
    {
        g.setColour (accentColour);
        g.fillRect (area);
        content = juce::Colours::white;
    }
    else
    {
        content = textColourToUse != nullptr ? *textColourToUse : textColour;
    }
    content = content.withMultipliedAlpha (isActive ? 1.0f : 0.45f);

    const auto font = getPopupMenuFont();
    g.setFont (font);
    g.setColour (content);

    // The column is reserved even without an icon or tick, so the texts of all rows line up. It
    // shrinks in a very narrow row: w = 24 leaves 10 for the column and nothing for the text.
    const int iconW = juce::jmin (innerW, 19);

    // An icon takes the tick's place: a ticked row that has an icon shows the icon alone.
    if (icon != nullptr)
    {
        icon->drawWithin (g, juce::Rectangle<int> (x + 7, y + 1, iconW, innerH).toFloat(),
                          juce::RectanglePlacement::centred, isActive ? 1.0f : 0.4f);
    }
    else if (isTicked)
    {
        // The integer division is deliberate. With h = 22, innerH is 20 and the row is y + 11.
        const int centreRow = y + 1 + innerH / 2; // a whole pixel row
        const auto cy = static_cast<float> (centreRow);
        const auto fx = static_cast<float> (x);
        juce::Path tick;
        tick.startNewSubPath (fx + 9.0f, cy);
        tick.lineTo (fx + 13.0f, cy + 4.0f);
        tick.lineTo (fx + 20.0f, cy - 4.0f);
        g.setColour (content);
        g.strokePath (tick, juce::PathStrokeType (1.4f));
    }

    g.setColour (content);
    const int textX = x + 7 + iconW;
    int textW = innerW - iconW;

    if (hasSubMenu)
    {
        const int arrowW = juce::jmin (textW, 10);
        textW -= arrowW;
        // After the subtraction textX + textW is the left edge of the part just cut off. The
        // shortcut below uses the same step, so the order of the two blocks decides which lies
        // further right.
        g.drawText (">", juce::Rectangle<int> (textX + textW, y + 1, arrowW, innerH), juce::Justification::centred,
                    true);
    }

    if (shortcutKeyText.isNotEmpty())
    {
        g.setFont (makeFont (10.0f * uiScale));
        // At most half of the remaining width and never more than 85, so a long shortcut cannot
        // crowd out the item text.
        const int sw = juce::jmin (textW / 2, 85);
        textW -= sw;
        g.drawText (shortcutKeyText, juce::Rectangle<int> (textX + textW, y + 1, sw, innerH),
                    juce::Justification::centredRight, true);
        // Puts the menu font back for the item text, which is drawn last.
        g.setFont (font);
    }

    // One line only. A scale of 0 selects the framework's default limit for squeezing text
    // horizontally; it does not mean unlimited squeezing.
    g.drawFittedText (text, juce::Rectangle<int> (textX, y + 1, textW, innerH), juce::Justification::centredLeft, 1,
                      0.0f);
}

// The base class places the label first. The eqRange box then hides it, because drawComboBox
// paints a fixed caption where the label would show. The component id must be set before the box
// is laid out, since it is read here.
void Theme::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    LookAndFeel_V4::positionComboBoxText (box, label);

    if (box.getComponentID() == korluneui::ids::eqRange)
        label.setVisible (false);
}

// The arrow-button rectangle and pressed flag are ignored: the whole box is one surface and the
// arrow is placed from the right edge.
void Theme::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const auto fw = static_cast<float> (width);
    const auto fh = static_cast<float> (height);
    const juce::Rectangle<float> r (0.5f, 0.5f, fw - 1.0f, fh - 1.0f);

    // This box shows the same two letters whatever item is selected, and returns before the focus
    // outline and arrow are drawn.
    if (box.getComponentID() == korluneui::ids::eqRange)
    {
        g.setColour (accentColour);
        g.fillRoundedRectangle (r, 3.0f);
        g.setColour (juce::Colours::white);
        g.setFont (makeBoldFont (12.0f * uiScale));
        korluneui::drawText (g, box, "EQ", r, juce::Justification::centred);
        return;
    }

    g.setGradientFill (juce::ColourGradient (highlightColour, 0.5f, 0.5f, raisedColour, 0.5f, fh - 0.5f, false));
    g.fillRoundedRectangle (r, 3.0f);

    // With true, focus in a child counts too, such as the text label while it is being edited.
    g.setColour (box.hasKeyboardFocus (true) ? accentColour : outlineColour);
    g.drawRoundedRectangle (r, 3.0f, 0.9f);

    // The arrow's centre lies 12 * uiScale from the right edge: in a 120-wide box at scale 1 it
    // spans 105 to 111.
    const auto ax = fw - 12.0f * uiScale;
    const auto cy = fh / 2.0f;
    juce::Path arrow;
    arrow.startNewSubPath (ax - 3.0f, cy - 2.0f);
    arrow.lineTo (ax, cy + 1.0f);
    arrow.lineTo (ax + 3.0f, cy - 2.0f);
    g.setColour (textColour.withAlpha (box.isEnabled() ? 1.0f : 0.4f));
    g.strokePath (arrow, juce::PathStrokeType (1.1f));
}

// Adjusts the framework's own label and hands it back to the slider, which owns it. The font size
// uses uiScale as it is at creation, so a later change of scale does not alter this font by
// itself.
juce::Label* Theme::createSliderTextBox (juce::Slider& slider)
{
    auto* label = LookAndFeel_V4::createSliderTextBox (slider);
    label->setFont (makeFont (11.0f * uiScale));
    label->setJustificationType (juce::Justification::centred);
    // A scale of 1 rules out squeezing the digits to fit.
    label->setMinimumHorizontalScale (1.0f);
    label->setBorderSize (juce::BorderSize<int> (0, 2, 0, 2));
    return label;
}

// Paints from back to front: shadow, body, inner rim, full track ring, value arc, pointer. Angles
// are in radians, clockwise from twelve o'clock, and all radii derive from the smaller side, so
// the knob stays round in an oblong area.
void Theme::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float proportion,
                              float startAngle, float endAngle, juce::Slider& slider)
{
    const auto s = uiScale;
    const auto wInner = static_cast<float> (juce::jmax (width - 4, 0));
    const auto hInner = static_cast<float> (juce::jmax (height - 4, 0));
    const auto cx = static_cast<float> (x) + 2.0f + wInner / 2.0f;
    const auto cy = static_cast<float> (y) + 2.0f + hInner / 2.0f;
    // The extra pixel leaves room for the ring's stroke, which straddles this radius. A 60 x 60
    // area at scale 1 gives outer = 27 and body = 25. The lower limit of 2 keeps a radius when the
    // area is tiny.
    const auto outer = juce::jmax (juce::jmin (wInner, hInner) / 2.0f - 1.0f, 2.0f);
    const auto body = outer - 2.0f * s;
    const bool dark = isDark();
    const float a = slider.isEnabled() ? 1.0f : 0.35f;
    // Linear between the end angles: from 1.2 pi to 2.8 pi, a proportion of 0.5 gives 2 pi,
    // straight up.
    const auto theta = startAngle + proportion * (endAngle - startAngle);

    g.setColour (juce::Colours::black.withAlpha ((dark ? 0.3f : 0.17f) * a));
    g.fillEllipse (cx - outer + s, cy - outer + 2.0f * s, 2.0f * outer, 2.0f * outer);

    const auto one = juce::Colour (dark ? 0xff84909fu : 0xfffafcfeu).withAlpha (a);
    const auto two = juce::Colour (dark ? 0xff414a56u : 0xffb4bfc9u).withAlpha (a);
    // The lighter colour sits at the upper left and the darker at the lower right, matching the
    // shadow's offset to the lower right.
    g.setGradientFill (
        juce::ColourGradient (one, cx - 0.55f * body, cy - body, two, cx + 0.7f * body, cy + body, false));
    g.fillEllipse (cx - body, cy - body, 2.0f * body, 2.0f * body);

    g.setColour (juce::Colours::white.withAlpha ((dark ? 0.15f : 0.55f) * a));
    g.drawEllipse (cx - body + s, cy - body + s, 2.0f * (body - s), 2.0f * (body - s), 0.7f * s);

    g.setColour (dimTextColour.withAlpha (0.85f * a));
    g.drawEllipse (cx - outer, cy - outer, 2.0f * outer, 2.0f * outer, 3.0f * s);

    juce::Path arc;
    arc.addCentredArc (cx, cy, outer, outer, 0.0f, startAngle, theta, true);
    // A fill colour set on this slider itself wins; otherwise accentColour is read at paint time,
    // so the arc follows theme and colour-map changes.
    const auto arcColour = slider.isColourSpecified (juce::Slider::rotarySliderFillColourId)
        ? slider.findColour (juce::Slider::rotarySliderFillColourId, false)
        : accentColour;
    g.setColour (arcColour.withAlpha (a));
    // Slightly wider than the 3 * s track, so the arc covers it fully.
    g.strokePath (arc, juce::PathStrokeType (3.3f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    g.setColour (textColour.withAlpha (a));
    // Sine for x and minus cosine for y match angles counted clockwise from the top: theta = pi /
    // 2 points right. With outer = 27 the pointer runs from 13.5 to about 21.3, inside the body.
    g.drawLine (cx + 0.5f * outer * std::sin (theta), cy - 0.5f * outer * std::cos (theta),
                cx + 0.79f * outer * std::sin (theta), cy - 0.79f * outer * std::cos (theta), 2.0f * s);
}

// Draws one horizontal track at mid-height whatever the style, and ignores the minimum and maximum
// positions. The position is an x coordinate in pixels, not a proportion.
void Theme::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float position, float, float,
                              juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto s = uiScale;
    const auto fx = static_cast<float> (x);
    const auto fw = static_cast<float> (width);
    const auto cy = static_cast<float> (y) + static_cast<float> (height) / 2.0f;

    g.setColour (outlineColour.withAlpha (0.65f));
    g.fillRoundedRectangle (fx, cy - 2.0f * s, fw, 4.0f * s, 2.0f);

    if (position > fx)
    {
        // Keeps the filled part within the track: with fx = 10 and fw = 100, a position of 130 is
        // cut to 110 and fills all 100 pixels.
        const auto p = juce::jlimit (fx, fx + fw, position);
        g.setColour (accentColour.withAlpha (slider.isEnabled() ? 1.0f : 0.3f));
        g.fillRoundedRectangle (fx, cy - 2.0f * s, juce::jmax (p - fx, 0.0f), 4.0f * s, 2.0f);
    }

    g.setColour (highlightColour);
    g.fillEllipse (position - 6.0f * s, cy - 6.0f * s, 12.0f * s, 12.0f * s);
    g.setColour (outlineColour);
    g.drawEllipse (position - 6.0f * s, cy - 6.0f * s, 12.0f * s, 12.0f * s, 0.9f);
}
} // namespace korluneui
