// orvex-gallery OUTDIR
//
// Draws every button style, icon, popup menu, combo box, slider, the panel background and the
// colour maps of the theme kit in all four themes into PNG files, without a display, so the look
// can be reviewed by eye: theme-N-NAME-SECTION.png for every theme and section,
// colour-maps.png with the strips of all themes side by side, and update-badge.png with the
// update badge's states on every theme, and the graph views' sheets. The committed references in tests/reference/gallery are
// these sheets; the test suite compares every sheet written here with its reference.
#include "tools/gallery/DetachedSheets.h"
#include "tools/gallery/EditorSheets.h"
#include "tools/gallery/GraphSheets.h"
#include "tools/gallery/SpectrumSheets.h"
#include "tools/gallery/TopBarSheets.h"
#include "ui_kit/FontShim.h"
#include "ui_kit/KorluneLookAndFeel.h"
#include "ui_kit/Theme.h"
#include "updates/Indicator.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <iostream>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// All layout below is in logical units; the images hold this many pixels per unit, so a sheet 1100
// units wide is 2200 pixels wide.
constexpr float pixelScale = 2.0f;
constexpr int sheetWidth = 1100;
const char* const themeNames[] = { "White", "Light gray", "Dark gray", "Graphite" };
// Indexed by theme number, in step with themeNames. These go into the file names, so changing one
// renames that theme's sheets.
const char* const themeSlugs[] = { "white", "light-gray", "dark-gray", "graphite" };

// What the section drawers share: both look-and-feels, the target and the running position y. A
// drawer paints at y and then moves it past what it drew, so the sections need no knowledge of
// each other's height, and the final y tells drawSection where to cut the image. It holds
// references, so the objects behind them have to outlive it.
struct Sheet
{
    korluneui::Theme& kit;
    orvex::KorluneLookAndFeel& plugin;
    juce::Graphics& g;
    int y = 12;

    // Moves y on by 34 in all and leaves it 3 units below the underline, where the section's
    // content starts.
    void heading (const juce::String& text)
    {
        y += 10;
        g.setColour (kit.textColour);
        g.setFont (korluneui::makeBoldFont (15.0f));
        g.drawText (text, 16, y, sheetWidth - 32, 20, juce::Justification::centredLeft);
        y += 24;
        g.setColour (kit.outlineColour.withAlpha (0.5f));
        g.drawHorizontalLine (y - 3, 16.0f, static_cast<float> (sheetWidth - 16));
    }

    // Leaves y alone: the caller makes room for the 14 units of text.
    void caption (int x, int top, int width, const juce::String& text)
    {
        g.setColour (kit.dimTextColour);
        g.setFont (korluneui::makeFont (10.0f));
        g.drawText (text, x, top, width, 14, juce::Justification::centred, true);
    }

    // Runs `draw` with the origin at (x, y) and the clip set to a w x h cell.
    void cell (int x, int top, int w, int h, const std::function<void()>& draw)
    {
        // Restores the origin and clip when the cell is done, so the next drawing is back in sheet
        // coordinates and nothing spills into neighbouring cells.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (x, top);
        g.reduceClipRegion (0, 0, w, h);
        draw();
    }
};

// The first two flags are passed to the drawing calls as they are; on and enabled are set on the
// component, where the look-and-feel reads them.
struct ButtonState
{
    const char* label;
    bool highlighted, down, on, enabled;
};

// The order sets the columns of the button tables, and the toggle table picks its states from here
// by index, so a new state belongs at the end.
const ButtonState buttonStates[] = {
    { "idle", false, false, false, true },      { "hovered", true, false, false, true },
    { "pressed", true, true, false, true },     { "on", false, false, true, true },
    { "disabled", false, false, false, false }, { "disabled on", false, false, true, false },
};

// One caption per button state across the top of a table, then the row below it.
void captionButtonStates (Sheet& s, int firstX, int width, int step)
{
    int x = firstX;

    for (const auto& st : buttonStates)
    {
        s.caption (x, s.y, width, st.label);
        x += step;
    }

    // Puts y at the first row, just under the 14 units of caption.
    s.y += 16;
}

// Paints one button by calling the look-and-feel directly instead of painting the component. That
// way the hovered and pressed looks can be asked for with plain flags, with no mouse involved. The
// button itself is a throwaway that carries what the drawing code may look up: name, id, text,
// size, toggle state and colours.
void drawTextButton (Sheet& s, juce::LookAndFeel& lf, int x, int top, int w, int h, const juce::String& name,
                     const juce::String& id, const juce::String& text, const ButtonState& state, bool hoverOnly = false)
{
    juce::TextButton button (text);
    button.setName (name);
    button.setComponentID (id);
    button.setLookAndFeel (&lf);
    button.setSize (w, h);
    button.setToggleState (state.on, juce::dontSendNotification);
    button.setEnabled (state.enabled);
    // Buttons that don't ask for it are left without the property altogether, as an ordinary
    // button would be.
    if (hoverOnly)
        button.getProperties().set ("hoverOnly", true);

    s.cell (x, top, w, h,
            [&]
            {
                // The background goes first, since the text is painted over it.
                lf.drawButtonBackground (s.g, button, button.findColour (juce::TextButton::buttonColourId),
                                         state.highlighted, state.down);
                lf.drawButtonText (s.g, button, state.highlighted, state.down);
            });
    button.setLookAndFeel (nullptr);
}

