// Pixel checks of the Theme's button, menu, combo-box and slider drawing.
#include "tests/ui_kit/DrawingHelpers.h"
#include "ui_kit/Theme.h"

#include <gtest/gtest.h>

using korluneui::Theme;
using orvex::test::isTransparent;
using orvex::test::mostOpaquePixel;
using orvex::test::near;
using orvex::test::nearRgb;
using orvex::test::render;

namespace
{
// Ties a button's look-and-feel to its own lifetime. The component keeps just a weak link to the
// theme, and JUCE asserts in debug builds when a LookAndFeel dies while components still use it.
// Declare the Theme before this helper, so that the destructor can detach the button first.
struct ThemedButton
{
    // The tests call the draw methods directly with a bare Graphics, so the button needs a size
    // and a look-and-feel but no window or parent.
    explicit ThemedButton (Theme& t, int w = 60, int h = 24)
    {
        button.setLookAndFeel (&t);
        button.setSize (w, h);
    }
    ~ThemedButton() { button.setLookAndFeel (nullptr); }

    juce::TextButton button;
};

juce::uint8 alphaOf (float a)
{
    return static_cast<juce::uint8> (juce::roundToInt (a * 255.0f));
}
} // namespace

// Each row is drawn on a fresh button under each of the four themes. Hover and press go in as
// arguments rather than as mouse state, whereas toggle, enablement and id are read from the button
// itself.
TEST (ThemeButtons, BackgroundBodyFollowsStateAndId)
{
    struct Case
    {
        const char* what;
        bool on, enabled, highlighted, down;
        const char* id;
        // Index into the bodies array built in the loop below. The row can't hold the colour
        // itself, because that depends on the theme being tested.
        int bodyKind;
        float alpha;
    };
    // bodyKind: 0 raised, 1 highlight, 2 accent, 3 highlight darkened by the press
    const Case cases[] = {
        { "idle", false, true, false, false, "", 0, 1.0f },
        { "hovered", false, true, true, false, "", 1, 1.0f },
        { "toggled on", true, true, false, false, "", 2, 1.0f },
        { "on but disabled", true, false, false, false, "", 2, 0.35f },
        { "trialBuy when off", false, true, false, false, "trialBuy", 2, 1.0f },
        { "pressed, hovered", false, true, true, true, "", 3, 1.0f },
    };

    for (int theme = 0; theme < 4; ++theme)
    {
        Theme t;
        t.setTheme (theme);

        for (const auto& c : cases)
        {
            ThemedButton b (t);
            b.button.setToggleState (c.on, juce::dontSendNotification);
            b.button.setEnabled (c.enabled);
            b.button.setComponentID (c.id);

            // Red is passed as the button colour although no expected body is red, so a background
            // that used this argument would fail in every row.
            const auto image =
                render (60, 24,
                        [&] (juce::Graphics& g)
                        { t.drawButtonBackground (g, b.button, juce::Colours::red, c.highlighted, c.down); });

            // The order must match the bodyKind numbers. It is built after setTheme, since that
            // call replaces the colours.
            const juce::Colour bodies[] = { t.raisedColour, t.highlightColour, t.accentColour,
                                            t.highlightColour.darker (0.08f) };
            // The body runs from base.brighter (0.025) at the top to base.darker (0.035) at the bottom.
            const auto centre = image.getPixelAt (30, 12);
            // Row 12 of 24 is sampled, clear of the border. The translucent row gets a tolerance
            // of 5 instead of 2 because pixels are stored premultiplied in 8 bits: at alpha 89 one
            // stored step is worth about 255 / 89, or nearly 3, once the colour is divided back
            // out.
            EXPECT_TRUE (
                nearRgb (centre, orvex::test::buttonBodyAt (bodies[c.bodyKind], 12, 24), c.alpha < 1.0f ? 5 : 2))
                << c.what << " on theme " << theme;
            // The colour check above leaves opacity out, so alpha is compared on its own: 255 for
            // opaque rows and 89 for the disabled one, give or take 2.
            EXPECT_NEAR (centre.getAlpha(), alphaOf (c.alpha), 2) << c.what;
        }
    }
}

