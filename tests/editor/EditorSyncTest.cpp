// The editor against changes of the settings record made elsewhere (a restored plug-in state),
// the theme commands and the space bar.
#include "editor/DetachedWindows.h"
#include "plugin/UiPrefs.h"
#include "tests/editor/EditorRig.h"
#include "tests/editor/WindowTestSupport.h"

namespace orvex
{
namespace
{
using test::SessionRig;

// One holder lives for the whole test program, and callers get a reference to its store, so what
// one test sets stays until the next rememberLayout().
korluneui::WindowSizePreferences::Store& editorStore()
{
    static korluneui::WindowSizePreferences holder ("KorluneOrvexWindow");
    return holder.getStore();
}

// The remembered editor record: none when `mode` is negative.
void rememberLayout (int mode)
{
    auto& store = editorStore();
    // Resets every field to its default except the file, so nothing from an earlier case's record
    // survives.
    store = { store.file };

    if (mode >= 0)
    {
        // Mode 1 is the expanded layout at 1200 x 703, mode 0 the compact one at 480 x 190. These
        // are the sizes the tests expect of an editor in each layout.
        store.width = mode == 1 ? 1200 : 480;
        store.height = mode == 1 ? 703 : 190;
        store.mode = mode;
        // Fills the slot of this mode alone; the other mode's slot keeps its default from the
        // reset.
        store.sizes[static_cast<std::size_t> (mode)] = { store.width, store.height, mode };
    }
}
} // namespace

TEST (EditorSync, ARestoredLayoutLosesToTheRememberedOne)
{
    struct Case
    {
        int rememberedMode; // -1: no usable record
        bool startExpanded, restoredExpanded, expectedExpanded;
    };

    // Without a record the restored flag decides. With one, its mode decides: in the third row an
    // editor opened compact, with a compact record, is handed "expanded" and must return to
    // compact. In every row with a record, the record agrees with the layout the editor opens in.
    const Case cases[] = {
        { -1, false, true, true }, { -1, true, false, false }, { 0, false, true, false },
        { 1, true, false, true },  { 1, true, true, true },
    };

    for (const auto& c : cases)
    {
        // Set before the editor is made, so the record is in place both when the editor opens and
        // when it synchronises.
        rememberLayout (c.rememberedMode);
        SessionRig rig;
        rig.prefs().expanded = c.startExpanded;
        auto editor = rig.makeEditor();
        ASSERT_EQ (editor->isExpandedLayout(), c.startExpanded);

        // Changes the flag behind the editor's back, as a restored state does; the call after it
        // is where the editor may notice.
        rig.prefs().expanded = c.restoredExpanded;
        editor->syncIfStateChanged();

        const auto where =
            "remembered " + std::to_string (c.rememberedMode) + ", restored " + std::to_string (c.restoredExpanded);
        EXPECT_EQ (editor->isExpandedLayout(), c.expectedExpanded) << where;
        EXPECT_EQ (rig.prefs().expanded.load(), c.expectedExpanded) << where << ": the winner is written back";
        // The width shows that the window really changed its layout and not just its flag.
        EXPECT_EQ (editor->getWidth(), c.expectedExpanded ? 1200 : 480) << where;
    }
}

namespace
{
// A plug-in state as the host hands it back: the defaults but for the layout, and unpinned.
void restoreState (OrvexProcessor& processor, bool expanded)
{
    juce::XmlElement state ("BexilOrvex");
    state.setAttribute ("mode", 0);
    state.setAttribute ("style", 2);
    state.setAttribute ("smoothing", 1);
    state.setAttribute ("expanded", expanded ? 1 : 0);
    state.setAttribute ("fps", 60);
    state.setAttribute ("pinned", 0);
    state.setAttribute ("colourMap", 0);
    state.setAttribute ("waveformWindow", 2);
    juce::MemoryBlock block;
    // Goes through the processor's real entry point in JUCE's binary XML form, so the parsing of a
    // host's state is exercised along with the editor.
    juce::AudioProcessor::copyXmlToBinary (state, block);
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

bool savedExpanded (OrvexProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto state = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
    // A state that cannot be read back counts as compact.
    return state != nullptr && state->getBoolAttribute ("expanded");
}

// Runs `action` once, the first time the editor changes size: a restore that lands while the
// editor lays out a new layout.
struct OnFirstResize : juce::ComponentListener
{
    OnFirstResize (juce::Component& c, std::function<void()> actionToRun)
        : component (c),
          action (std::move (actionToRun))
    {
        // Listens from construction to destruction and holds the component by reference, so it
        // must be destroyed before the component.
        component.addComponentListener (this);
    }
    ~OnFirstResize() override { component.removeComponentListener (this); }

    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
    {
        // The action is emptied before it runs. A restore can resize the editor again and come
        // back in here; the second entry then finds nothing to run instead of recursing. Plain
        // moves are ignored.
        if (wasResized && action)
            std::exchange (action, nullptr)();
    }

    juce::Component& component;
    std::function<void()> action;
};

// The editor's size, its top bar's layout and the flag the host saves all show one layout.
void expectLayout (SessionRig& rig, OrvexEditor& editor, bool expanded, const std::string& where)
{
    // Compares every place that shows the layout, since a disagreement between any two is the
    // failure these cases look for.
    auto& bar = editor.getTopBar();
    EXPECT_EQ (editor.isExpandedLayout(), expanded) << where;
    EXPECT_EQ (editor.getWidth(), expanded ? 1200 : 480) << where;
    EXPECT_EQ (editor.getHeight(), expanded ? 703 : 190) << where;
    EXPECT_EQ (rig.prefs().expanded.load(), expanded) << where;
    // Asks the processor for its state as a host would when saving, instead of trusting the record
    // a second time.
    EXPECT_EQ (savedExpanded (rig.processor), expanded) << where << ": what the host saves";

    // Mode 0: the expanded bar shows the smoothing stepper in place of the mode box.
    EXPECT_EQ (bar.previousButton.isVisible(), expanded) << where;
    EXPECT_EQ (bar.modeBox.isVisible(), ! expanded) << where;
    // In the expanded bar the box is 270 wide at a reference width of 1400, scaled to 1200 in
    // whole numbers: 270 * 1200 / 1400 = 231. The compact bar has a fixed 104.
    EXPECT_EQ (bar.modeBox.getWidth(), expanded ? 270 * 1200 / 1400 : 104) << where;
    // The tooltip names what a click will do, so it is the opposite of the current layout.
    EXPECT_EQ (bar.expandButton.getTooltip(), expanded ? "Collapse" : "Expand") << where;
}
} // namespace

TEST (EditorSync, EditorTopBarAndSavedStateAgreeWhateverRunsBeforeTheNextTick)
{
    // What runs between the host's restore and the session's next tick.
    struct Order
    {
        const char* name;
        // Receives the restore as a function, so each order decides for itself when the restore
        // lands among its other actions.
        std::function<void (OrvexEditor&, const std::function<void()>& restore)> run;
        // Orders that click Expand end in a different layout than a plain restore does, so this
        // picks their own table of cases.
        bool clicksExpand = false;
    };

    const Order orders[] = {
        { "restore, tick", [] (OrvexEditor&, const std::function<void()>& restore) { restore(); } },
        { "restore, space",
          [] (OrvexEditor& editor, const std::function<void()>& restore)
          {
              restore();
              // The key arrives with the restored flag not yet applied, so the handler meets an
              // editor and a record that disagree.
              editor.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey, {}, ' '));
          } },
        { "restore, menu item",
          [] (OrvexEditor& editor, const std::function<void()>& restore)
          {
              restore();
              // Id 10 sets a style that has nothing to do with the layout; what counts is that a
              // settings result synchronises before the tick does.
              editor.handleSettingsResult (10);
          } },
        { "restore, top-bar click",
          [] (OrvexEditor& editor, const std::function<void()>& restore)
          {
              // What a click on the freeze button does.
              restore();
              auto& freeze = editor.getTopBar().freezeButton;
              // A real click flips the toggle before onClick runs. Both steps are done by hand,
              // and the flip sends no notification, so the handler runs exactly once.
              freeze.setToggleState (! freeze.getToggleState(), juce::dontSendNotification);
              freeze.onClick();
          } },
        { "restore inside the layout switch of an Expand click",
          [] (OrvexEditor& editor, const std::function<void()>& restore)
          {
              // Lives for this one click. The restore then runs from the editor's resize, in the
              // middle of the layout switch.
              OnFirstResize during (editor, restore);
              editor.getTopBar().expandButton.onClick();
          },
          true },
    };