void drawKitButtons (Sheet& s)
{
    s.heading ("Theme buttons: text buttons and the kit's component ids");

    struct Style
    {
        const char* id;
        const char* text;
        int w, h;
    };
    // An empty id shows the plain style; the others show what the kit does for that component id.
    // The sizes differ because some styles hold only an icon and some a label.
    const Style styles[] = {
        { "", "Button", 96, 26 },
        { "trialBuy", "Try it", 96, 26 },
        { "themeSwitch", "", 40, 26 },
        { "analyzerOptions", "Options", 96, 26 },
        { "closeBand", "", 30, 26 },
        { "bandActive", "", 50, 26 },
        { "presetPrev", "", 30, 26 },
        { "presetNext", "", 30, 26 },
        { "headerUndo", "Undo", 90, 26 },
        { "headerRedo", "Redo", 90, 26 },
        { "headerSettings", "Settings", 110, 26 },
        { "clipExpand", "", 60, 44 },
    };

    const int rowHeight = 52;
    captionButtonStates (s, 130, 100, 140);

    for (const auto& style : styles)
    {
        // Moves the label up by half its height from the middle of the button: for a button 26
        // high it starts 6 units down.
        s.caption (16, s.y + style.h / 2 - 7, 110, *style.id == 0 ? "(no id)" : style.id);
        int x = 130;
        for (const auto& st : buttonStates)
        {
            // Centres the button in its 100-unit column: one 96 wide is moved in by 2, one 40 wide
            // by 30.
            drawTextButton (s, s.kit, x + (100 - style.w) / 2, s.y, style.w, style.h, {}, style.id, style.text, st);
            x += 140;
        }
        // Buttons 26 high get rows of 38; the one 44 high needs 54.
        s.y += juce::jmax (rowHeight - 14, style.h + 10);
    }

    s.heading ("Theme toggle buttons: pill switch and tile");
    struct Toggle
    {
        const char* id;
        const char* text;
    };
    const Toggle toggles[] = {
        { "", "Link channels" }, { "", "CLIP" }, { "trace", "TRACE" }, { "globalBypass", "BYPASS" }
    };
    // Leaves out index 2, the pressed state. Five columns of 165 starting at 130 end at 955,
    // inside the sheet.
    const ButtonState toggleStates[] = { buttonStates[0], buttonStates[1], buttonStates[3], buttonStates[4],
                                         buttonStates[5] };

    for (const auto& t : toggles)
    {
        s.caption (16, s.y + 6, 110, *t.id == 0 ? "(pill)" : t.id);
        int x = 130;
        for (const auto& st : toggleStates)
        {
            juce::ToggleButton toggle (t.text);
            toggle.setComponentID (t.id);
            toggle.setLookAndFeel (&s.kit);
            toggle.setSize (150, 28);
            toggle.setToggleState (st.on, juce::dontSendNotification);
            toggle.setEnabled (st.enabled);
            // Drawn through the look-and-feel for the same reason as the text buttons: the hover
            // flag is given, not taken from a mouse.
            s.cell (x, s.y, 150, 28, [&] { s.kit.drawToggleButton (s.g, toggle, st.highlighted, st.down); });
            toggle.setLookAndFeel (nullptr);
            s.caption (x, s.y + 28, 150, st.label);
            x += 165;
        }
        s.y += 50;
    }

    s.heading ("Kit helpers: number badges, up/down handles, series colours");
    int x = 40;
    // The last two arguments of drawNumberBadge, one pair per badge; the pair with both set is not
    // shown.
    const std::pair<bool, bool> badgeStates[] = { { false, false }, { false, true }, { true, false } };
    for (int i = 0; i < 3; ++i)
    {
        // The cell reaches 20 units to each side of x and the badge is drawn at its middle, so x
        // is the badge's centre here. For the colour swatches further down it is the left edge.
        s.cell (x - 20, s.y, 40, 40,
                [&]
                {
                    s.kit.drawNumberBadge (s.g, { 20.0f, 20.0f }, s.kit.seriesColour (i), i + 1, badgeStates[i].first,
                                           badgeStates[i].second);
                });
        x += 50;
    }
    for (bool active : { false, true })
    {
        s.cell (x - 20, s.y, 40, 40,
                [&] {
                    s.kit.drawUpDownHandle (s.g, { 20.0f, 20.0f }, s.kit.accentColour, active);
                });
        x += 40;
    }
    x += 30;
    for (int i = 0; i < 5; ++i)
    {
        s.g.setColour (s.kit.seriesColour (i));
        s.g.fillRoundedRectangle (static_cast<float> (x), static_cast<float> (s.y + 10), 30.0f, 20.0f, 3.0f);
        x += 38;
    }
    s.y += 50;
}

