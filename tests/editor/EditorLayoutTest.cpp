/*
 * Checks the editor's geometry, which graphs are shown and how window sizes are remembered, by
 * reading bounds and flags straight after each change. A test first seeds the process-wide size
 * record, then has its rig build an editor, which takes its opening size and layout from that
 * record or, failing that, from the rig's state. From then on, resizes and layout switches flow
 * back into the same record, where later assertions read them. Because the record outlives each
 * editor, every test resets it before building one.
 */
#include "tests/editor/EditorRig.h"

namespace orvex
{
namespace
{
using test::SessionRig;
using R = juce::Rectangle<int>;

// The remembered record of "KorluneOrvexWindow", as every editor in the process shares it.
korluneui::WindowSizePreferences::Store& windowStore()
{
    // Static, so the holder outlives the call and the returned reference stays good for tests that
    // read the record after the editor has changed it.
    static korluneui::WindowSizePreferences holder ("KorluneOrvexWindow");
    return holder.getStore();
}

// Leaving out sizes clears the per-layout records too, so a size stored by an earlier test cannot
// come back when a later one switches layout.
void setStore (int width, int height, int mode, std::array<korluneui::WindowSizePreferences::SizeRecord, 3> sizes = {})
{
    auto& store = windowStore();
    store.width = width;
    store.height = height;
    store.mode = mode;
    store.sizes = sizes;
    store.dirty = false;
}
} // namespace

TEST (EditorLayout, WorkedLayoutsToThePixel)
{
    struct Case
    {
        int width, height;
        bool expanded;
        // upper and lower stay empty in the compact row, because they are compared only when the
        // layout is expanded.
        R topBar, purchase, home, main, upper, lower, badge;
    };

    // The expanded rows share one gap on both axes. At 1200 wide it is 12: main ends at 12 + 852 =
    // 864, the side column runs from 876 to 1188, and 12 remain at the right. Downwards, upper
    // ends at 81 + 377 = 458, lower starts at 470, and both lower and main end at 670. The badge
    // keeps its 20 x 18 size at every scale.
    const Case cases[] = {
        { 480,
          190,
          false,
          R (0, 0, 480, 31),
          R (326, 171, 91, 17),
          R (422, 171, 52, 17),
          R (3, 34, 474, 134),
          {},
          {},
          R (170, 171, 20, 18) },
        { 1200, 703, true, R (0, 0, 1200, 69), R (1068, 682, 78, 19), R (1150, 682, 45, 19), R (12, 81, 852, 589),
          R (876, 81, 312, 377), R (876, 470, 312, 200), R (206, 680, 20, 18) },
        { 1400, 820, true, R (0, 0, 1400, 80), R (1246, 795, 91, 23), R (1342, 795, 52, 23), R (14, 94, 994, 687),
          R (1022, 94, 364, 440), R (1022, 548, 364, 233), R (206, 797, 20, 18) },
        // Rounded in single precision: 14 x 850 / 1400 is a hair above 8.5 in double only.
        { 850, 498, true, R (0, 0, 850, 49), R (756, 483, 55, 13), R (815, 483, 32, 13), R (8, 57, 605, 418),
          R (621, 57, 221, 268), R (621, 333, 221, 142), R (206, 475, 20, 18) },
    };

    SessionRig rig;
    setStore (0, 0, 0);
    // Mode 0 puts graph 0 in the main area, which the main rectangles and the visibility check
    // below rely on.
    rig.prefs().mode = 0;
    auto editor = rig.makeEditor();

    for (const auto& c : cases)
    {
        // The layout goes first: switching brings that layout's own size with it, which would
        // overwrite a size set earlier.
        editor->setExpanded (c.expanded);
        editor->setSize (c.width, c.height);
        const auto where = juce::String (c.width) + " x " + juce::String (c.height);

        EXPECT_EQ (editor->getTopBar().getBounds(), c.topBar) << where;
        EXPECT_EQ (editor->getTopBar().promoPurchaseButton.getBounds(), c.purchase) << where;
        EXPECT_EQ (editor->getTopBar().promoHomeButton.getBounds(), c.home) << where;
        EXPECT_EQ (editor->getSpectrumPanel().getBounds(), c.main) << where;
        EXPECT_EQ (editor->getUpdateIndicator().getBounds(), c.badge) << where;

        if (c.expanded)
        {
            EXPECT_EQ (editor->getStereoPanel().getBounds(), c.upper) << where;
            EXPECT_EQ (editor->getLevelMeter().getBounds(), c.lower) << where;
        }

        for (int g = 0; g < 4; ++g)
            EXPECT_EQ (editor->isGraphShown (g), g == 0 || (c.expanded && g != 3)) << where << " graph " << g;
    }
}

TEST (EditorLayout, SideColumnAndShownGraphsFollowTheMode)
{
    SessionRig rig;
    setStore (0, 0, 0);
    auto editor = rig.makeEditor();
    editor->setExpanded (true);
    editor->setSize (1200, 703);

    // main, upper, lower
    const int expected[4][3] = { { 0, 1, 2 }, { 1, 2, 0 }, { 2, 0, 1 }, { 3, 1, 2 } };

    // Each row of the table is indexed by mode. Mode 1 puts graph 1 in the main area with 2 above
    // 0 at the side; mode 3 keeps 1 and 2 at the side, so graph 0 is the one left out.
    for (int mode = 0; mode < 4; ++mode)
    {
        rig.prefs().mode = mode;
        // Writing the preference moves nothing by itself; this call applies it at once, so the
        // bounds can be read on the next line.
        editor->syncFromState();

        EXPECT_EQ (editor->graph (expected[mode][0])->getBounds(), R (12, 81, 852, 589)) << mode;
        EXPECT_EQ (editor->graph (expected[mode][1])->getBounds(), R (876, 81, 312, 377)) << mode;
        EXPECT_EQ (editor->graph (expected[mode][2])->getBounds(), R (876, 470, 312, 200)) << mode;
        EXPECT_EQ (editor->isGraphShown (0), mode != 3) << "the waveform never stands at the side";
        EXPECT_EQ (editor->isGraphShown (3), mode == 3);
    }

    // An index outside 0 to 3 must simply answer false.
    EXPECT_FALSE (editor->isGraphShown (4));
    EXPECT_FALSE (editor->isGraphShown (-1));

    // Compact: one graph only.
    editor->setExpanded (false);

    for (int mode = 0; mode < 4; ++mode)
    {
        rig.prefs().mode = mode;
        editor->syncFromState();

        for (int g = 0; g < 4; ++g)
            EXPECT_EQ (editor->isGraphShown (g), g == mode) << mode << " " << g;
    }
}

TEST (EditorLayout, RemembersItsSizeAndLayout)
{
    struct Case
    {
        const char* what;
        int width, height, mode;
        bool expandedInState;
        int openWidth, openHeight;
        bool openExpanded;
    };

    // A record is used or dropped as a whole. 50 x 400 with mode 1 is refused for its width, so
    // its mode is ignored too and the compact state decides: 480 x 190. 700 x 400 with mode 1 is
    // accepted, then raised to the expanded minimum of 850 x 498 rather than replaced by the 1200
    // x 703 default.
    const Case cases[] = {
        { "no record, compact state", 0, 0, 0, false, 480, 190, false },
        { "no record, expanded state", 0, 0, 0, true, 1200, 703, true },
        { "a record's layout wins over the state", 900, 530, 1, false, 900, 530, true },
        { "compact record over an expanded state", 600, 237, 0, true, 600, 237, false },
        { "too narrow to be usable", 50, 400, 1, false, 480, 190, false },
        { "mode out of range", 900, 530, 3, false, 480, 190, false },
        { "usable but under the expanded minimum", 700, 400, 1, false, 850, 498, true },
        { "mode 2 counts as compact", 500, 200, 2, true, 500, 200, false },
        { "beyond the largest size", 16384, 10000, 1, false, 16384, 10000, true },
    };

    for (const auto& c : cases)
    {
        SessionRig rig;
        // Seeded before makeEditor, since the opening size is settled while the editor is being
        // built.
        setStore (c.width, c.height, c.mode);
        rig.prefs().expanded = c.expandedInState;
        auto editor = rig.makeEditor();

        EXPECT_EQ (editor->getWidth(), c.openWidth) << c.what;
        EXPECT_EQ (editor->getHeight(), c.openHeight) << c.what;
        EXPECT_EQ (editor->isExpandedLayout(), c.openExpanded) << c.what;
        // The layout that won is written back to the state: a compact record over an expanded
        // state turns the flag to false.
        EXPECT_EQ (static_cast<bool> (rig.prefs().expanded), c.openExpanded) << c.what;

        const auto& rules = c.openExpanded ? OrvexEditor::expandedRules : OrvexEditor::compactRules;
        ASSERT_NE (editor->getConstrainer(), nullptr);
        EXPECT_EQ (editor->getConstrainer()->getMinimumWidth(), rules.minimumWidth) << c.what;
        EXPECT_EQ (editor->getConstrainer()->getMinimumHeight(), rules.minimumHeight) << c.what;
        EXPECT_EQ (editor->getConstrainer()->getMaximumWidth(), 16384) << c.what;
        EXPECT_EQ (editor->getConstrainer()->getMaximumHeight(), 10000) << c.what;
        EXPECT_DOUBLE_EQ (editor->getConstrainer()->getFixedAspectRatio(), rules.aspectRatio) << c.what;
    }
}

TEST (EditorLayout, SwitchingLayoutsTakesEachLayoutsLastSize)
{
    SessionRig rig;
    setStore (0, 0, 0);
    auto editor = rig.makeEditor();
    // This resize is what stores 600 x 237 as the compact size that the switch back returns to.
    editor->setSize (600, 237);

    editor->setExpanded (true);
    EXPECT_EQ (editor->getBounds(), R (0, 0, 1200, 703)) << "no expanded record yet: the default";
    editor->setSize (1000, 586);

    editor->setExpanded (false);
    EXPECT_EQ (editor->getBounds(), R (0, 0, 600, 237));
    editor->setExpanded (true);
    EXPECT_EQ (editor->getBounds(), R (0, 0, 1000, 586));

    // The top-level fields follow the layout now on screen, while sizes keeps one entry per
    // layout: 0 for compact, 1 for expanded. Both entries must survive the switches.
    EXPECT_EQ (windowStore().width, 1000);
    EXPECT_EQ (windowStore().mode, 1);
    EXPECT_EQ (windowStore().sizes[0].width, 600);
    EXPECT_EQ (windowStore().sizes[1].height, 586);
}

// A restored state may flip the layout flag before the next tick applies it: a resize in between
// is recorded under the layout on screen.
TEST (EditorLayout, ResizeBeforeTheTickRecordsTheLayoutOnScreen)
{
    SessionRig rig;
    setStore (0, 0, 0);
    auto editor = rig.makeEditor();
    editor->setSize (600, 237);

    // Only the flag changes here, with no syncFromState, so the editor is still laid out as
    // compact when the resize arrives.
    rig.prefs().expanded = true; // the host's thread restored a state
    editor->setSize (620, 245);

    // Filing by the flag instead would give mode 1 and put 620 into sizes[1], which setStore left
    // at 0.
    EXPECT_EQ (windowStore().mode, 0);
    EXPECT_EQ (windowStore().sizes[0].width, 620);
    EXPECT_EQ (windowStore().sizes[1].width, 0) << "no compact size stored as the expanded record";
}
} // namespace orvex