    struct Case
    {
        int rememberedMode; // -1: no usable record
        bool openExpanded, restoredExpanded, expected;
    };

    // Without a record the restored flag wins; with one, the record's layout.
    const std::vector<Case> restores {
        { -1, false, true, true },
        { -1, true, false, false },
        { 0, false, true, false },
        { 1, true, false, true },
    };

    // The restore brings back the layout the click leaves; the click recorded its new layout, and
    // that record wins.
    const std::vector<Case> restoresInsideAClick {
        { -1, false, false, true },
        { -1, true, true, false },
        { 0, false, false, true },
        { 1, true, true, false },
    };

    for (const auto& order : orders)
    {
        // The four plain orders run the first table and the Expand click the second, four cases
        // each. In the click's third case the editor opens compact with a compact record, the
        // click starts to expand it, and the host restores "compact" during the resize. The click
        // has recorded "expanded" by then, so the editor ends expanded.
        for (const auto& c : order.clicksExpand ? restoresInsideAClick : restores)
        {
            const auto expected = c.expected;
            const auto where = std::string (order.name) + ", remembered " + std::to_string (c.rememberedMode)
                + ", opened " + (c.openExpanded ? "expanded" : "compact") + ", restored "
                + (c.restoredExpanded ? "expanded" : "compact");
            SCOPED_TRACE (where);

            // Record, then flag, then editor: both have to be set before the editor opens, because
            // they determine its first layout.
            rememberLayout (c.rememberedMode);
            SessionRig rig;
            rig.prefs().expanded = c.openExpanded;
            auto editor = rig.makeEditor();
            // Adds the editor to the set the session's on-screen test consults and lets the
            // session update its activity before the first tick.
            rig.show (editor.get());
            ASSERT_EQ (editor->isExpandedLayout(), c.openExpanded);

            // The closure refers to local variables, which is fine because the order calls it
            // before returning.
            order.run (*editor, [&] { restoreState (rig.processor, c.restoredExpanded); });
            rig.tick();
            expectLayout (rig, *editor, expected, "after the tick");

            // Applied once: the following ticks find nothing to do (a sync would set the rate to 60).
            rig.prefs().fps = 30;
            for (int i = 0; i < 3; ++i)
                rig.tick();
            EXPECT_EQ (rig.prefs().fps, 30) << "a tick re-synchronised without a change";

            // One click switches.
            editor->getTopBar().expandButton.onClick();
            // One click has to be enough. If flag, bar and editor disagreed, a click might do no
            // more than bring them back together, and the layout would stay.
            expectLayout (rig, *editor, ! expected, "after one Expand click");
            rig.tick();
            // Checked again after a tick, as the session must not take the click's own change for
            // a restored state and undo it.
            expectLayout (rig, *editor, ! expected, "after the click's tick");
        }
    }
}