void drawPluginIcons (Sheet& s)
{
    s.heading ("Plug-in buttons: icons chosen by component name (20 px and 32 px high)");

    // Each icon is drawn twice per state, smallW wide at 20 high and largeW wide at 32 high, to
    // show how it scales.
    struct Icon
    {
        const char* name;
        const char* id;
        const char* text;
        int smallW, largeW;
        bool hoverOnly;
    };
    // The close and detach buttons appear both with and without hoverOnly, and the discover button
    // with and without an id, so the effect of each can be compared in neighbouring rows.
    const Icon icons[] = {
        { "colours", "", "", 40, 110, false },
        { "windowClose", "", "", 24, 32, false },
        { "windowClose", "", "", 24, 32, true },
        { "detach", "", "", 26, 32, false },
        { "detach", "", "", 26, 32, true },
        { "previous", "", "", 24, 32, false },
        { "next", "", "", 24, 32, false },
        { "settings", "", "", 24, 32, false },
        { "expand", "", "", 24, 32, false },
        { "freeze", "", "", 40, 100, false },
        { "discover", "", "Discover", 90, 130, false },
        { "discover", "trialBuy", "Discover", 90, 130, false },
        { "detachAll", "", "ALL", 40, 60, false },
        { "themeSwitch (id)", "themeSwitch", "", 32, 40, false },
    };

    // Six columns of 150 from 170 end at 1070, within the 1100 of the sheet.
    captionButtonStates (s, 170, 140, 150);

    for (const auto& icon : icons)
    {
        juce::String label (icon.name);
        // Gives labels such as "discover + trialBuy". The themeSwitch row is left out because its
        // label already says that it goes by id.
        if (*icon.id != 0 && label != "themeSwitch (id)")
            label << " + " << icon.id;
        if (icon.hoverOnly)
            label << " (hoverOnly)";
        s.caption (16, s.y + 14, 150, label);

        // Cuts "themeSwitch (id)" down to the component name "themeSwitch". The other names have
        // no space and come through whole.
        const auto name = juce::String (icon.name).upToFirstOccurrenceOf (" ", false, false);
        int x = 170;
        for (const auto& st : buttonStates)
        {
            drawTextButton (s, s.plugin, x + (140 - icon.smallW) / 2, s.y, icon.smallW, 20, name, icon.id, icon.text,
                            st, icon.hoverOnly);
            // The large button starts 4 units below the small one and ends at 56, which leaves 8
            // before the next row.
            drawTextButton (s, s.plugin, x + (140 - icon.largeW) / 2, s.y + 24, icon.largeW, 32, name, icon.id,
                            icon.text, st, icon.hoverOnly);
            x += 150;
        }
        s.y += 64;
    }
    s.caption (16, s.y, 600,
               "hoverOnly buttons show only while the mouse is over their parent; here the mouse is elsewhere.");
    s.y += 18;
}

void drawMenus (Sheet& s)
{
    s.heading ("Popup menu");

    // One menu entry with the flags the drawing functions take. For a header only the text counts;
    // for a separator the text is empty.
    struct Item
    {
        const char* text;
        const char* shortcut;
        bool separator, active, highlighted, ticked, submenu;
        bool header;
    };
    // Covers the flags singly and in the pairs that may clash, such as ticked with highlighted and
    // inactive with highlighted.
    const Item items[] = {
        { "Colour maps", "", false, true, false, false, false, true },
        { "Normal item", "", false, true, false, false, false, false },
        { "Ticked item", "", false, true, false, true, false, false },
        { "Highlighted item", "Ctrl+K", false, true, true, true, false, false },
        { "Submenu", "", false, true, false, false, true, false },
        { "", "", true, true, false, false, false, false },
        { "With shortcut", "Shift+F", false, true, false, false, false, false },
        { "Inactive item", "", false, false, false, false, false, false },
        { "Inactive, highlighted", "", false, false, true, true, false, false },
    };

    const int menuW = 260, itemH = 24;
    // 8 + 9 * 24 = 224. The separator counts as a full row here but takes 8 when drawn, so the
    // entries end a little above the bottom edge.
    const int menuH = 8 + itemH * static_cast<int> (std::size (items));
    const int left = 40;

    s.cell (left, s.y, menuW, menuH,
            [&]
            {
                s.kit.drawPopupMenuBackground (s.g, menuW, menuH);
                int top = 4;
                for (const auto& item : items)
                {
                    // One unit in from each side, so that a highlighted row does not cover the
                    // menu's border.
                    const juce::Rectangle<int> area (1, top, menuW - 2, item.separator ? 8 : itemH);
                    if (item.header)
                        s.kit.drawPopupMenuSectionHeader (s.g, area, item.text);
                    else
                        s.kit.drawPopupMenuItem (s.g, area, item.separator, item.active, item.highlighted, item.ticked,
                                                 item.submenu, item.text, item.shortcut, nullptr, nullptr);
                    // Has to be the same height as the area above, or the rows would overlap or
                    // drift apart.
                    top += item.separator ? 8 : itemH;
                }
            });

    // A second, narrow menu: items squeezed to their minimum.
    s.cell (left + menuW + 40, s.y, 120, 4 * itemH + 8,
            [&]
            {
                s.kit.drawPopupMenuBackground (s.g, 120, 4 * itemH + 8);
                // Ticked, highlighted, with a submenu arrow and a shortcut, all in 118 units, so
                // the parts have to compete for the width.
                s.kit.drawPopupMenuItem (s.g, { 1, 4, 118, itemH }, false, true, true, true, true,
                                         "A very long item text", "Ctrl+Alt+L", nullptr, nullptr);
                // The last argument overrides the text colour; the other items pass null and get
                // the theme's.
                s.kit.drawPopupMenuItem (s.g, { 1, 4 + itemH, 118, itemH }, false, true, false, false, false,
                                         "Custom colour", {}, nullptr, &s.kit.accentLightColour);
                // Far too narrow for its text: shows what the drawing does when hardly any width
                // is left.
                s.kit.drawPopupMenuItem (s.g, { 1, 4 + 2 * itemH, 10, itemH }, false, true, true, false, false,
                                         "Ten pixels", {}, nullptr, nullptr);
            });
    s.caption (left + menuW + 40, s.y + 4 * itemH + 10, 120, "narrow items");
    // Follows the first menu, which at 224 is the taller of the two; the narrow one with its
    // caption ends at 128.
    s.y += menuH + 16;
}

