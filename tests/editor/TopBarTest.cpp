// The top bar: its layout in both layouts at and away from the reference sizes, the smoothing
// stepper, the mode box and freeze writing the settings record, refresh firing nothing, the
// callbacks, and the promotion links in a build without a site.
#include "editor/TopBar.h"
#include "tests/editor/OpenedLinks.h"
#include "tests/ui_kit/DrawingHelpers.h"
#include "ui_kit/KorluneLookAndFeel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using orvex::Preferences;
using orvex::TopBar;

namespace
{
// Tests on this fixture share one settings record between the test and the bar. A test writes
// `prefs` directly, as a restored state would, and the bar picks the change up at the next
// `refresh()`.
struct TopBarFixture : ::testing::Test
{
    TopBarFixture()
    {
        // Counts the reports, so a test can tell one report from two and from none.
        bar.onSettingsChanged = [this] { ++settingsChanged; };
    }

    // The record is written before the bar is sized and refreshed, so both steps see the new
    // layout and mode. `setSize` alone would not do: JUCE skips `resized()` when the size stays
    // the same, as between the two 1400 x 80 cases, where only the mode changes.
    void layOut (bool expanded, int mode, int width, int height)
    {
        prefs.expanded = expanded;
        prefs.mode = mode;
        bar.setSize (width, height);
        bar.refresh();
    }

    // Must stay above `bar`: members are built in declaration order and destroyed in reverse, so
    // the record exists for as long as the bar refers to it.
    Preferences prefs;
    TopBar bar { prefs };
    int settingsChanged = 0;
};

using Bounds = juce::Rectangle<int>;
} // namespace

