/*
 * Checks the colours, fonts and panel painting that a Theme supplies, mostly by comparing exact
 * ARGB values. setTheme picks the palette and setColourMap the map; both decide the accents, so
 * the tests call them in either order and then read the results from the fields, from
 * colourMapColour and from the JUCE colour ids. Expected map colours are computed from a table of
 * stops kept here, apart from the code under test. The remaining tests cover how a component finds
 * its Theme, how uiScale affects fonts, and what a panel background paints.
 */
#include "tests/ui_kit/DrawingHelpers.h"
#include "ui_kit/FontShim.h"
#include "ui_kit/KorluneLookAndFeel.h"
#include "ui_kit/Theme.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

using korluneui::Theme;
using orvex::test::render;

namespace
{
// Five stops for each of maps 0 to 5, at positions 0, 0.25, 0.5, 0.75 and 1. Map 6 has no row
// because its two end colours depend on whether the theme is dark. The values are those for dark
// themes; light ones darken them.
constexpr std::array<std::array<std::uint32_t, 5>, 6> stops { {
    { { 0xff124eae, 0xff1972ed, 0xff3799ff, 0xff82c5ff, 0xffd6efff } },
    { { 0xff135888, 0xff197caa, 0xff25bcc7, 0xff90e5e5, 0xffddfcff } },
    { { 0xff973b41, 0xffc44d32, 0xffef873b, 0xffffbc64, 0xffffe8a8 } },
    { { 0xff146b54, 0xff198866, 0xff30c591, 0xff83e8b8, 0xffd4ffdf } },
    { { 0xff633e9b, 0xff8456c0, 0xffad77e8, 0xffd1a3f7, 0xfff0d6ff } },
    { { 0xff3870c9, 0xff37bac8, 0xff81ce83, 0xffe6c750, 0xffee7763 } },
} };

juce::uint32 argb (juce::Colour c)
{
    return c.getARGB();
}
} // namespace

TEST (Theme, StartsAsLightGrayWithTheBlueMap)
{
    Theme t;
    EXPECT_EQ (t.themeIndex, 1);
    EXPECT_EQ (t.colourMap, 0);
    EXPECT_EQ (t.uiScale, 1.0f);
    EXPECT_EQ (argb (t.windowColour), 0xffcbd2dau);
    EXPECT_EQ (argb (t.accentColour), 0xff0064ffu);
    // Read through findColour to show that the constructor already fills in the JUCE colour ids,
    // without a call to setTheme.
    EXPECT_EQ (argb (t.findColour (juce::ResizableWindow::backgroundColourId)), 0xffcbd2dau);
    EXPECT_EQ (argb (t.findColour (juce::PopupMenu::headerTextColourId)), 0xff54647bu);
}

TEST (Theme, ColourMapsHitTheirStopsAndClampOutsideZeroToOne)
{
    // One light theme and one dark one, since that difference decides whether the stops are
    // darkened.
    for (int theme : { 1, 2 })
    {
        for (int map = 0; map < 6; ++map)
        {
            Theme t;
            t.setTheme (theme);
            t.setColourMap (map);

            for (int i = 0; i < 5; ++i)
            {
                const auto stop = juce::Colour (stops[static_cast<std::size_t> (map)][static_cast<std::size_t> (i)]);
                const auto expected = theme == 2 ? stop : stop.darker (0.18f);
                // Exact equality is possible because multiples of 0.25 have no rounding error in a
                // float: each position falls right on a stop and nothing is interpolated.
                EXPECT_EQ (argb (t.colourMapColour (static_cast<float> (i) * 0.25f)), argb (expected))
                    << "theme " << theme << " map " << map << " stop " << i;
            }

            EXPECT_EQ (argb (t.colourMapColour (-1.0f)), argb (t.colourMapColour (0.0f)));
            EXPECT_EQ (argb (t.colourMapColour (2.0f)), argb (t.colourMapColour (1.0f)));
            // NaN must count as 0. It compares false with everything, so it can slip through an
            // ordinary range check, and converting it to an integer index is undefined.
            EXPECT_EQ (argb (t.colourMapColour (std::numeric_limits<float>::quiet_NaN())),
                       argb (t.colourMapColour (0.0f)));
            EXPECT_EQ (argb (t.colourMapColour (-std::numeric_limits<float>::infinity())),
                       argb (t.colourMapColour (0.0f)));
            EXPECT_EQ (argb (t.colourMapColour (std::numeric_limits<float>::infinity())),
                       argb (t.colourMapColour (1.0f)));
        }
    }

    // The light theme's darkening, worked out by hand.
    Theme light;
    // darker (0.18) divides each channel by 1.18 and drops the fraction. For the first stop,
    // 0x124eae: 18 becomes 15 (0f), 78 becomes 66 (42) and 174 becomes 147 (93).
    EXPECT_EQ (argb (light.colourMapColour (0.0f)), 0xff0f4293u);
    EXPECT_EQ (argb (light.colourMapColour (0.5f)), 0xff2e81d8u);
    EXPECT_EQ (argb (light.colourMapColour (1.0f)), 0xffb5cad8u);
}