void drawComboBoxes (Sheet& s)
{
    s.heading ("Combo boxes (plug-in fonts: 11 below 25 px high, 16 from 25 px)");

    // kitFont selects the look-and-feel: set, the box is drawn by the kit's theme, otherwise by
    // the plug-in's, whose font depends on the box height.
    struct Box
    {
        const char* caption;
        const char* id;
        int w, h;
        bool enabled;
        bool kitFont;
    };
    // The 24 and 28 px boxes lie on either side of the height at which the plug-in's font changes.
    const Box boxes[] = {
        { "20 px", "", 130, 20, true, false },         { "24 px", "", 130, 24, true, false },
        { "28 px", "", 160, 28, true, false },         { "disabled", "", 130, 24, false, false },
        { "eqRange", "eqRange", 60, 24, true, false }, { "kit font (12)", "", 130, 24, true, true },
    };

    int x = 20;
    for (const auto& b : boxes)
    {
        juce::ComboBox box;
        box.setComponentID (b.id);
        // The cast to the base class gives both branches of the conditional one type.
        box.setLookAndFeel (b.kitFont ? static_cast<juce::LookAndFeel*> (&s.kit) : &s.plugin);
        box.addItem ("Spectrum", 1);
        box.addItem ("Stereo", 2);
        // Selected without a notification, as there is no listener to tell; it gives the box a
        // text to show.
        box.setSelectedId (1, juce::dontSendNotification);
        box.setEnabled (b.enabled);
        box.setSize (b.w, b.h);
        box.resized();
        // Painted as a whole component, because the text of a combo box is a child label that a
        // direct look-and-feel call would miss.
        s.cell (x, s.y, b.w, b.h, [&] { box.paintEntireComponent (s.g, false); });
        s.caption (x, s.y + b.h + 2, b.w, b.caption);
        box.setLookAndFeel (nullptr);
        x += b.w + 25;
    }
    // The tallest box with its caption takes 28 + 2 + 14 = 44, which leaves 8 spare.
    s.y += 52;
}