// Toggled on, highlighted and pressed are all set at once, the combination most likely to leave
// ink. An empty image therefore means that the id decides before any state is looked at.
TEST (ThemeButtons, IdsWithoutBackgroundDrawNothing)
{
    Theme t;
    for (const char* id : { "analyzerOptions", "bandActive" })
    {
        ThemedButton b (t);
        b.button.setComponentID (id);
        b.button.setToggleState (true, juce::dontSendNotification);
        EXPECT_TRUE (isTransparent (
            render (60, 24, [&] (juce::Graphics& g) { t.drawButtonBackground (g, b.button, {}, true, true); })))
            << id;
    }
}

// Text has no pixel at a known place, so the test looks for the most opaque pixel and takes it as
// the ink colour. The antialiased edges of a glyph have lower alpha and lose that search.
TEST (ThemeButtons, TextColourFollowsToggleStateAndTrialBuy)
{
    for (int theme = 0; theme < 4; ++theme)
    {
        Theme t;
        t.setTheme (theme);
        // With an amount of 1.0 contrasting() goes all the way to black or white, whichever stands
        // out from the accent. It is worked out again for each theme because the accent differs.
        const auto contrast = t.accentColour.contrasting (1.0f);

        struct Case
        {
            const char* id;
            bool on, enabled;
            juce::Colour colour;
            // Opacity of a fully covered glyph pixel: 1.0 gives 255, and 0.4 for the disabled row
            // gives 102.
            float maxAlpha;
        };
        // A trialBuy button takes the contrast colour while off, matching the accent body it gets
        // in the background test. Plain text colour there would sit on an accent fill.
        const Case cases[] = {
            { "", false, true, t.textColour, 1.0f },
            { "", true, true, contrast, 1.0f },
            { "", true, false, contrast, 0.4f },
            { "trialBuy", false, true, contrast, 1.0f },
        };

        for (const auto& c : cases)
        {
            ThemedButton b (t, 80, 24);
            b.button.setButtonText ("MENU");
            b.button.setComponentID (c.id);
            b.button.setToggleState (c.on, juce::dontSendNotification);
            b.button.setEnabled (c.enabled);

            const auto image =
                render (80, 24, [&] (juce::Graphics& g) { t.drawButtonText (g, b.button, false, false); });
            // The whole image can be searched because drawButtonText is called without
            // drawButtonBackground, so the text is the only thing on it.
            const auto ink = mostOpaquePixel (image, image.getBounds());
            EXPECT_TRUE (nearRgb (ink, c.colour, 4)) << "theme " << theme << " id '" << c.id << "'";
            EXPECT_NEAR (ink.getAlpha(), alphaOf (c.maxAlpha), 3);
        }
    }
}

// Two special cases of drawButtonText: an id that draws a symbol in place of text, and a button
// too narrow for text.
TEST (ThemeButtons, ThemeSwitchFillsTheLeftHalfAndNarrowButtonsDrawNoText)
{
    Theme t;
    ThemedButton b (t, 40, 24);
    b.button.setComponentID ("themeSwitch");
    const auto image = render (40, 24, [&] (juce::Graphics& g) { t.drawButtonText (g, b.button, false, false); });
    // The button is 40 wide, so its centre is at x = 20. The samples at 16 and 23 lie on either
    // side of it in the middle row: the left one is filled and the right one is empty.
    EXPECT_TRUE (near (image.getPixelAt (16, 12), t.textColour));
    EXPECT_EQ (image.getPixelAt (23, 12).getAlpha(), 0);

    // Six pixels leave no usable room for a label. The text is set on purpose, so that the empty
    // result comes from the width and not from an empty string.
    ThemedButton narrow (t, 6, 24);
    narrow.button.setButtonText ("MENU");
    EXPECT_TRUE (
        isTransparent (render (6, 24, [&] (juce::Graphics& g) { t.drawButtonText (g, narrow.button, false, false); })));
}

