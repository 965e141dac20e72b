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

korluneui::WindowSizePreferences::Store& editorStore()
{
    static korluneui::WindowSizePreferences holder ("KorluneOrvexWindow");
    return holder.getStore();
}

// The remembered editor record: none when `mode` is negative.
void rememberLayout (int mode)
{
    auto& store = editorStore();
    store = { store.file };

    if (mode >= 0)
    {
        store.width = mode == 1 ? 1200 : 480;
        store.height = mode == 1 ? 703 : 190;
        store.mode = mode;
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

    const Case cases[] = {
        { -1, false, true, true }, { -1, true, false, false }, { 0, false, true, false },
        { 1, true, false, true },  { 1, true, true, true },
    };

    for (const auto& c : cases)
    {
        rememberLayout (c.rememberedMode);
        SessionRig rig;
        rig.prefs().expanded = c.startExpanded;
        auto editor = rig.makeEditor();
        ASSERT_EQ (editor->isExpandedLayout(), c.startExpanded);

        rig.prefs().expanded = c.restoredExpanded;
        editor->syncIfStateChanged();

        const auto where =
            "remembered " + std::to_string (c.rememberedMode) + ", restored " + std::to_string (c.restoredExpanded);
        EXPECT_EQ (editor->isExpandedLayout(), c.expectedExpanded) << where;
        EXPECT_EQ (rig.prefs().expanded.load(), c.expectedExpanded) << where << ": the winner is written back";
        EXPECT_EQ (editor->getWidth(), c.expectedExpanded ? 1200 : 480) << where;
    }
}

TEST (EditorSync, RestoredSettingsReachTheEditorTheSessionAndTheWindows)
{
    struct Case
    {
        const char* name;
        std::function<void (Preferences&)> restore;
        std::function<void (SessionRig&, OrvexEditor&)> check;
    };

    const auto windows = [] (SessionRig& rig)
    {
        return std::vector<juce::Component*> { rig.session->getSpectrumWindow(), rig.session->getStereoWindow(),
                                               rig.session->getWaveformWindow() };
    };

    const auto colourMapIs = [] (int map)
    {
        return [map] (SessionRig& rig, OrvexEditor& editor)
        {
            EXPECT_EQ (rig.prefs().colourMap, map);
            EXPECT_EQ (editor.getKorluneLookAndFeel().colourMap, map);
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
              EXPECT_TRUE (editor.isGraphShown (3));
              EXPECT_FALSE (editor.isGraphShown (0));
              EXPECT_EQ (editor.getTopBar().modeBox.getSelectedId(), 4);
          } },
        { "style", [] (Preferences& p) { p.style = 0; },
          [] (SessionRig& rig, OrvexEditor& editor)
          {
              EXPECT_EQ (editor.getSpectrumPanel().getStyleBox().getSelectedId(), 1);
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
              EXPECT_FALSE (uiPrefsFile (uiPrefsName).existsAsFile());
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SessionRig rig;
        auto editor = rig.makeEditor();
        editor->openAllDetachedWindows();

        // With nothing changed a tick does nothing (a synchronisation would set the rate to 60).
        rig.prefs().fps = 30;
        editor->syncIfStateChanged();
        EXPECT_EQ (rig.prefs().fps, 30);

        c.restore (rig.prefs());
        editor->syncIfStateChanged();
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
    ASSERT_EQ (editor->getKorluneLookAndFeel().themeIndex, 1);

    // The top bar's theme button cycles and saves; the editor's own command saves only when asked.
    for (const auto& [action, theme, saved] :
         { std::tuple<std::function<void()>, int, int> { [&] { editor->getTopBar().onCycleTheme(); }, 2, 2 },
           std::tuple<std::function<void()>, int, int> { [&] { editor->setTheme (0, false); }, 0, 2 },
           std::tuple<std::function<void()>, int, int> { [&] { editor->setTheme (3, true); }, 3, 3 },
           std::tuple<std::function<void()>, int, int> { [&] { editor->getTopBar().onCycleTheme(); }, 0, 0 } })
    {
        action();
        EXPECT_EQ (editor->getKorluneLookAndFeel().themeIndex, theme);
        EXPECT_EQ (rig.session->getLookAndFeel().themeIndex, theme);
        EXPECT_EQ (rig.session->getSpectrumWindow()->getKorluneLookAndFeel().themeIndex, theme);
        EXPECT_EQ (stereo->getKorluneLookAndFeel().themeIndex, theme);
        EXPECT_EQ (rig.session->getWaveformWindow()->getKorluneLookAndFeel().themeIndex, theme);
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

    SessionRig rig;
    auto editor = rig.makeEditor();

    for (const auto& c : cases)
    {
        const auto before = rig.prefs().frozen.load();
        EXPECT_EQ (editor->keyPressed (c.key), c.consumed) << c.key.getTextDescription();
        EXPECT_EQ (rig.prefs().frozen.load(), c.consumed ? ! before : before) << c.key.getTextDescription();
        EXPECT_EQ (editor->getTopBar().freezeButton.getToggleState(), rig.prefs().frozen.load())
            << c.key.getTextDescription();
    }
}

} // namespace orvex
