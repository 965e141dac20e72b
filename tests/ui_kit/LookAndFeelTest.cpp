// The plug-in's look-and-feel: icons by component name, the hover-only rule, fonts and palette.
#include "tests/ui_kit/DrawingHelpers.h"
#include "ui_kit/FontShim.h"
#include "ui_kit/KorluneLookAndFeel.h"

#include <gtest/gtest.h>

#include <vector>

using orvex::KorluneLookAndFeel;
using orvex::test::isTransparent;
using orvex::test::mostOpaquePixel;
using orvex::test::near;
using orvex::test::nearRgb;
using orvex::test::render;

namespace
{
// The body colour at the centre row of a 24-pixel button.
juce::Colour body (juce::Colour base)
{
    // Row 12 of 24 gives a proportion of 12 / 23, about 0.52, so this is the colour just below the
    // middle of the gradient. It fits only a pixel sampled at y = 12 of a button 24 pixels high.
    return orvex::test::buttonBodyAt (base, 12, 24);
}

// Ties a button to a look-and-feel for the button's lifetime and calls the drawing methods
// directly, with no window or paint cycle. Hover and press are therefore plain arguments. The
// look-and-feel must outlive this object, so the tests declare it first.
struct IconButton
{
    IconButton (KorluneLookAndFeel& lf, const juce::String& name, int w = 40, int h = 20)
    {
        button.setName (name);
        button.setLookAndFeel (&lf);
        button.setSize (w, h);
    }
    // JUCE asserts when a LookAndFeel is destroyed while a component still refers to it, so the
    // button lets go of it here.
    ~IconButton() { button.setLookAndFeel (nullptr); }

    juce::Image text (KorluneLookAndFeel& lf)
    {
        return render (button.getWidth(), button.getHeight(),
                       [&] (juce::Graphics& g) { lf.drawButtonText (g, button, false, false); });
    }

    // Draws the body layer alone. The colour argument is a default, transparent colour, so the
    // body colours the tests expect have to come from the look-and-feel itself.
    juce::Image background (KorluneLookAndFeel& lf, bool highlighted, bool down)
    {
        return render (button.getWidth(), button.getHeight(),
                       [&] (juce::Graphics& g) { lf.drawButtonBackground (g, button, {}, highlighted, down); });
    }

    juce::TextButton button;
};
} // namespace