// One button is drawn twice in each toggle state, first without an id as a pill and then with the
// id "trace" as a tile. The id alone switches the shape, since size, text and state stay the same.
TEST (ThemeButtons, ToggleButtonsDrawPillOrTile)
{
    Theme t;
    t.setTheme (3);

    for (bool on : { false, true })
    {
        juce::ToggleButton pill ("Link");
        pill.setLookAndFeel (&t);
        pill.setSize (120, 24);
        pill.setToggleState (on, juce::dontSendNotification);

        const auto image = render (120, 24, [&] (juce::Graphics& g) { t.drawToggleButton (g, pill, false, false); });
        // The knob sits at the right end of the pill when on, at the left end when off.
        EXPECT_TRUE (near (image.getPixelAt (on ? 21 : 9, 11), juce::Colours::white)) << on;
        // The opposite end from the knob shows the track: accent when on, outline colour when off.
        // Together with the knob check this catches a knob that moves the wrong way.
        EXPECT_TRUE (near (image.getPixelAt (on ? 9 : 21, 11), on ? t.accentColour : t.outlineColour)) << on;

        pill.setComponentID ("trace");
        const auto tile = render (120, 24, [&] (juce::Graphics& g) { t.drawToggleButton (g, pill, false, false); });
        EXPECT_TRUE (near (tile.getPixelAt (6, 12), on ? t.accentColour : t.raisedColour)) << on;
        pill.setLookAndFeel (nullptr);
    }
}

// The first and last pixels of the 50 x 30 area, (0, 0) and (49, 29), both carry the outline, so
// the border reaches the very edge and the corners are square.
TEST (ThemeMenus, BackgroundAndSeparator)
{
    Theme t;
    const auto background = render (50, 30, [&] (juce::Graphics& g) { t.drawPopupMenuBackground (g, 50, 30); });
    EXPECT_TRUE (near (background.getPixelAt (0, 0), t.outlineColour));
    EXPECT_TRUE (near (background.getPixelAt (49, 29), t.outlineColour));
    EXPECT_TRUE (near (background.getPixelAt (10, 10), t.panelColour));

    const auto separator = render (100, 10,
                                   [&] (juce::Graphics& g) {
                                       // The first flag makes the item a separator. The active,
                                       // highlighted, ticked and submenu flags, the name and the
                                       // shortcut are all supplied as well, to show that a
                                       // separator ignores them.
                                       t.drawPopupMenuItem (g, { 0, 0, 100, 10 }, true, true, true, true, true, "Item",
                                                            "Ctrl+K", nullptr, nullptr);
                                   });
    // The six samples pin the line down exactly: in a 100 x 10 item it covers x = 8 to 91, which
    // is 8 pixels in from both sides, and it is one pixel thick, with rows 4 and 6 empty.
    EXPECT_TRUE (near (separator.getPixelAt (8, 5), t.outlineColour.withAlpha (0.5f)));
    EXPECT_TRUE (near (separator.getPixelAt (91, 5), t.outlineColour.withAlpha (0.5f)));
    EXPECT_EQ (separator.getPixelAt (7, 5).getAlpha(), 0);
    EXPECT_EQ (separator.getPixelAt (92, 5).getAlpha(), 0);
    EXPECT_EQ (separator.getPixelAt (50, 4).getAlpha(), 0);
    EXPECT_EQ (separator.getPixelAt (50, 6).getAlpha(), 0);
}

TEST (ThemeMenus, HighlightOnlyForActiveItems)
{
    for (int theme = 0; theme < 4; ++theme)
    {
        Theme t;
        t.setTheme (theme);
        // Draws one item into its own transparent image, so any pixel with alpha comes from
        // drawPopupMenuItem. The defaults give a ticked item of ordinary width.
        const auto item = [&] (bool active, bool highlighted, int width = 160, bool ticked = true)
        {
            return render (width, 22,
                           [&] (juce::Graphics& g)
                           {
                               t.drawPopupMenuItem (g, { 0, 0, width, 22 }, false, active, highlighted, ticked, false,
                                                    "Item", {}, nullptr, nullptr);
                           });
        };

        // Pixel (1, 1) lies outside the tick and text columns, so it shows the highlight fill and
        // nothing on top of it.
        EXPECT_TRUE (near (item (true, true).getPixelAt (1, 1), t.accentColour)) << theme;

        // Inactive: no accent, and the tick in the text colour at 45 %.
        const auto inactive = item (false, true);
        EXPECT_EQ (inactive.getPixelAt (1, 1).getAlpha(), 0);
        // The search is limited to x = 7 to 25, the 19-pixel tick column after the 7-pixel margin.
        // The item name starts further right and can't be mistaken for the tick.
        const auto tick = mostOpaquePixel (inactive, { 7, 0, 19, 22 });
        EXPECT_TRUE (nearRgb (tick, t.textColour, 4));
        // The upper limit is 115 + 2 for 45 % opacity. The lower limit of 60 below proves that a
        // tick was drawn at all, while leaving room for a thin stroke that covers no pixel
        // completely.
        EXPECT_LE (tick.getAlpha(), alphaOf (0.45f) + 2);
        EXPECT_GT (tick.getAlpha(), 60);

        // Ten pixels wide: nothing but the highlight.
        const auto tiny = item (true, true, 10, false);
        // All 220 pixels are compared, and ASSERT stops at the first wrong one instead of
        // reporting each of them.
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_TRUE (near (tiny.getPixelAt (x, y), t.accentColour)) << x << "," << y;
    }
}