void drawSliders (Sheet& s)
{
    s.heading ("Sliders: linear and rotary");

    int x = 20;
    // Both ends, the middle, and a disabled slider in between.
    for (const auto& [proportion, enabled] :
         { std::pair { 0.0f, true }, std::pair { 0.5f, true }, std::pair { 1.0f, true }, std::pair { 0.6f, false } })
    {
        juce::Slider slider;
        slider.setEnabled (enabled);
        // The thumb's centre on a track 140 long that starts at 10: 0 gives 10, 0.5 gives 80 and 1
        // gives 150. The 10 units left at each side of the 160 cell keep the thumb from being cut
        // off at the ends.
        const auto position = 10.0f + proportion * 140.0f;
        s.cell (x, s.y, 160, 30,
                [&] {
                    s.kit.drawLinearSlider (s.g, 10, 0, 140, 30, position, 0.0f, 0.0f, juce::Slider::LinearHorizontal,
                                            slider);
                });
        s.caption (x, s.y + 30, 160, juce::String (proportion, 1) + (enabled ? "" : " disabled"));
        x += 175;
    }
    s.y += 50;

    x = 20;
    // JUCE measures rotary angles clockwise from the top, so the knob turns from -135 to +135
    // degrees and 0.5 points straight up.
    const float start = juce::MathConstants<float>::pi * -0.75f, end = juce::MathConstants<float>::pi * 0.75f;
    struct Knob
    {
        float proportion;
        bool enabled;
        int size;
        bool ownColour;
    };
    // Five knobs at the usual 64 px for the value, disabled and own-colour cases, then two smaller
    // ones, down to 8 px, where little room is left for detail.
    for (const auto& k :
         { Knob { 0.0f, true, 64, false }, Knob { 0.3f, true, 64, false }, Knob { 1.0f, true, 64, false },
           Knob { 0.6f, false, 64, false }, Knob { 0.7f, true, 64, true }, Knob { 0.5f, true, 32, false },
           Knob { 0.5f, true, 8, false } })
    {
        juce::Slider slider;
        slider.setEnabled (k.enabled);
        // Set on the slider itself, where it takes precedence over the look-and-feel's colour for
        // the same id.
        if (k.ownColour)
            slider.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xffe6a23c));
        s.cell (x, s.y, 72, 72,
                [&]
                {
                    // Centres the knob in its 72-unit cell: size 64 starts at 4, size 32 at 20 and
                    // size 8 at 32.
                    s.kit.drawRotarySlider (s.g, (72 - k.size) / 2, (72 - k.size) / 2, k.size, k.size, k.proportion,
                                            start, end, slider);
                });
        // The label names what departs from the usual knob, for example "0.5 8 px" or "0.6
        // disabled".
        juce::String text = juce::String (k.proportion, 1);
        if (! k.enabled)
            text << " disabled";
        if (k.ownColour)
            text << " own colour";
        if (k.size != 64)
            text << " " << k.size << " px";
        // Starts 10 to the left and is 20 wider than the cell, so the longer text stays centred
        // under the knob.
        s.caption (x - 10, s.y + 72, 92, text);
        x += 110;
    }
    s.y += 94;

    x = 20;
    for (int i = 0; i < 2; ++i)
    {
        // Unlike the sliders above, these are painted as whole components, since the text box is a
        // child.
        juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight);
        slider.setLookAndFeel (&s.kit);
        // The range comes before the value: setValue clamps to the current range, and a new
        // slider's range ends at 10.
        slider.setRange (0.0, 100.0, 0.1);
        slider.setValue (i == 0 ? 42.0 : 87.5, juce::dontSendNotification);
        slider.setSize (260, 26);
        s.cell (x, s.y, 260, 26, [&] { slider.paintEntireComponent (s.g, false); });
        slider.setLookAndFeel (nullptr);
        x += 290;
    }
    // After the loop x is 600, so the caption stands to the right of both sliders.
    s.caption (x, s.y + 6, 200, "slider with its text box");
    s.y += 40;
}

void drawPanelAndPalette (Sheet& s)
{
    s.heading ("Panel background and palette");

    // paletteFor finds the theme through a component, so this empty one lends it the plug-in's
    // look-and-feel and lets go again. The palette is kept as a value and is used for the rest of
    // the section.
    juce::Component component;
    component.setLookAndFeel (&s.plugin);
    const auto p = orvex::paletteFor (component);
    component.setLookAndFeel (nullptr);

    // An imitation of a graph panel, with title, grid, axis labels, curve and clip mark, so that
    // the palette's colours are seen together the way a panel combines them.
    s.cell (20, s.y, 420, 120,
            [&]
            {
                s.plugin.paintPanelBackground (s.g, { 0.0f, 0.0f, 420.0f, 120.0f });
                s.g.setColour (p.text);
                s.g.setFont (korluneui::makeBoldFont (12.0f));
                s.g.drawText ("Spectrum", 14, 3, 392, 23, juce::Justification::centredLeft, true);
                s.g.setColour (p.grid.withAlpha (0.5f));
                // Five lines, at 70, 140, 210, 280 and 350.
                for (int i = 1; i < 6; ++i)
                    s.g.drawVerticalLine (i * 70, 28.0f, 112.0f);
                s.g.setColour (p.dimText);
                s.g.setFont (korluneui::makeFont (10.0f));
                s.g.drawText ("100 Hz   1 kHz   10 kHz", 14, 95, 300, 16, juce::Justification::centredLeft, true);
                s.g.setColour (p.accent);
                juce::Path curve;
                for (int i = 0; i <= 40; ++i)
                {
                    // 41 points, 10 apart, from 10 to 410: a sine around y = 75 that starts at 25
                    // high and fades to about 30 % of that at the right end.
                    const auto px = 10.0f + static_cast<float> (i) * 10.0f;
                    const auto py = 75.0f
                        - 25.0f * std::sin (static_cast<float> (i) * 0.35f)
                            * std::exp (-static_cast<float> (i) * 0.03f);
                    // The first point has to open the sub-path; a lineTo on an empty path would
                    // draw a line from (0, 0).
                    if (i == 0)
                        curve.startNewSubPath (px, py);
                    else
                        curve.lineTo (px, py);
                }
                s.g.strokePath (curve, juce::PathStrokeType (1.5f));
                s.g.setColour (p.alert);
                s.g.drawText ("CLIP", 360, 3, 50, 23, juce::Justification::centredRight, true);
            });

    const std::pair<const char*, juce::Colour> swatches[] = {
        { "window", p.window },   { "panel", p.panel },         { "raised", p.raised }, { "panelShade", p.panelShade },
        { "outline", p.outline }, { "grid", p.grid },           { "text", p.text },     { "dimText", p.dimText },
        { "accent", p.accent },   { "highlight", p.highlight }, { "alert", p.alert },
    };
    int x = 460, top = s.y;
    for (const auto& [name, colour] : swatches)
    {
        s.g.setColour (colour);
        s.g.fillRect (x, top, 28, 18);
        s.g.setColour (p.outline);
        s.g.drawRect (x, top, 28, 18, 1);
        s.g.setColour (p.text);
        s.g.setFont (korluneui::makeFont (10.0f));
        // The colour is written as hex digits without its alpha.
        s.g.drawText (juce::String (name) + "  " + colour.toDisplayString (false), x + 34, top, 130, 18,
                      juce::Justification::centredLeft, true);
        top += 22;
        // The sixth swatch brings top to s.y + 132, past the limit, so a column holds six and the
        // eleven swatches fill two columns.
        if (top > s.y + 110)
        {
            top = s.y;
            x += 170;
        }
    }
    // Clears the taller of the two halves: the panel is 120 high, while a full swatch column ends
    // at 5 * 22 + 18 = 128.
    s.y += 150;
}