TEST (KorluneLookAndFeel, IconIsChosenByComponentName)
{
    // Where each icon must have ink and where it must leave the button empty, from its geometry
    // on a 40 x 20 button (centre (20, 10), arm length 4). Each pair tells the icon apart from the
    // others: a name that draws another icon, or the button text, fails here.
    struct Probe
    {
        // Given as x, y, width, height. One sufficiently opaque pixel is enough for `ink`, while
        // `blank` needs alpha 0 throughout. Both must lie inside the image, because a rectangle
        // wholly outside it has no pixels to check and would pass as blank.
        juce::Rectangle<int> ink, blank;
    };
    struct Case
    {
        const char* name;
        std::vector<Probe> probes;
    };
    // The cross runs from (16, 6) to (24, 14) and back across: its first probe finds the upper
    // left tip and an empty spot above the centre, its second the lower right arm and an empty
    // spot on the left. "previous" and "next" use the same two squares with the roles swapped, so
    // a mirrored arrow fails.
    const Case cases[] = {
        { "windowClose", { { { 16, 6, 2, 2 }, { 19, 5, 2, 2 } }, { { 22, 12, 2, 2 }, { 14, 9, 3, 2 } } } },
        { "detach", { { { 20, 3, 8, 1 }, { 16, 9, 2, 3 } }, { { 14, 11, 1, 4 }, { 24, 12, 4, 3 } } } },
        { "previous", { { { 17, 9, 2, 2 }, { 21, 9, 2, 2 } } } },
        { "next", { { { 21, 9, 2, 2 }, { 17, 9, 2, 2 } } } },
        { "settings", { { { 19, 4, 2, 1 }, { 19, 9, 2, 2 } }, { { 14, 9, 2, 2 }, { 10, 9, 3, 2 } } } },
        { "expand", { { { 23, 5, 2, 2 }, { 16, 5, 2, 2 } }, { { 16, 12, 2, 2 }, { 22, 12, 3, 3 } } } },
        { "freeze", { { { 16, 9, 2, 2 }, { 19, 4, 2, 2 } }, { { 22, 9, 2, 2 }, { 15, 6, 2, 2 } } } },
    };

    KorluneLookAndFeel lf;
    lf.setTheme (2);

    for (const auto& c : cases)
    {
        IconButton b (lf, c.name);
        b.button.setButtonText ("Go");
        const auto image = b.text (lf);

        for (const auto& probe : c.probes)
        {
            // Alpha 100 of 255 accepts an anti-aliased stroke that covers a pixel only in part.
            EXPECT_GE (static_cast<int> (mostOpaquePixel (image, probe.ink).getAlpha()), 100)
                << c.name << " ink at " << probe.ink.toString();
            EXPECT_TRUE (isTransparent (image.getClippedImage (probe.blank)))
                << c.name << " empty at " << probe.blank.toString();
        }
    }

    // The arms grow from 4 to 6 pixels on buttons 27 pixels high or more.
    for (int height : { 26, 27 })
    {
        IconButton close (lf, "windowClose", 40, height);
        const auto image = close.text (lf);
        // At 26 the centre is y = 13 and the arm 4, so the upper left tip is at (16, 9) and the
        // square at (14, 7) stays empty. At 27 the centre is 13.5 and the arm 6, which puts the
        // tip at (14, 7.5), inside the square. The equality fails when the change comes too early
        // as well as too late.
        EXPECT_EQ (mostOpaquePixel (image, { 14, 7, 2, 2 }).getAlpha() >= 100, height >= 27) << height;
    }

    // Three swatches of the look-and-feel's colour map, at 0.1, 0.5 and 0.9.
    lf.setColourMap (2);
    IconButton colours (lf, "colours");
    const auto swatches = colours.text (lf);
    EXPECT_TRUE (near (swatches.getPixelAt (14, 9), lf.colourMapColour (0.1f)));
    EXPECT_TRUE (near (swatches.getPixelAt (19, 9), lf.colourMapColour (0.5f)));
    EXPECT_TRUE (near (swatches.getPixelAt (25, 9), lf.colourMapColour (0.9f)));
    EXPECT_TRUE (isTransparent (swatches.getClippedImage ({ 22, 0, 1, 20 }))) << "a gap between the swatches";

    // Every other name, "detachAll" included, draws only its text: bold 11, centred.
    for (const char* name : { "detachAll", "somethingElse" })
    {
        IconButton b (lf, name);
        b.button.setButtonText ("ALL");
        // Drawn at the same size and with the palette found through the button, so the
        // pixel-for-pixel comparison pins down font, colour and centring at once. "detachAll"
        // begins like "detach", so it also shows that the name is compared whole.
        const auto expected = render (40, 20,
                                      [&] (juce::Graphics& g)
                                      {
                                          g.setColour (orvex::paletteFor (b.button).text);
                                          g.setFont (korluneui::makeBoldFont (11.0f));
                                          g.drawText ("ALL", juce::Rectangle<float> (0.0f, 0.0f, 40.0f, 20.0f),
                                                      juce::Justification::centred, true);
                                      });
        EXPECT_TRUE (orvex::test::sameImage (b.text (lf), expected)) << name;
    }
}

TEST (KorluneLookAndFeel, IconColourFollowsEnabledAndToggleState)
{
    for (int theme = 0; theme < 4; ++theme)
    {
        KorluneLookAndFeel lf;
        lf.setTheme (theme);
        // The temporary button lives only until the end of this statement; the palette is kept as
        // a value.
        const auto p = orvex::paletteFor (IconButton (lf, "x").button);
        const auto contrast = lf.accentColour.contrasting (1.0f);

        struct Case
        {
            const char* name;
            bool on, enabled;
            juce::Colour ink;
        };
        // For the cross, the disabled state wins over the toggle: it is dim even when on. The
        // snowflake goes by the toggle alone.
        const Case cases[] = {
            { "windowClose", false, true, p.text },    { "windowClose", true, true, contrast },
            { "windowClose", true, false, p.dimText }, { "detachAll", false, false, p.dimText },
            { "freeze", false, false, p.text }, // the snowflake ignores the enabled state
            { "freeze", true, false, contrast },
        };

        for (const auto& c : cases)
        {
            IconButton b (lf, c.name);
            b.button.setButtonText ("ALL");
            b.button.setToggleState (c.on, juce::dontSendNotification);
            b.button.setEnabled (c.enabled);
            const auto image = b.text (lf);
            // The most opaque pixel shows the ink with the least rounding from anti-aliasing, and
            // nearRgb leaves alpha out, so a stroke that covers no pixel fully can still match.
            EXPECT_TRUE (nearRgb (mostOpaquePixel (image, image.getBounds()), c.ink, 5))
                << c.name << " on=" << c.on << " enabled=" << c.enabled << " theme " << theme;
        }

        // The detach window: frame and arrow in the contrast colour, an accent-filled inner square.
        IconButton detach (lf, "detach");
        // (25, 8) lies in the inner square, which has the raised colour while the button is off.
        // `near` compares alpha too, so the fill has to be opaque.
        EXPECT_TRUE (near (detach.text (lf).getPixelAt (25, 8), p.raised));
        detach.button.setToggleState (true, juce::dontSendNotification);
        const auto on = detach.text (lf);
        EXPECT_TRUE (near (on.getPixelAt (25, 8), lf.accentColour));
        EXPECT_TRUE (near (on.getPixelAt (20, 3), contrast));
    }
}