// Finds the left edge of the shortcut text by scanning for ink. Two widths are used so that both
// sides of the limit are met: half the column is less than 85 in one and more in the other.
TEST (ThemeMenus, ShortcutTakesHalfTheTextColumnUpTo85Pixels)
{
    Theme t;
    for (int textW : { 300, 100 })
    {
        // Seven pixels of margin on both sides, the 19-pixel tick column, then the text column:
        // 333 for a column of 300 and 133 for one of 100.
        const int width = 14 + 19 + textW;
        const auto image = render (width, 22,
                                   [&] (juce::Graphics& g)
                                   {
                                       // The name is empty and the item is neither highlighted nor
                                       // ticked, so all ink belongs to the shortcut. Its text is
                                       // too long for either slot and has to fill it from the left
                                       // edge.
                                       t.drawPopupMenuItem (g, { 0, 0, width, 22 }, false, true, false, false, false,
                                                            {}, "Ctrl+Shift+Alt+Something long", nullptr, nullptr);
                                   });

        // For 300 the slot is min (150, 85) = 85 and starts at 7 + 19 + 300 - 85 = 241. For 100 it
        // is min (50, 85) = 50 and starts at 76.
        const int slot = juce::jmin (textW / 2, 85);
        const int slotLeft = 7 + 19 + textW - slot;
        // Starts at the image width, one past the last column, so an image without ink fails the
        // upper check below instead of passing.
        int leftmost = width;
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < width; ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    leftmost = juce::jmin (leftmost, x);

        EXPECT_GE (leftmost, slotLeft) << textW;
        // Six pixels allow for the blank space before the first glyph. The check that follows
        // covers the 7-pixel right margin, which must stay empty.
        EXPECT_LT (leftmost, slotLeft + 6) << textW;
        EXPECT_TRUE (isTransparent (image.getClippedImage ({ slotLeft + slot, 0, width - slotLeft - slot, 22 })));
    }
}

// The id "eqRange" changes two methods together: drawComboBox paints its own caption on an accent
// body, and positionComboBoxText hides the label that would otherwise be drawn over it.
TEST (ThemeComboBoxes, BodyGradientAndEqRange)
{
    Theme t;
    t.setTheme (2);
    juce::ComboBox box;
    box.setLookAndFeel (&t);
    box.setSize (80, 24);

    const auto image = render (80, 24, [&] (juce::Graphics& g) { t.drawComboBox (g, 80, 24, false, 0, 0, 0, 0, box); });
    EXPECT_TRUE (near (image.getPixelAt (20, 2), t.highlightColour, 8));
    EXPECT_TRUE (near (image.getPixelAt (20, 21), t.raisedColour, 8));
    EXPECT_TRUE (near (image.getPixelAt (5, 0), t.outlineColour, 40)); // the outline, blended with the body

    box.setComponentID ("eqRange");
    const auto eq = render (80, 24, [&] (juce::Graphics& g) { t.drawComboBox (g, 80, 24, false, 0, 0, 0, 0, box); });
    EXPECT_TRUE (near (eq.getPixelAt (5, 12), t.accentColour));
    // A default Colour is transparent black with a brightness of 0, so the first lighter pixel
    // replaces it. The window covers the middle 24 x 16 pixels, where the caption sits.
    juce::Colour brightest;
    for (int y = 4; y < 20; ++y)
        for (int x = 28; x < 52; ++x)
            if (eq.getPixelAt (x, y).getPerceivedBrightness() > brightest.getPerceivedBrightness())
                brightest = eq.getPixelAt (x, y);
    EXPECT_TRUE (near (brightest, juce::Colours::white, 40)); // "EQ" in white

    juce::Label label;
    // Set before both calls, so the test shows that the label is hidden for "eqRange" and left
    // visible for a box without an id.
    label.setVisible (true);
    t.positionComboBoxText (box, label);
    EXPECT_FALSE (label.isVisible());

    box.setComponentID ({});
    label.setVisible (true);
    t.positionComboBoxText (box, label);
    EXPECT_TRUE (label.isVisible());
    box.setLookAndFeel (nullptr);
}