TEST_F (TopBarFixture, LayoutOfBothLayouts)
{
    // Controls in `shown` must be visible and have exactly these bounds; those in `hidden` are
    // checked for visibility alone, as their bounds do not matter. A control in neither list is
    // not checked, which keeps the "levels" case down to what differs from "spectrum".
    struct Case
    {
        const char* what;
        bool expanded;
        int mode, width, height;
        std::map<std::string, Bounds> shown;
        std::vector<std::string> hidden;
    };

    // The compact row is packed from the right. At width 480 the expand button ends at 449 + 24 =
    // 473, 7 short of the edge, and the theme button ends at 420 + 24 = 444, 5 before it. The
    // expanded stepper is centred instead: 565 to 803 + 32 = 835 has its middle at 700, half of
    // 1400, and the mode box takes the same span when the mode is not the spectrum. Rows are
    // centred vertically: (80 - 42) / 2 = 19.
    const Case cases[] = {
        { "compact at the reference size",
          false,
          0,
          480,
          31,
          { { "expand", { 449, 4, 24, 22 } },
            { "theme", { 420, 4, 24, 22 } },
            { "colours", { 387, 4, 28, 22 } },
            { "freeze", { 358, 4, 24, 22 } },
            { "settings", { 329, 4, 24, 22 } },
            { "all", { 288, 4, 36, 22 } },
            { "mode", { 179, 4, 104, 22 } } },
          { "previous", "next" } },
        { "expanded at the reference size, spectrum",
          true,
          0,
          1400,
          80,
          { { "expand", { 1350, 19, 32, 42 } },
            { "theme", { 1304, 19, 34, 42 } },
            { "colours", { 1206, 19, 86, 42 } },
            { "freeze", { 1075, 19, 119, 42 } },
            { "settings", { 1030, 19, 33, 42 } },
            { "previous", { 565, 19, 32, 42 } },
            { "next", { 803, 19, 32, 42 } },
            { "all", { 847, 19, 68, 42 } } },
          { "mode" } },
        { "expanded at the reference size, levels",
          true,
          2,
          1400,
          80,
          { { "mode", { 565, 19, 270, 42 } }, { "all", { 847, 19, 68, 42 } } },
          { "previous", "next" } },
        // d = 1.5: R(7) = 10.5 and R(5) = 7.5 go to the even neighbours 10 and 8, R(22) = 33.
        { "compact at 1.5 times",
          false,
          3,
          720,
          47,
          { { "expand", { 674, 7, 36, 33 } },
            { "theme", { 630, 7, 36, 33 } },
            { "colours", { 580, 7, 42, 33 } },
            { "freeze", { 536, 7, 36, 33 } },
            { "settings", { 492, 7, 36, 33 } },
            { "all", { 430, 7, 54, 33 } },
            { "mode", { 266, 7, 156, 33 } } },
          { "previous", "next" } },
        // d = 1191 / 1400 in single precision; the odd width puts the centre at 595, and a bar lower
        // than its row (h = 36) gets y = (31 - 36) / 2 truncated to -2. The row is high enough for
        // the words, so the colours button is as wide as "COLORS" needs (84 instead of 73).
        { "expanded at 1191 x 31",
          true,
          0,
          1191,
          31,
          { { "expand", { 1149, -2, 27, 36 } },
            { "theme", { 1110, -2, 29, 36 } },
            { "colours", { 1016, -2, 84, 36 } },
            { "freeze", { 905, -2, 101, 36 } },
            { "settings", { 867, -2, 28, 36 } },
            { "previous", { 480, -2, 27, 36 } },
            { "next", { 683, -2, 27, 36 } },
            { "all", { 720, -2, 58, 36 } } },
          { "mode" } },
    };

    // The keys must match the names used in the cases; `at` throws on a name that is missing here
    // instead of adding a null pointer.
    const std::map<std::string, juce::Component*> controls = {
        { "expand", &bar.expandButton }, { "theme", &bar.themeButton },       { "colours", &bar.coloursButton },
        { "freeze", &bar.freezeButton }, { "settings", &bar.settingsButton }, { "all", &bar.allWindowsButton },
        { "mode", &bar.modeBox },        { "previous", &bar.previousButton }, { "next", &bar.nextButton },
    };

    // Set once, before the loop, and compared after every case, so a layout pass that moved either
    // button shows up in the case that did it.
    const Bounds promoPurchase (7, 70, 91, 17), promoHome (100, 70, 52, 17);
    bar.promoPurchaseButton.setBounds (promoPurchase);
    bar.promoHomeButton.setBounds (promoHome);

    // One bar goes through the cases in order, so each also tests the change from the layout
    // before it: the mode box hidden by the second case has to come back in the third.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        layOut (c.expanded, c.mode, c.width, c.height);

        for (const auto& [name, bounds] : c.shown)
        {
            EXPECT_EQ (controls.at (name)->getBounds(), bounds) << name;
            EXPECT_TRUE (controls.at (name)->isVisible()) << name;
        }

        for (const auto& name : c.hidden)
            EXPECT_FALSE (controls.at (name)->isVisible()) << name;

        // The owner places these.
        EXPECT_EQ (bar.promoPurchaseButton.getBounds(), promoPurchase);
        EXPECT_EQ (bar.promoHomeButton.getBounds(), promoHome);
    }
}