// Draws one strip per colour map with the map's name on the left and its two accents on the right.
// It takes plain positions instead of a Sheet, so both the per-theme section and the combined
// sheet can use it.
void drawColourMapStrips (juce::Graphics& g, const korluneui::Theme& theme, int left, int top, int width, int stripH)
{
    // A separate theme to switch maps on, so the caller's keeps its own map and accents. The
    // labels are drawn with the caller's text colour.
    korluneui::Theme t;
    t.setTheme (theme.themeIndex);

    for (int map = 0; map < korluneui::Theme::numColourMaps; ++map)
    {
        // Has to come before the strip and the accents are drawn, because both are read from t.
        t.setColourMap (map);
        const int y = top + map * (stripH + 6);
        g.setColour (theme.textColour);
        g.setFont (korluneui::makeFont (11.0f));
        g.drawText (korluneui::colourMapName (map), left, y, 100, stripH, juce::Justification::centredLeft, true);

        for (int x = 0; x < width; ++x)
        {
            // Divides by width - 1, so the first column shows the map at exactly 0 and the last at
            // exactly 1.
            g.setColour (t.colourMapColour (static_cast<float> (x) / static_cast<float> (width - 1)));
            g.fillRect (left + 104 + x, y, 1, stripH);
        }

        // The accents a colour map gives the theme.
        g.setColour (t.accentColour);
        // The first square stands 8 units after the strip, which begins at left + 104; the second
        // follows 4 units after the first.
        g.fillRect (left + 112 + width, y, stripH, stripH);
        g.setColour (t.accentLightColour);
        g.fillRect (left + 116 + width + stripH, y, stripH, stripH);
    }
}

void drawThemeColourMaps (Sheet& s)
{
    s.heading ("Colour maps (with the accent and light accent each gives the theme)");
    drawColourMapStrips (s.g, s.kit, 20, s.y, 640, 20);
    // Seven rows of 26, a strip of 20 with its gap of 6, plus 10 below: 192. The seven has to
    // cover Theme::numColourMaps, which sets how many strips are drawn.
    s.y += 7 * 26 + 10;
}

// A part of the gallery that gets its own image per theme: the slug ends the file name and draw
// fills the sheet.
struct Section
{
    const char* slug;
    void (*draw) (Sheet&);
};

// main draws every entry in every theme, so a new section needs no more than a drawer and a line
// here.
const Section sections[] = {
    { "buttons", drawKitButtons },          { "icons", drawPluginIcons }, { "menus", drawMenus },
    { "combo-boxes", drawComboBoxes },      { "sliders", drawSliders },   { "panel", drawPanelAndPalette },
    { "colour-maps", drawThemeColourMaps },
};