// The track runs from x = 10 to 110, but the image is 170 wide so that a thumb past the end can be
// seen. Positions are pixels, not slider values.
TEST (ThemeSliders, LinearFillStopsAtTheTrackWhileTheThumbGoesOn)
{
    Theme t;
    juce::Slider slider;
    const auto draw = [&] (float position)
    {
        return render (
            170, 20,
            [&] (juce::Graphics& g)
            { t.drawLinearSlider (g, 10, 0, 100, 20, position, 0.0f, 0.0f, juce::Slider::LinearHorizontal, slider); });
    };

    const auto atStart = draw (10.0f);
    // At position 10 nothing is filled yet, so x = 30 shows the bare track and x = 10 the thumb on
    // top of it.
    EXPECT_TRUE (near (atStart.getPixelAt (30, 10), t.outlineColour.withAlpha (0.65f)));
    EXPECT_TRUE (near (atStart.getPixelAt (10, 10), t.highlightColour));

    const auto middle = draw (60.0f);
    EXPECT_TRUE (near (middle.getPixelAt (30, 10), t.accentColour));
    EXPECT_TRUE (near (middle.getPixelAt (90, 10), t.outlineColour.withAlpha (0.65f)));

    // At 150 the fill is cut off at the track's end: 105 is accent, 125 is empty, and the thumb is
    // still drawn at 150.
    const auto beyond = draw (150.0f);
    EXPECT_TRUE (near (beyond.getPixelAt (105, 10), t.accentColour));
    EXPECT_EQ (beyond.getPixelAt (125, 10).getAlpha(), 0);
    EXPECT_TRUE (near (beyond.getPixelAt (150, 10), t.highlightColour));
}

TEST (ThemeSliders, RotaryArcColourComesFromTheSliderOnly)
{
    Theme t;
    juce::Component parent;
    juce::Slider slider;
    parent.addAndMakeVisible (slider);
    // Red on the parent must not show up. Only a colour set on the slider itself may replace the
    // accent.
    parent.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::red);

    // Angles run clockwise from twelve o'clock in radians, so a value of 1.0 fills the arc from
    // -2.5 to 2.5, straight through the top. Pixel (49, 3) is therefore on the filled part.
    const auto topOfArc = [&]
    {
        return render (100, 100,
                       [&] (juce::Graphics& g) { t.drawRotarySlider (g, 0, 0, 100, 100, 1.0f, -2.5f, 2.5f, slider); })
            .getPixelAt (49, 3);
    };

    EXPECT_TRUE (near (topOfArc(), t.accentColour));
    slider.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::green);
    EXPECT_TRUE (near (topOfArc(), juce::Colours::green));

    // An 8 x 8 knob keeps its minimum radius and still draws.
    EXPECT_FALSE (isTransparent (
        render (8, 8, [&] (juce::Graphics& g) { t.drawRotarySlider (g, 0, 0, 8, 8, 0.5f, -2.5f, 2.5f, slider); })));
}

TEST (ThemeSliders, TextBoxIsSmallCentredAndUnsquashed)
{
    Theme t;
    t.uiScale = 2.0f;
    juce::Slider slider;
    // JUCE hands ownership of this label to the caller, so the unique_ptr deletes it when the test
    // ends.
    std::unique_ptr<juce::Label> label (t.createSliderTextBox (slider));
    // The font follows uiScale, 22 being twice 11, while the 2-pixel side borders checked below
    // stay the same at a scale of 2.
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), 22.0f);
    EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centred));
    // A minimum horizontal scale of 1 stops the label from squeezing long values to fit its width.
    EXPECT_FLOAT_EQ (label->getMinimumHorizontalScale(), 1.0f);
    EXPECT_EQ (label->getBorderSize(), juce::BorderSize<int> (0, 2, 0, 2));
}
