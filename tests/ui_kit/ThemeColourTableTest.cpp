// Every colour of the four themes and every framework colour id the Theme installs, as one table.
// The values are written out here by hand, independently of the Theme's own tables, so a wrong
// panel, outline or text colour, or an id fed from the wrong colour, fails by name.
#include "ui_kit/Theme.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

using korluneui::Theme;

namespace
{
// The ten theme colours, in member order.
enum Slot
{
    // Each value serves as an index into a row of themeColours, into slotNames and into the test's
    // members array. All of these must keep the same order, or a colour is compared with the wrong
    // column.
    window,
    panel,
    raised,
    highlight,
    outline,
    text,
    dimText,
    accent,
    accentLight,
    strongText,
    contrast // accent.contrasting (1.0): white or black
};

// Used only in failure messages, so a wrong order here would not fail the test but would name the
// wrong colour.
const char* const slotNames[] = { "window",  "panel",  "raised",      "highlight",  "outline", "text",
                                  "dimText", "accent", "accentLight", "strongText", "contrast" };

// Rows: White, Light gray, Dark gray, Graphite; the last column is the contrast colour of the accent.
constexpr std::array<std::array<std::uint32_t, 11>, 4> themeColours { {
    { 0xfff1f3f6, 0xfffafbfc, 0xfff4f6f9, 0xffffffff, 0xffadb9c9, 0xff11213e, 0xff54647b, 0xff0064ff, 0xff399ae8,
      0xff263b59, 0xffffffff },
    { 0xffcbd2da, 0xffd6dce3, 0xffe2e7ed, 0xfff1f4f8, 0xff94a2b3, 0xff11213e, 0xff54647b, 0xff0064ff, 0xff399ae8,
      0xff263b59, 0xffffffff },
    { 0xff25282d, 0xff2e3238, 0xff353a42, 0xff454b55, 0xff596371, 0xffe9eef8, 0xffaab5c6, 0xff1678ff, 0xff91bcff,
      0xffd5e2ff, 0xffffffff },
    { 0xff17191d, 0xff202329, 0xff292e36, 0xff373e49, 0xff4e5969, 0xffedf2fa, 0xffadb9cb, 0xff2582ff, 0xffa6caff,
      0xffdfebff, 0xff000000 },
} };

// Ties a framework colour id to the column its colour must come from. Because it holds a slot and
// not a fixed value, one row covers all four themes.
struct IdRow
{
    const char* name;
    // Written as a number, apart from the framework's named constant. `name` is only printed;
    // nothing checks that the two belong together.
    int id; // the framework's numeric colour id
    Slot slot;
    // Below 1 it replaces the opaque alpha of the table colour and leaves red, green and blue
    // alone.
    float alpha; // 1 keeps the colour as it is
};

const IdRow colourIds[] = {
    { "ResizableWindow::backgroundColourId", 0x1005700, window, 1.0f },
    { "Label::textColourId", 0x1000281, text, 1.0f },
    { "Slider::textBoxTextColourId", 0x1001400, text, 1.0f },
    { "Slider::textBoxBackgroundColourId", 0x1001500, raised, 1.0f },
    { "Slider::textBoxOutlineColourId", 0x1001700, outline, 0.7f },
    { "Slider::textBoxHighlightColourId", 0x1001600, accent, 0.25f },
    { "Slider::thumbColourId", 0x1001300, accent, 1.0f },
    { "Slider::trackColourId", 0x1001310, accent, 1.0f },
    { "Slider::backgroundColourId", 0x1001200, outline, 1.0f },
    { "TextButton::buttonColourId", 0x1000100, raised, 1.0f },
    { "TextButton::buttonOnColourId", 0x1000101, accent, 1.0f },
    { "TextButton::textColourOffId", 0x1000102, text, 1.0f },
    { "TextButton::textColourOnId", 0x1000103, contrast, 1.0f },
    { "ToggleButton::textColourId", 0x1006501, text, 1.0f },
    { "ToggleButton::tickColourId", 0x1006502, accent, 1.0f },
    { "ComboBox::backgroundColourId", 0x1000b00, raised, 1.0f },
    { "ComboBox::outlineColourId", 0x1000c00, outline, 1.0f },
    { "ComboBox::textColourId", 0x1000a00, text, 1.0f },
    { "PopupMenu::backgroundColourId", 0x1000700, panel, 1.0f },
    { "PopupMenu::textColourId", 0x1000600, text, 1.0f },
    { "PopupMenu::highlightedBackgroundColourId", 0x1000900, accent, 1.0f },
    { "PopupMenu::highlightedTextColourId", 0x1000800, contrast, 1.0f },
    { "PopupMenu::headerTextColourId", 0x1000601, dimText, 1.0f },
    { "TooltipWindow::backgroundColourId", 0x1001b00, highlight, 1.0f },
    { "TooltipWindow::textColourId", 0x1001c00, text, 1.0f },
    { "TooltipWindow::outlineColourId", 0x1001c10, outline, 1.0f },
    { "TextEditor::backgroundColourId", 0x1000200, raised, 1.0f },
    { "TextEditor::textColourId", 0x1000201, text, 1.0f },
    { "TextEditor::highlightColourId", 0x1000202, accent, 0.25f },
    { "AlertWindow::backgroundColourId", 0x1001800, panel, 1.0f },
    { "AlertWindow::textColourId", 0x1001810, text, 1.0f },
    { "AlertWindow::outlineColourId", 0x1001820, outline, 1.0f },
    { "TextEditor::outlineColourId", 0x1000205, outline, 1.0f },
    { "TextEditor::focusedOutlineColourId", 0x1000206, accent, 1.0f },
};

::testing::AssertionResult sameColour (juce::Colour actual, std::uint32_t expected)
{
    // Exact, alpha included: these colours are read back and never drawn, so there is no rounding
    // from blending that would need a tolerance.
    if (actual.getARGB() == expected)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "0x" << juce::String::toHexString (actual.getARGB()) << " instead of 0x"
                                         << juce::String::toHexString (expected);
}
} // namespace