namespace
{
// Stands in for the framework's VST3 wrapper: a desktop component that holds the editor and tells
// the host's frame a new size only from childBoundsChanged.
struct WrapperStandIn : juce::Component
{
    // JUCE calls this on a parent when a child's bounds change. The test counts the calls and
    // keeps the last size, converted to the wrapper's own coordinates.
    void childBoundsChanged (juce::Component* child) override
    {
        ++reports;
        reported = getLocalArea (child, child->getLocalBounds());
    }

    int reports = 0;
    juce::Rectangle<int> reported;
};
} // namespace

TEST (EditorHostSize, TheWrapperReportsTheRestoredSizeOnceAfterABurstOfReparenting)
{
    // An expanded record makes the editor open at 1200 x 703, while the wrapper starts at the
    // compact size; the two must differ for the report to matter.
    rememberLayout (1);
    SessionRig rig;
    WrapperStandIn wrapper;
    wrapper.setSize (480, 190);
    // Gives the wrapper a native window, so adding the editor puts it under a component that is
    // really on the desktop.
    wrapper.addToDesktop (0);
    ASSERT_TRUE (wrapper.isOnDesktop());

    auto editor = rig.makeEditor();
    ASSERT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1200, 703));

    // A host that reparents the editor several times before the message loop runs.
    for (int i = 0; i < 3; ++i)
    {
        wrapper.addAndMakeVisible (*editor);
        // Attached three times and detached twice: the last pass leaves the editor in the wrapper.
        if (i < 2)
            wrapper.removeChildComponent (editor.get());
    }
    // Attaching may already have reported. From here on, just the reports made while the message
    // loop runs are counted.
    wrapper.reports = 0;

    test::runLoopFor (50);
    // The wrapper has grown to the editor's size, not the editor shrunk to the wrapper's.
    EXPECT_EQ (wrapper.getBounds().getWidth(), 1200);
    EXPECT_EQ (wrapper.getBounds().getHeight(), 703);
    // Three attachments must end in a single report. None would leave the host's frame at the old
    // size.
    EXPECT_EQ (wrapper.reports, 1) << "the host's frame hears of the size once";
    EXPECT_EQ (wrapper.reported, juce::Rectangle<int> (0, 0, 1200, 703));

    // Closed while the call is queued: it does nothing.
    wrapper.removeChildComponent (editor.get());
    wrapper.setSize (480, 190);
    wrapper.addAndMakeVisible (*editor);
    wrapper.reports = 0;
    // A component leaves its parent when deleted, so the queued call finds no editor, and the
    // wrapper has to keep its 480 pixels.
    editor.reset();
    test::runLoopFor (50);
    EXPECT_EQ (wrapper.getWidth(), 480);
    EXPECT_EQ (wrapper.reports, 0);
}