// One section of the gallery in one theme, on the theme's window colour.
juce::Image drawSection (int themeIndex, const Section& section)
{
    // Made anew for each image, so a section can't leave changed colours or maps behind for the
    // next. Both get the same theme, as a section may use either.
    korluneui::Theme kit;
    orvex::KorluneLookAndFeel plugin;
    kit.setTheme (themeIndex);
    plugin.setTheme (themeIndex);

    // Taller than a section is expected to need; what lies beyond it is not drawn, and what stays
    // empty is cut off at the end.
    const int logicalHeight = 1200;
    juce::Image image (juce::Image::RGB, static_cast<int> (sheetWidth * pixelScale),
                       static_cast<int> (logicalHeight * pixelScale), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    // From here on everything is drawn in logical units and lands at twice the size in pixels.
    g.addTransform (juce::AffineTransform::scale (pixelScale));
    g.fillAll (kit.windowColour);

    Sheet s { kit, plugin, g };
    g.setColour (kit.dimTextColour);
    g.setFont (korluneui::makeFont (11.0f));
    g.drawText (juce::String ("Theme ") + juce::String (themeIndex) + " \"" + themeNames[themeIndex]
                    + "\", colour map 0",
                16, s.y, sheetWidth - 32, 14, juce::Justification::centredLeft);
    s.y += 8;
    section.draw (s);
    s.y += 8;

    // Trim the unused bottom.
    const auto used = juce::jmin (logicalHeight, s.y);
    // The clip is in pixels, so a final y of 700 keeps 1400 rows; the limit above keeps it inside
    // the image. A clipped image still refers to the full one's pixels, and the copy lets that
    // large buffer go.
    return image.getClippedImage ({ 0, 0, image.getWidth(), static_cast<int> (static_cast<float> (used) * pixelScale) })
        .createCopy();
}

juce::Image drawColourMapSheet()
{
    // 40 for the title, seven strips of 26 and 10 below, 232 in all. As in drawThemeColourMaps,
    // the seven stands for the number of maps.
    const int columnW = 480, height = 40 + 7 * 26 + 10;
    juce::Image image (juce::Image::RGB, static_cast<int> (4 * columnW * pixelScale),
                       static_cast<int> (height * pixelScale), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (pixelScale));

    for (int themeIndex = 0; themeIndex < 4; ++themeIndex)
    {
        korluneui::Theme t;
        t.setTheme (themeIndex);
        const int left = themeIndex * columnW;
        g.setColour (t.windowColour);
        g.fillRect (left, 0, columnW, height);
        g.setColour (t.textColour);
        g.setFont (korluneui::makeBoldFont (14.0f));
        g.drawText (themeNames[themeIndex], left + 12, 8, columnW - 24, 22, juce::Justification::centredLeft);
        // Strips of 280 instead of 640, so that with name and accents they end at 448 of the
        // 480-unit column.
        drawColourMapStrips (g, t, left + 12, 40, 280, 20);
    }
    return image;
}

// The update badge in its four states on every theme: at its size on the window colour and on a
// panel like the top bar's, in bounds of several sizes (the drawing keeps its size), and enlarged.
juce::Image drawBadgeSheet()
{
    struct State
    {
        const char* label;
        bool highlighted, down;
    };
    // Pressed and hovered are independent here, so all four combinations appear, whereas the
    // pressed entry of buttonStates sets both flags.
    const State states[] = { { "idle", false, false },
                             { "hovered", true, false },
                             { "pressed", false, true },
                             { "hovered, pressed", true, true } };
    // The enlarged badge is 24 * 6 = 144 across; starting 100 down it ends at 244 and fits both
    // the 250 band and the 180 step.
    constexpr int cell = 24, zoom = 6, stateStep = 180, bandH = 250;
    const int sizesX = 30 + 4 * stateStep;
    const int width = sizesX + 120, height = 4 * bandH;

    juce::Image image (juce::Image::RGB, static_cast<int> (width * pixelScale), static_cast<int> (height * pixelScale),
                       true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (pixelScale));
    // One badge serves the whole sheet, so its bounds are set again before each drawing.
    korluneupdates::Indicator badge;

    const auto paintBadge = [&] (int x, int y, int size, const State& st)
    {
        // The origin and clip stand in for what a parent component would set up, so drawing
        // outside the bounds is cut off as it would be on screen.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (x, y);
        g.reduceClipRegion (0, 0, size, size);
        badge.setBounds (0, 0, size, size);
        badge.paintButton (g, st.highlighted, st.down);
    };

    for (int themeIndex = 0; themeIndex < 4; ++themeIndex)
    {
        korluneui::Theme t;
        t.setTheme (themeIndex);
        const int top = themeIndex * bandH;
        g.setColour (t.windowColour);
        g.fillRect (0, top, width, bandH);
        g.setColour (t.textColour);
        g.setFont (korluneui::makeBoldFont (14.0f));
        g.drawText (juce::String ("Theme ") + juce::String (themeIndex) + " \"" + themeNames[themeIndex] + "\"", 16,
                    top + 8, width - 32, 20, juce::Justification::centredLeft);

        for (int i = 0; i < 4; ++i)
        {
            const auto& st = states[i];
            const int x = 30 + i * stateStep;
            g.setColour (t.dimTextColour);
            g.setFont (korluneui::makeFont (10.0f));
            g.drawText (st.label, x, top + 80, stateStep - 20, 14, juce::Justification::centredLeft, true);

            // On the window colour, and on a panel like the top bar's.
            paintBadge (x, top + 44, cell, st);
            // 40 square, which leaves a border of 8 around the 24-unit badge drawn on it at x +
            // 48.
            t.paintPanelBackground (g, { static_cast<float> (x + 40), static_cast<float> (top + 36), 40.0f, 40.0f });
            paintBadge (x + 48, top + 44, cell, st);

            // Enlarged, with the bounds outlined.
            juce::Graphics::ScopedSaveState state (g);
            // The move comes before the scaling, so the position itself is not multiplied by 6.
            g.setOrigin (x, top + 100);
            g.addTransform (juce::AffineTransform::scale (static_cast<float> (zoom)));
            g.setColour (t.outlineColour.withAlpha (0.5f));
            // A sixth of a unit, which the scaling brings back to one.
            g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, cell, cell), 1.0f / zoom);
            badge.setBounds (0, 0, cell, cell);
            // Painted without paintBadge and so without its clip: anything drawn past the outline
            // stays visible.
            badge.paintButton (g, st.highlighted, st.down);
        }

        // Bounds of 16, 19 and 40 px, outlined, change only where the drawing sits.
        g.setColour (t.dimTextColour);
        g.setFont (korluneui::makeFont (10.0f));
        g.drawText ("16, 19, 40 px bounds", sizesX, top + 80, 110, 14, juce::Justification::centredLeft, true);
        int x = sizesX;
        for (int size : { 16, 19, 40 })
        {
            // Centres each size on top + 56, the middle line of the badges to the left: 16 starts
            // at top + 48 and 40 at top + 36.
            const int y = top + 56 - size / 2;
            g.setColour (t.outlineColour.withAlpha (0.5f));
            g.drawRect (x, y, size, size, 1);
            paintBadge (x, y, size, states[0]);
            x += size + 10;
        }
    }
    return image;
}