TEST_F (TopBarFixture, SmoothingStepperWrapsAndWritesBothFields)
{
    struct Case
    {
        int from;
        bool next;
        int to;
        const char* shown;
    };

    // Both wraps are covered: back from 0 gives 2, and on from 2 gives 0.
    for (const auto& c :
         { Case { 0, false, 2, "Smooth" }, Case { 1, false, 0, "Fast" }, Case { 2, false, 1, "Default" },
           Case { 0, true, 1, "Default" }, Case { 1, true, 2, "Smooth" }, Case { 2, true, 0, "Fast" } })
    {
        SCOPED_TRACE (juce::String (c.from) + (c.next ? " next" : " previous"));
        prefs.displayedSmoothing = c.from;
        // A fixed start value shows which field the step counts from. Back from a displayed 0 must
        // give 2; counted from this 1 it would give 0.
        prefs.smoothing = 1;
        settingsChanged = 0;

        (c.next ? bar.nextButton : bar.previousButton).triggerClick();
        // `triggerClick` only posts a message, so the click takes effect once the message loop has
        // run.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        EXPECT_EQ (prefs.displayedSmoothing, c.to);
        EXPECT_EQ (prefs.smoothing, c.to);
        // Two fields change, but one click is reported once.
        EXPECT_EQ (settingsChanged, 1);
        EXPECT_STREQ (TopBar::smoothingName (prefs.displayedSmoothing), c.shown);
    }

    // A value written elsewhere out of range is taken into 0..2 before stepping and naming.
    prefs.displayedSmoothing = 7;
    // 7 is first taken to 2, and the step on from 2 wraps to 0. Wrapping the raw value would give
    // (7 + 1) % 3 = 2 instead.
    bar.nextButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (prefs.displayedSmoothing, 0);
    EXPECT_STREQ (TopBar::smoothingName (-3), "Fast");
    EXPECT_STREQ (TopBar::smoothingName (9), "Smooth");
}

TEST_F (TopBarFixture, ModeBoxAndFreezeWriteTheRecordButRefreshFiresNothing)
{
    // Item ids are the mode plus one, since a JUCE combo box keeps id 0 for "nothing selected": id
    // 3 is mode 2. The synchronous notification makes the change arrive within this call, so no
    // message loop is needed.
    bar.modeBox.setSelectedId (3, juce::sendNotificationSync); // the user picks "Levels"
    EXPECT_EQ (bar.modeBox.getText(), juce::String ("Levels"));
    EXPECT_EQ (prefs.mode, 2);
    EXPECT_EQ (settingsChanged, 1);

    bar.freezeButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (prefs.frozen);
    EXPECT_TRUE (bar.freezeButton.getToggleState());
    EXPECT_EQ (settingsChanged, 2);

    // A restored state: refresh shows it without reporting it back.
    prefs.mode = 3;
    prefs.frozen = false;
    prefs.expanded = true;
    bar.refresh();
    // Gives a notification that `refresh()` might have posted the time to arrive; without this the
    // unchanged count below would prove little.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (bar.modeBox.getSelectedId(), 4);
    EXPECT_FALSE (bar.freezeButton.getToggleState());
    EXPECT_EQ (settingsChanged, 2);
    EXPECT_EQ (prefs.mode, 3);
}

// Writing the record does not notify the bar, so the tooltip keeps its old text until `refresh()`
// reads the record again.
TEST_F (TopBarFixture, ExpandTooltipFollowsTheLayoutOnlyOnRefresh)
{
    EXPECT_EQ (bar.expandButton.getTooltip(), juce::String ("Expand"));
    prefs.expanded = true;
    EXPECT_EQ (bar.expandButton.getTooltip(), juce::String ("Expand"));
    bar.refresh();
    EXPECT_EQ (bar.expandButton.getTooltip(), juce::String ("Collapse"));
    prefs.expanded = false;
    bar.refresh();
    EXPECT_EQ (bar.expandButton.getTooltip(), juce::String ("Expand"));
}

TEST_F (TopBarFixture, EachButtonFiresItsOwnCallback)
{
    std::vector<std::string> fired;
    bar.onToggleExpanded = [&] { fired.push_back ("expand"); };
    bar.onShowSettingsMenu = [&] { fired.push_back ("settings"); };
    bar.onOpenAllWindows = [&] { fired.push_back ("all"); };
    bar.onCycleTheme = [&] { fired.push_back ("theme"); };
    bar.onShowColourMenu = [&] { fired.push_back ("colours"); };

    struct Case
    {
        juce::Button* button;
        const char* callback;
    };

    for (const auto& c : { Case { &bar.expandButton, "expand" }, Case { &bar.settingsButton, "settings" },
                           Case { &bar.allWindowsButton, "all" }, Case { &bar.themeButton, "theme" },
                           Case { &bar.coloursButton, "colours" } })
    {
        fired.clear();
        c.button->triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        // Comparing the whole list catches a callback fired twice or a second one fired along with
        // it, not just a missing one.
        EXPECT_EQ (fired, std::vector<std::string> { c.callback });
    }

    // These five buttons leave the reporting of settings to their callbacks' owner.
    EXPECT_EQ (settingsChanged, 0);
}