TEST (ThemeColours, EveryThemeColourAndColourIdMatchesTheTable)
{
    // Adding or removing a row does not compile until this number is changed too.
    static_assert (std::size (colourIds) == 34);

    for (int index = 0; index < 4; ++index)
    {
        const auto& expected = themeColours[static_cast<std::size_t> (index)];
        // A new Theme for each round, so that no colour set for the previous theme can hide one
        // that this theme fails to set.
        Theme t;
        t.setTheme (index);

        // In Slot order, with the derived contrast colour last. Its result depends on the accent:
        // theme 2's 0xff1678ff is contrasted by white, theme 3's slightly lighter 0xff2582ff by
        // black.
        const juce::Colour members[] = { t.windowColour,
                                         t.panelColour,
                                         t.raisedColour,
                                         t.highlightColour,
                                         t.outlineColour,
                                         t.textColour,
                                         t.dimTextColour,
                                         t.accentColour,
                                         t.accentLightColour,
                                         t.strongTextColour,
                                         t.accentColour.contrasting (1.0f) };

        // EXPECT lets the loop go on after a mismatch, so one run names each wrong colour.
        for (int slot = 0; slot < 11; ++slot)
            EXPECT_TRUE (sameColour (members[slot], expected[static_cast<std::size_t> (slot)]))
                << "theme " << index << " " << slotNames[slot];

        for (const auto& row : colourIds)
        {
            // An id that was never set has no colour to compare, and JUCE's findColour asserts on
            // it. ASSERT_TRUE therefore ends the whole test at the first such id, which leaves the
            // later rows and themes unchecked.
            ASSERT_TRUE (t.isColourSpecified (row.id)) << row.name;
            const auto want = juce::Colour (expected[static_cast<std::size_t> (row.slot)]);
            // For TextEditor::highlightColourId in theme 0, the slot accent picks 0xff0064ff, and
            // alpha 0.25 turns it into the same blue at a quarter of full opacity. A row with
            // alpha 1 compares the table value unchanged.
            EXPECT_TRUE (
                sameColour (t.findColour (row.id), (row.alpha < 1.0f ? want.withAlpha (row.alpha) : want).getARGB()))
                << "theme " << index << " " << row.name << " (" << slotNames[row.slot] << ")";
        }
    }
}