// Map 6 runs from a mid grey to a pale one on dark themes, and from a mid grey to a dark blue-grey
// on light ones. Theme 7 is outside the table and behaves as light.
TEST (Theme, MonochromeFollowsTheKindOfThemeWithoutDarkening)
{
    struct Case
    {
        int theme;
        std::uint32_t low, high;
    };
    for (const auto& c : { Case { 3, 0xff767f8c, 0xfff3f6fa }, Case { 2, 0xff767f8c, 0xfff3f6fa },
                           Case { 0, 0xff8392a4, 0xff253d59 }, Case { 7, 0xff8392a4, 0xff253d59 } })
    {
        Theme t;
        t.setTheme (c.theme);
        t.setColourMap (6);
        // Positions beyond both ends must return the end colours unchanged, even on light themes,
        // where the other maps are darkened.
        EXPECT_EQ (argb (t.colourMapColour (-0.5f)), c.low) << c.theme;
        EXPECT_EQ (argb (t.colourMapColour (1.5f)), c.high) << c.theme;
        EXPECT_EQ (argb (t.colourMapColour (0.5f)),
                   argb (juce::Colour (c.low).interpolatedWith (juce::Colour (c.high), 0.5f)));
    }
}

TEST (Theme, IndicesOutsideTheTablesAreClamped)
{
    // An index outside 0 to 3 gets the palette of theme 1, not that of the nearest end, while
    // themeIndex keeps the number it was given. The 1 in the list is the reference case.
    for (int index : { 7, -1, 4, 1 })
    {
        Theme t;
        t.setTheme (index);
        EXPECT_EQ (t.themeIndex, index);
        EXPECT_FALSE (t.isDark());
        EXPECT_EQ (argb (t.windowColour), 0xffcbd2dau);
        EXPECT_EQ (argb (t.textColour), 0xff11213eu);
    }

    const std::array<std::uint32_t, 4> windows { 0xfff1f3f6, 0xffcbd2da, 0xff25282d, 0xff17191d };
    for (int index = 0; index < 4; ++index)
    {
        Theme t;
        t.setTheme (index);
        EXPECT_EQ (argb (t.windowColour), windows[static_cast<std::size_t> (index)]);
        EXPECT_EQ (t.isDark(), index >= 2);
    }

    Theme t;
    t.setColourMap (9);
    // Unlike themeIndex, colourMap stores the limited value: 9 becomes 6 and -3 becomes 0.
    // colourMapName limits its argument in the same way.
    EXPECT_EQ (t.colourMap, 6);
    t.setColourMap (-3);
    EXPECT_EQ (t.colourMap, 0);

    EXPECT_STREQ (korluneui::colourMapName (-5), "KORLUNE Blue");
    EXPECT_STREQ (korluneui::colourMapName (3), "Mint");
    EXPECT_STREQ (korluneui::colourMapName (12), "Monochrome");
}

TEST (Theme, AccentsFollowTheColourMapInEitherCallOrder)
{
    Theme themeFirst, mapFirst;
    themeFirst.setTheme (2);
    themeFirst.setColourMap (2);
    mapFirst.setColourMap (2);
    mapFirst.setTheme (2);

    // Recomputes a map colour independently. At 0.3, t is 1.2, so stops 1 and 2 are mixed by 0.2;
    // at 0.78, t is 3.12, so stops 3 and 4 are mixed by 0.12. x must stay below 1, because the
    // upper stop would otherwise be index 5.
    const auto mapAt = [] (std::size_t map, float x)
    {
        const auto t = 4.0f * x;
        const auto s = static_cast<int> (t);
        return juce::Colour (stops[map][static_cast<std::size_t> (s)])
            .interpolatedWith (juce::Colour (stops[map][static_cast<std::size_t> (s) + 1]), t - static_cast<float> (s));
    };
    // "Heat" at 0.3 and 0.78 on a dark theme: no darkening.
    const auto heat = [&] (float x) { return mapAt (2, x); };

    for (auto* t : { &themeFirst, &mapFirst })
    {
        EXPECT_EQ (argb (t->accentColour), argb (heat (0.3f)));
        EXPECT_EQ (argb (t->accentLightColour), argb (heat (0.78f)));
        // The colour ids must be refreshed together with the fields, or standard JUCE widgets
        // would keep the previous accent.
        EXPECT_EQ (argb (t->findColour (juce::Slider::thumbColourId)), argb (heat (0.3f)));
        EXPECT_EQ (argb (t->findColour (juce::PopupMenu::highlightedBackgroundColourId)), argb (heat (0.3f)));
    }

    // Moving from a dark to a light theme darkens the accents taken from the map.
    Theme light;
    light.setTheme (2);
    light.setColourMap (3);
    light.setTheme (0);
    EXPECT_EQ (argb (light.accentColour), argb (mapAt (3, 0.3f).darker (0.18f)));
    EXPECT_EQ (argb (light.accentLightColour), argb (mapAt (3, 0.78f).darker (0.18f)));

    // Back to map 0: the theme's own accents return.
    themeFirst.setColourMap (0);
    // Map 0 is special: the accents come from the theme's palette and not from positions 0.3 and
    // 0.78 of the map.
    EXPECT_EQ (argb (themeFirst.accentColour), 0xff1678ffu);
    EXPECT_EQ (argb (themeFirst.accentLightColour), 0xff91bcffu);
}