// Builds its own bar because the fixture fills in `onSettingsChanged`. Calling an empty
// `std::function` throws, so the bar has to check each callback before using it.
TEST (TopBar, EmptyCallbacksLeaveOnlyTheRecordWrites)
{
    Preferences prefs;
    TopBar bar (prefs);
    bar.setSize (480, 31);

    // The next button is hidden in the compact layout, but a triggered click does not depend on
    // visibility.
    for (auto* button : { &bar.expandButton, &bar.settingsButton, &bar.allWindowsButton, &bar.themeButton,
                          &bar.coloursButton, &bar.freezeButton, &bar.nextButton })
        button->triggerClick();
    // Takes effect at once, ahead of the clicks above, which are still waiting in the message
    // queue.
    bar.modeBox.setSelectedId (2, juce::sendNotificationSync);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);

    EXPECT_TRUE (prefs.frozen);
    // One step on from the record's initial 1.
    EXPECT_EQ (prefs.displayedSmoothing, 2);
    EXPECT_EQ (prefs.mode, 1);
}

TEST (TopBar, PromotionLinksOpenOnlyTheSiteOfTheBuild)
{
    Preferences prefs;
    TopBar bar (prefs);
    std::vector<juce::String> opened;
    bar.setLauncher (orvex::test::recordingLauncher (opened));

    // Both clicks are queued and delivered in this order, which the expected list below relies on.
    bar.promoPurchaseButton.triggerClick();
    bar.promoHomeButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);

    // Asked at run time, so the same test holds for builds with and without a site.
    const auto site = korluneupdates::site::root();

    if (site.isEmpty())
        EXPECT_TRUE (opened.empty()) << "a build without a site opens nothing";
    else
        EXPECT_EQ (opened, (std::vector<juce::String> { site + "#purchase", site }));
}

TEST (TopBar, SmoothingBoxIsPaintedOnlyForTheExpandedSpectrum)
{
    // Declared before the bar so that it outlives it.
    orvex::KorluneLookAndFeel lookAndFeel;
    lookAndFeel.setTheme (3);
    Preferences prefs;
    prefs.expanded = true;
    TopBar bar (prefs);
    bar.setLookAndFeel (&lookAndFeel);
    bar.setBounds (0, 0, 1400, 80);

    // Calls the bar's own `paint`, which does not draw child components. The buttons and the mode
    // box are therefore absent from both images, and a difference can only come from what the bar
    // itself draws for the mode.
    const auto paintMode = [&] (int mode)
    {
        prefs.mode = mode;
        bar.refresh();
        return orvex::test::render (1400, 80, [&] (juce::Graphics& g) { bar.paint (g); });
    };
    const auto spectrum = paintMode (0), levels = paintMode (2);

    // The box spans x 565..835 and y 19..61: its outline and its name show only with the spectrum.
    EXPECT_NE (spectrum.getPixelAt (650, 19), levels.getPixelAt (650, 19));
    // (650, 19) above lies on the top edge of the box and this pixel on its left edge; the clipped
    // area below, inside the box, holds the name.
    EXPECT_NE (spectrum.getPixelAt (565, 40), levels.getPixelAt (565, 40));
    EXPECT_FALSE (orvex::test::sameImage (spectrum.getClippedImage ({ 660, 28, 80, 24 }),
                                          levels.getClippedImage ({ 660, 28, 80, 24 })));
    // The counter-check: the same row as the top edge but left of 565, outside the box, where the
    // mode must change nothing.
    EXPECT_EQ (spectrum.getPixelAt (450, 19), levels.getPixelAt (450, 19));
    bar.setLookAndFeel (nullptr);
}