TEST (KorluneLookAndFeel, ColoursWordAppearsFrom27PixelsHigh)
{
    KorluneLookAndFeel lf;
    for (int height : { 26, 27 })
    {
        IconButton b (lf, "colours", 100, height);
        const auto image = b.text (lf);
        const bool large = height >= 27;
        EXPECT_EQ (isTransparent (image.getClippedImage ({ 60, 0, 40, height })), ! large) << height;
        // Without the word the swatches are centred: the first sample is 6 pixels left of the
        // centre, 50 - 6 = 44, just as 20 - 6 = 14 on the 40-pixel button. With the word they move
        // left, where x = 12 falls in the first one.
        const auto swatch = large ? juce::Point<int> (12, 13) : juce::Point<int> (44, 12);
        EXPECT_TRUE (near (image.getPixelAt (swatch.x, swatch.y), lf.colourMapColour (0.1f))) << height;
    }
}

TEST (KorluneLookAndFeel, HoverOnlyButtonsStayHiddenWhileTheMouseIsElsewhere)
{
    KorluneLookAndFeel lf;
    juce::Component parent;
    parent.setSize (200, 100);

    for (bool withParent : { false, true })
    {
        IconButton close (lf, "windowClose", 24, 24);
        close.button.getProperties().set ("hoverOnly", true);
        if (withParent)
            parent.addAndMakeVisible (close.button);

        // None of these components is on the desktop, so the pointer cannot be over them, wherever
        // it is while the test runs.
        EXPECT_TRUE (isTransparent (close.background (lf, false, false))) << withParent;
        EXPECT_TRUE (isTransparent (close.text (lf))) << withParent;

        // Hovered: the Theme's highlighted background; the cross waits for the mouse over the parent.
        const auto hovered = close.background (lf, true, false);
        EXPECT_TRUE (nearRgb (hovered.getPixelAt (12, 12), body (lf.highlightColour), 2));

        // Toggled on does not show a hidden button either.
        close.button.setToggleState (true, juce::dontSendNotification);
        EXPECT_TRUE (isTransparent (close.background (lf, false, false)));
        EXPECT_TRUE (isTransparent (close.text (lf)));
        parent.removeAllChildren();
    }

    // A property that is present but false is not hover-only.
    IconButton shown (lf, "windowClose", 24, 24);
    shown.button.getProperties().set ("hoverOnly", false);
    EXPECT_FALSE (isTransparent (shown.text (lf)));
}

TEST (KorluneLookAndFeel, DetachAndCloseHaveNoIdleBackground)
{
    KorluneLookAndFeel lf;
    lf.setTheme (2);

    for (const char* name : { "detach", "windowClose" })
    {
        IconButton b (lf, name, 24, 24);
        EXPECT_FALSE (isTransparent (b.text (lf))) << name;
        // Together with the icon just found, this shows that only the body is left out, not the
        // whole button.
        EXPECT_TRUE (isTransparent (b.background (lf, false, false))) << name;
        EXPECT_TRUE (nearRgb (b.background (lf, true, false).getPixelAt (12, 12), body (lf.highlightColour), 2))
            << name;
        EXPECT_TRUE (
            nearRgb (b.background (lf, false, true).getPixelAt (12, 12), body (lf.raisedColour.darker (0.08f)), 2));
        b.button.setToggleState (true, juce::dontSendNotification);
        EXPECT_TRUE (nearRgb (b.background (lf, false, false).getPixelAt (12, 12), body (lf.accentColour), 2)) << name;
    }

    IconButton other (lf, "settings", 24, 24);
    // The counterpart: a name outside the pair keeps its raised body when idle.
    EXPECT_TRUE (nearRgb (other.background (lf, false, false).getPixelAt (12, 12), body (lf.raisedColour), 2));
}

