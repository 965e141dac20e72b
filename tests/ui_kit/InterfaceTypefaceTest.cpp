#include "ui_kit/FontShim.h"
#include "ui_kit/KorluneLookAndFeel.h"
#include "ui_kit/Theme.h"

#include <gtest/gtest.h>

// Every font of the kit is the module's own DejaVu Sans, never a typeface of the machine.
TEST (InterfaceTypeface, EveryFontOfTheKitIsTheEmbeddedFace)
{
    const auto plain = korluneui::interfaceTypeface (false);
    const auto bold = korluneui::interfaceTypeface (true);
    ASSERT_NE (plain, nullptr);
    ASSERT_NE (bold, nullptr);
    // Linux names the faces by family and style, Windows by their full names ("DejaVu Sans Bold");
    // that the bold face draws bold is in the widths below.
    EXPECT_EQ (plain->getName(), "DejaVu Sans");
    EXPECT_TRUE (bold->getName().startsWith ("DejaVu Sans")) << bold->getName();
    EXPECT_NE (plain, bold);

    orvex::KorluneLookAndFeel theme;
    juce::TextButton button;
    juce::ComboBox box;
    box.setSize (100, 30);
    const auto facesOf = [] (const juce::Font& font) { return font.getTypefacePtr(); };
    EXPECT_EQ (facesOf (korluneui::makeFont (12.0f)), plain);
    EXPECT_EQ (facesOf (korluneui::makeBoldFont (23.0f)), bold);
    EXPECT_EQ (facesOf (korluneui::makeFont (12.0f).withHeight (40.0f)), plain);
    EXPECT_EQ (facesOf (theme.scaledFont (11.5f, true)), bold);
    EXPECT_EQ (facesOf (theme.getTextButtonFont (button, 30)), plain);
    EXPECT_EQ (facesOf (theme.getPopupMenuFont()), plain);
    EXPECT_EQ (facesOf (theme.getComboBoxFont (box)), plain);
    EXPECT_EQ (facesOf (theme.korluneui::Theme::getComboBoxFont (box)), plain);

    // A tooltip is laid out in the bold face at 13 px: its box is the text's width plus 14.
    const auto tip = theme.getTooltipBounds ("Collapse", {}, { 0, 0, 1000, 1000 });
    EXPECT_NEAR (tip.getWidth(), korluneui::makeBoldFont (13.0f).getStringWidthFloat ("Collapse") + 14.0f, 1.0f);
}

// The space the layouts give their texts is measured in this face, so it must be the same on every
// system the module runs on (this program runs on Linux and, under wine, on Windows).
TEST (InterfaceTypeface, TextTakesTheSameSpaceOnEverySystem)
{
    struct Case
    {
        const char* text;
        float height;
        bool bold;
        float width;
    };
    // Measured with DejaVu Sans 2.37; another typeface is off by a pixel or more ("+12" at 12 px is
    // 20.7 wide in the Windows default typeface).
    static constexpr Case cases[] = {
        { "+12", 12.0f, false, 21.755f },
        { "-72", 12.0f, false, 16.837f },
        { "20k", 12.0f, false, 19.087f },
        { "FROZEN", 12.0f, false, 42.493f },
        { "COLOURS", 12.0f, true, 55.027f },
        { "20000 Hz", 23.0f, true, 103.654f },
        { "\xe2\x80\x94 D#10", 23.0f, true, 87.089f },
    };

    for (const auto& c : cases)
    {
        const auto font = korluneui::makeFont (c.height, c.bold ? juce::Font::bold : juce::Font::plain);
        EXPECT_NEAR (font.getStringWidthFloat (juce::String::fromUTF8 (c.text)), c.width, 0.4f)
            << c.text << " at " << c.height << (c.bold ? " bold" : " plain");
    }
}