TEST (Theme, ContrastColourIsBlackOnlyOnGraphite)
{
    const std::array<juce::Colour, 4> expected { juce::Colours::white, juce::Colours::white, juce::Colours::white,
                                                 juce::Colours::black };
    for (int index = 0; index < 4; ++index)
    {
        Theme t;
        t.setTheme (index);
        EXPECT_EQ (argb (t.findColour (juce::TextButton::textColourOnId)),
                   argb (expected[static_cast<std::size_t> (index)]))
            << index;
        EXPECT_EQ (argb (t.findColour (juce::PopupMenu::highlightedTextColourId)),
                   argb (expected[static_cast<std::size_t> (index)]));
    }
}

TEST (Theme, ForComponentFallsBackToOneDefaultTheme)
{
    juce::Component plain, child;
    // The child has no look-and-feel of its own, so every lookup through it has to climb to the
    // parent.
    plain.addChildComponent (child);

    auto& first = Theme::forComponent (plain);
    EXPECT_EQ (&first, &Theme::forComponent (child));
    EXPECT_EQ (first.themeIndex, 1);
    EXPECT_EQ (first.colourMap, 0);

    // A look-and-feel that is not a Theme counts as none, and the shared default is returned
    // again.
    juce::LookAndFeel_V4 v4;
    plain.setLookAndFeel (&v4);
    EXPECT_EQ (&Theme::forComponent (child), &first);

    orvex::KorluneLookAndFeel laf;
    plain.setLookAndFeel (&laf);
    EXPECT_EQ (&Theme::forComponent (child), static_cast<Theme*> (&laf));
    // laf is declared after plain and so is destroyed first. Detaching it here keeps plain from
    // still using it at that point.
    plain.setLookAndFeel (nullptr);
}

TEST (Theme, FontsScaleWithUiScale)
{
    Theme t;
    juce::TextButton button;
    EXPECT_FLOAT_EQ (t.getTextButtonFont (button, 40).getHeight(), 12.0f);
    EXPECT_FLOAT_EQ (t.getPopupMenuFont().getHeight(), 12.4f);

    t.uiScale = 2.0f;
    EXPECT_FLOAT_EQ (t.getTextButtonFont (button, 40).getHeight(), 24.0f);
    EXPECT_FLOAT_EQ (t.scaledFont (11.5f, true).getHeight(), 23.0f);
    EXPECT_TRUE (t.scaledFont (11.5f, true).isBold());

    juce::Label label;
    label.setFont (korluneui::makeFont (17.0f));
    // A label keeps the height of its own font, 17, even though uiScale is still 2. Scaling it
    // here would enlarge a font that the label's owner has already chosen.
    EXPECT_FLOAT_EQ (t.getLabelFont (label).getHeight(), 17.0f);
}

TEST (Theme, PanelBackgroundIsAVerticalGradientAndEmptyBoundsDrawNothing)
{
    Theme t;
    t.setTheme (2);

    EXPECT_TRUE (orvex::test::isTransparent (render (20, 20,
                                                     [&] (juce::Graphics& g)
                                                     {
                                                         // Covers both a default rectangle and one with a
                                                         // position but no size, since emptiness must be
                                                         // judged by size and not by the origin.
                                                         t.paintPanelBackground (g, {});
                                                         t.paintPanelBackground (g, { 10.0f, 10.0f, 0.0f, 0.0f });
                                                     })));

    const auto image = render (100, 100,
                               [&] (juce::Graphics& g) {
                                   t.paintPanelBackground (g, { 0.0f, 0.0f, 100.0f, 100.0f });
                               });
    // Rows 3 and 96 are close to the edges but inside them, so the samples show the gradient and
    // not the outline. The panel colour itself is expected halfway down.
    const auto top = image.getPixelAt (50, 3), middle = image.getPixelAt (50, 50), bottom = image.getPixelAt (50, 96);
    EXPECT_TRUE (orvex::test::near (middle, t.panelColour, 3));
    EXPECT_GT (top.getBrightness(), middle.getBrightness());
    EXPECT_LT (bottom.getBrightness(), middle.getBrightness());
    // Rounded corners leave the corner pixel uncovered.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
}