TEST (EditorSync, RestoredSettingsReachTheEditorTheSessionAndTheWindows)
{
    struct Case
    {
        const char* name;
        std::function<void (Preferences&)> restore;
        std::function<void (SessionRig&, OrvexEditor&)> check;
    };

    // Fetches the windows at the time of the check, after openAllDetachedWindows() has made them.
    const auto windows = [] (SessionRig& rig)
    {
        return std::vector<juce::Component*> { rig.session->getSpectrumWindow(), rig.session->getStereoWindow(),
                                               rig.session->getWaveformWindow() };
    };

    const auto colourMapIs = [] (int map)
    {
        return [map] (SessionRig& rig, OrvexEditor& editor)
        {
            // The record itself must hold the valid value. Out of range input is clamped to 0 to 6
            // and written back: 9 becomes 6 and -3 becomes 0.
            EXPECT_EQ (rig.prefs().colourMap, map);
            EXPECT_EQ (editor.getKorluneLookAndFeel().colourMap, map);
            // Looks the theme up from a child panel, which shows that the map reaches components
            // inside the editor and not just its top level.
            EXPECT_EQ (korluneui::Theme::forComponent (editor.getSpectrumPanel()).colourMap, map) << "children";
            EXPECT_EQ (rig.session->getLookAndFeel().colourMap, map);
            EXPECT_EQ (rig.session->getSpectrumWindow()->getKorluneLookAndFeel().colourMap, map);
            EXPECT_EQ (rig.session->getStereoWindow()->getKorluneLookAndFeel().colourMap, map);
            EXPECT_EQ (rig.session->getWaveformWindow()->getKorluneLookAndFeel().colourMap, map);
            EXPECT_FALSE (uiPrefsFile (uiPrefsName).existsAsFile()) << "a restored map is not the user's choice";
        };
    };

    const Case cases[] = {
        { "colour map", [] (Preferences& p) { p.colourMap = 4; }, colourMapIs (4) },
        { "colour map out of range", [] (Preferences& p) { p.colourMap = 9; }, colourMapIs (6) },
        { "colour map below range", [] (Preferences& p) { p.colourMap = -3; }, colourMapIs (0) },
        { "mode", [] (Preferences& p) { p.mode = 3; },
          [] (SessionRig&, OrvexEditor& editor)
          {
              // One graph replaces the other: mode 3 shows its own and hides that of mode 0. The
              // box id is again one above the mode, so 4.
              EXPECT_TRUE (editor.isGraphShown (3));
              EXPECT_FALSE (editor.isGraphShown (0));
              EXPECT_EQ (editor.getTopBar().modeBox.getSelectedId(), 4);
          } },
        { "style", [] (Preferences& p) { p.style = 0; },
          [] (SessionRig& rig, OrvexEditor& editor)
          {
              EXPECT_EQ (editor.getSpectrumPanel().getStyleBox().getSelectedId(), 1);
              // The detached window has a panel and a style box of its own, which must follow the
              // record as well.
              EXPECT_EQ (rig.session->getSpectrumWindow()->getPanel().getStyleBox().getSelectedId(), 1);
          } },
        { "smoothing", [] (Preferences& p) { p.smoothing = 2; },
          [] (SessionRig&, OrvexEditor& editor)
          { EXPECT_EQ (editor.getSpectrumPanel().getSmoothingBox().getSelectedId(), 3); } },
        { "freeze", [] (Preferences& p) { p.frozen = true; },
          [] (SessionRig&, OrvexEditor& editor) { EXPECT_TRUE (editor.getTopBar().freezeButton.getToggleState()); } },
        { "pin", [] (Preferences& p) { p.pinned = false; },
          [windows] (SessionRig& rig, OrvexEditor&)
          {
              for (auto* w : windows (rig))
                  EXPECT_FALSE (w->isAlwaysOnTop()) << w->getName();
          } },
        { "history", [] (Preferences& p) { p.waveformWindow = 0; },
          [] (SessionRig& rig, OrvexEditor& editor)
          {
              EXPECT_EQ (editor.getWaveformPanel().windowIndex, 0);
              EXPECT_EQ (rig.session->getWaveformWindow()->getPanel().windowIndex, 0);
              // As with a restored colour map, a restored history must not be saved as the user's
              // own choice.
              EXPECT_FALSE (uiPrefsFile (uiPrefsName).existsAsFile());
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SessionRig rig;
        auto editor = rig.makeEditor();
        // All windows are open before the restore, so each check can reach them and sees an
        // existing window being updated, not a new one built from the record.
        editor->openAllDetachedWindows();

        // With nothing changed a tick does nothing (a synchronisation would set the rate to 60).
        rig.prefs().fps = 30;
        // The baseline: with the record as the editor last saw it, this call has to leave the rate
        // at 30. Writing the rate itself must not count as a change either.
        editor->syncIfStateChanged();
        EXPECT_EQ (rig.prefs().fps, 30);

        c.restore (rig.prefs());
        editor->syncIfStateChanged();
        // The rate was 30 and still would be without a synchronisation, so 60 proves that the
        // change was noticed.
        EXPECT_EQ (rig.prefs().fps, 60);
        c.check (rig, *editor);
    }
}

TEST (EditorSync, ThemeCommandsReachTheSessionAndTheWindows)
{
    SessionRig rig;
    auto editor = rig.makeEditor();
    editor->openAllDetachedWindows();
    auto* stereo = rig.session->getStereoWindow();
    // The first step below is relative: cycling from 1 has to give 2.
    ASSERT_EQ (editor->getKorluneLookAndFeel().themeIndex, 1);

    // The top bar's theme button cycles and saves; the editor's own command saves only when asked.
    for (const auto& [action, theme, saved] :
         { std::tuple<std::function<void()>, int, int> { [&] { editor->getTopBar().onCycleTheme(); }, 2, 2 },
           std::tuple<std::function<void()>, int, int> { [&] { editor->setTheme (0, false); }, 0, 2 },
           std::tuple<std::function<void()>, int, int> { [&] { editor->setTheme (3, true); }, 3, 3 },
           std::tuple<std::function<void()>, int, int> { [&] { editor->getTopBar().onCycleTheme(); }, 0, 0 } })
    {
        // The steps build on each other. Cycling takes theme 1 to 2 and saves 2; setting 0 without
        // saving leaves 2 in the file; setting 3 with saving stores 3; cycling from 3, the last
        // theme, wraps to 0 and saves it.
        action();
        EXPECT_EQ (editor->getKorluneLookAndFeel().themeIndex, theme);
        EXPECT_EQ (rig.session->getLookAndFeel().themeIndex, theme);
        EXPECT_EQ (rig.session->getSpectrumWindow()->getKorluneLookAndFeel().themeIndex, theme);
        EXPECT_EQ (stereo->getKorluneLookAndFeel().themeIndex, theme);
        EXPECT_EQ (rig.session->getWaveformWindow()->getKorluneLookAndFeel().themeIndex, theme);
        // The window's own background has to match the new palette too, not just the index its
        // look-and-feel reports.
        EXPECT_EQ (stereo->getBackgroundColour(), paletteFor (*stereo).window) << theme;
        EXPECT_EQ (readThemePref (uiPrefsName), saved) << theme;
    }
}

TEST (EditorKeys, SpaceTogglesTheFreezeWhateverTheModifiers)
{
    struct Case
    {
        juce::KeyPress key;
        bool consumed;
    };

    // Every variant carries the key code and the character of a space; just the modifier flags
    // differ.
    const auto space = [] (int mods)
    { return juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys (mods), ' '); };
    const Case cases[] = {
        { space (0), true },
        { space (juce::ModifierKeys::shiftModifier), true },
        { space (juce::ModifierKeys::ctrlModifier), true },
        { space (juce::ModifierKeys::altModifier), true },
        { space (juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier), true },
        { juce::KeyPress ('f'), false },
        { juce::KeyPress (juce::KeyPress::returnKey), false },
        { juce::KeyPress (juce::KeyPress::escapeKey), false },
    };

    // One editor serves all the keys, so the freeze carries over from case to case and each space
    // has to flip whatever the last one left.
    SessionRig rig;
    auto editor = rig.makeEditor();

    for (const auto& c : cases)
    {
        const auto before = rig.prefs().frozen.load();
        // The return value tells JUCE whether the key was used. An unused key such as Escape or
        // Return must yield false so that it can travel on to other handlers.
        EXPECT_EQ (editor->keyPressed (c.key), c.consumed) << c.key.getTextDescription();
        EXPECT_EQ (rig.prefs().frozen.load(), c.consumed ? ! before : before) << c.key.getTextDescription();
        // The button must agree with the record after every key, including those that change
        // nothing.
        EXPECT_EQ (editor->getTopBar().freezeButton.getToggleState(), rig.prefs().frozen.load())
            << c.key.getTextDescription();
    }
}

} // namespace orvex