// Returns true only when the file was opened, encoded and flushed without an error. It touches
// nothing but its arguments and locals, so the workers can call it for different files at the same
// time.
bool writePng (const juce::Image& image, const juce::File& file)
{
    // A FileOutputStream on an existing file starts at its end, so without this the new image
    // would be appended to the old one.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    // The checks run left to right. The stream is buffered, so a write error may appear only at
    // the flush, which is why the status is read after it.
    return out.openedOk() && png.writeImageToStream (image, out) && (out.flush(), out.getStatus().wasOk());
}
} // namespace

// Exits with 2 for wrong usage, 1 when the directory or a file can't be written, and 0 when every
// sheet is on disk.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: orvex-gallery OUTDIR\n";
        return 2;
    }

    // Has to exist before the first component is made and stay until the last is gone, so it lives
    // to the end of main.
    juce::ScopedJuceInitialiser_GUI framework;
    const auto started = juce::Time::getMillisecondCounterHiRes();
    // A relative path is resolved against the current directory; an absolute one is taken as it
    // is.
    const auto outDir = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));

    // Also succeeds when the directory is already there, so a second run replaces the sheets in
    // place.
    if (! outDir.createDirectory().wasOk())
    {
        std::cerr << "orvex-gallery: cannot create " << outDir.getFullPathName() << "\n";
        return 1;
    }

    // Drawing stays on the message thread; the PNG encoding, which takes most of the time, runs
    // on a few workers.
    std::vector<std::pair<juce::Image, juce::File>> outputs;
    // Four themes by seven sections give 28 sheets, with names such as
    // theme-1-light-gray-buttons.png.
    for (int themeIndex = 0; themeIndex < 4; ++themeIndex)
        for (const auto& section : sections)
            outputs.emplace_back (drawSection (themeIndex, section),
                                  outDir.getChildFile ("theme-" + juce::String (themeIndex) + "-"
                                                       + themeSlugs[themeIndex] + "-" + section.slug + ".png"));
    outputs.emplace_back (drawColourMapSheet(), outDir.getChildFile ("colour-maps.png"));
    outputs.emplace_back (drawBadgeSheet(), outDir.getChildFile ("update-badge.png"));
    orvex::gallery::appendSpectrumSheets (outputs, outDir);
    for (auto& [name, sheet] : orvex::gallery::drawGraphSheets())
        outputs.emplace_back (sheet, outDir.getChildFile (name + ".png"));
    orvex::gallery::appendTopBarSheets (outputs, outDir);
    orvex::gallery::appendEditorSheets (outputs, outDir);
    orvex::gallery::appendDetachedSheets (outputs, outDir);

    // One char per file, not a vector<bool>: the workers write neighbouring entries at the same
    // time, which needs separate memory locations, and vector<bool> packs its entries into shared
    // words. 0 means not written.
    std::vector<char> ok (outputs.size(), 0);
    std::atomic<size_t> next { 0 };
    std::vector<std::thread> workers;
    // hardware_concurrency may return 0 when the number is unknown; the limit turns that into one
    // worker, and caps large machines at six.
    const auto numWorkers = juce::jlimit (1u, 6u, std::thread::hardware_concurrency());
    for (unsigned w = 0; w < numWorkers; ++w)
        workers.emplace_back (
            [&]
            {
                // The atomic counter hands each index to exactly one worker, and a worker stops at
                // the first index past the end. Large and small images spread themselves this way.
                // outputs must not change size while this runs.
                for (auto i = next++; i < outputs.size(); i = next++)
                    ok[i] = writePng (outputs[i].first, outputs[i].second) ? 1 : 0;
            });
    // The results may be read only after all the workers have finished; joining also makes their
    // writes visible here.
    for (auto& w : workers)
        w.join();

    int written = 0;
    for (size_t i = 0; i < outputs.size(); ++i)
    {
        // Every file has been tried by now, so a failure does not keep the others from being
        // written; the first one in list order is reported.
        if (ok[i] == 0)
        {
            std::cerr << "orvex-gallery: cannot write " << outputs[i].second.getFullPathName() << "\n";
            return 1;
        }
        ++written;
    }

    // The time covers drawing as well as encoding, as the clock was started before both.
    std::cout << "orvex-gallery: wrote " << written << " PNG files to " << outDir.getFullPathName() << " in "
              << juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - started) << " ms\n";
    return 0;
}