TEST (KorluneLookAndFeel, TheThemeDrawsThemeSwitchAndTrialBuy)
{
    KorluneLookAndFeel lf;
    korluneui::Theme plainTheme;

    IconButton discover (lf, "discover", 120, 30);
    discover.button.setComponentID ("trialBuy");
    discover.button.setButtonText ("Discover");
    // Row 15 of 30 is 15 / 29 of the way down the gradient, so the 24-pixel helper does not fit
    // here. The button is neither toggled nor hovered, yet its body is the accent.
    EXPECT_TRUE (nearRgb (discover.background (lf, false, false).getPixelAt (4, 15),
                          orvex::test::buttonBodyAt (lf.accentColour, 15, 30), 2));

    const auto viaLookAndFeel = discover.text (lf);
    // Neither object has had setTheme called, so both draw with their initial colours and can be
    // compared. Equal images show that the id "trialBuy" decides the drawing although the name is
    // still "discover".
    const auto viaTheme =
        render (120, 30, [&] (juce::Graphics& g) { plainTheme.drawButtonText (g, discover.button, false, false); });
    EXPECT_TRUE (orvex::test::sameImage (viaLookAndFeel, viaTheme));
    EXPECT_TRUE (
        nearRgb (mostOpaquePixel (viaLookAndFeel, viaLookAndFeel.getBounds()), lf.accentColour.contrasting (1.0f), 4));

    // Without the id the plug-in's own large "discover" layout draws (text and arrow).
    discover.button.setComponentID ({});
    EXPECT_FALSE (orvex::test::sameImage (discover.text (lf), viaTheme));
}

TEST (KorluneLookAndFeel, ComboBoxFontIsUnscaledBySize)
{
    KorluneLookAndFeel lf;
    // A scale of 2 would turn 11 into 22 if the font followed it. The size steps with the box
    // height instead: 24 pixels give 11, 25 give 16.
    lf.uiScale = 2.0f;
    juce::ComboBox box;
    box.setSize (100, 24);
    EXPECT_FLOAT_EQ (lf.getComboBoxFont (box).getHeight(), 11.0f);
    box.setSize (100, 25);
    EXPECT_FLOAT_EQ (lf.getComboBoxFont (box).getHeight(), 16.0f);
    EXPECT_FALSE (lf.getComboBoxFont (box).isBold());

    korluneui::Theme theme;
    EXPECT_FLOAT_EQ (theme.getComboBoxFont (box).getHeight(), 12.0f);
}

TEST (Palette, ValuesFollowTheComponentsTheme)
{
    juce::Component bare;
    const auto defaults = orvex::paletteFor (bare);
    EXPECT_EQ (defaults.window.getARGB(), 0xffcbd2dau);
    EXPECT_EQ (defaults.highlight.getARGB(), 0xff0051c7u);
    EXPECT_EQ (defaults.alert.getARGB(), 0xffa51d39u);
    EXPECT_EQ (defaults.panelShade.getARGB(), juce::Colour (0xffd6dce3u).darker (0.035f).getARGB());
    EXPECT_EQ (defaults.grid.getARGB(), defaults.outline.getARGB());

    KorluneLookAndFeel lf;
    juce::Component themed;
    themed.setLookAndFeel (&lf);

    lf.setTheme (3);
    auto p = orvex::paletteFor (themed);
    EXPECT_EQ (p.highlight.getARGB(), 0xffa6caffu);
    EXPECT_EQ (p.alert.getARGB(), 0xffec929du);
    EXPECT_EQ (p.window.getARGB(), 0xff17191du);
    EXPECT_EQ (p.text.getARGB(), lf.textColour.getARGB());
    EXPECT_EQ (p.dimText.getARGB(), lf.dimTextColour.getARGB());
    EXPECT_EQ (p.raised.getARGB(), lf.raisedColour.getARGB());
    EXPECT_EQ (p.accent.getARGB(), 0xff2582ffu);

    lf.setTheme (0);
    lf.setColourMap (3);
    // `p` was filled before the theme and the colour map changed, so it has to be fetched again.
    p = orvex::paletteFor (themed);
    EXPECT_EQ (p.highlight.getARGB(), lf.accentLightColour.getARGB());
    // With colour map 3 the light accent is the map's colour at 0.78, and the palette's highlight
    // follows it.
    EXPECT_EQ (p.highlight.getARGB(), lf.colourMapColour (0.78f).getARGB());
    EXPECT_EQ (p.alert.getARGB(), 0xffa51d39u);
    themed.setLookAndFeel (nullptr);
}
