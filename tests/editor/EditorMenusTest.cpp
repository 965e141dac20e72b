// The editor's settings and colour menus: every entry as it opens, and what each result does to
// the settings record and the per-user files.
#include "editor/DetachedWindows.h"
#include "plugin/UiPrefs.h"
#include "tests/editor/EditorRig.h"
#include "tests/editor/WindowTestSupport.h"

#include <functional>
#include <vector>

namespace orvex
{
namespace
{
using test::SessionRig;

// One line per entry: "id text", " [x]" when ticked, " (off)" when disabled; sub-menus indent
// their entries, section headers start with "# ", separators read "---".
void describe (const juce::PopupMenu& menu, std::vector<std::string>& lines, const std::string& indent = {})
{
    // The iterator starts before the first item, so next() runs ahead of every getItem(). It does
    // not enter sub-menus by itself; the branch for them below recurses instead, which is what
    // lets their entries be indented.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();

        // The kind of item is settled before its id is printed: separators, headers and sub-menus
        // get lines of their own form, and what is left is an entry the user can choose.
        if (item.isSeparator)
            lines.push_back (indent + "---");
        else if (item.isSectionHeader)
            lines.push_back (indent + "# " + item.text.toStdString());
        else if (item.subMenu != nullptr)
        {
            // A sub-menu's own line shows neither id, tick nor enabled state; those appear on the
            // entries inside it.
            lines.push_back (indent + "> " + item.text.toStdString());
            // Each level adds two spaces, which is why the expected lists spell theme entries as "
            // 40 White".
            describe (*item.subMenu, lines, indent + "  ");
        }
        else
            lines.push_back (indent + std::to_string (item.itemID) + " " + item.text.toStdString()
                             + (item.isTicked ? " [x]" : "") + (item.isEnabled ? "" : " (off)"));
    }
}

// Wraps the recursive overload, whose `lines` parameter has no default, so a call with the menu
// alone lands here. The top level has no indent.
std::vector<std::string> describe (const juce::PopupMenu& menu)
{
    std::vector<std::string> lines;
    describe (menu, lines);
    return lines;
}

// The seven colour entries in menu order. The id is 60 plus the map's index, so `ticked` 5 yields
// "65 Spectral [x]". The indent is two spaces inside the settings menu and empty in the
// stand-alone colour menu.
std::vector<std::string> colourLines (int ticked, const std::string& indent)
{
    const char* names[] = { "KORLUNE Blue", "Ice", "Heat", "Mint", "Violet", "Spectral", "Monochrome" };
    std::vector<std::string> lines;
    lines.reserve (7);

    for (int i = 0; i < 7; ++i)
        lines.push_back (indent + std::to_string (60 + i) + " " + names[i] + (i == ticked ? " [x]" : ""));

    return lines;
}

// Concatenates the parts in the order given, so the shared colour entries can sit in the middle of
// a literal list.
std::vector<std::string> join (std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert (all.end(), part.begin(), part.end());
    return all;
}

// The per-user file that holds the theme and colour settings. It is on disk and outlives a rig, so
// the tests that check whether a result created it delete it first.
juce::File uiFile()
{
    return uiPrefsFile (uiPrefsName);
}
} // namespace

TEST (EditorMenus, SettingsMenuAsItOpens)
{
    SessionRig rig;
    auto editor = rig.makeEditor();

    // The ticks show the settings a new editor starts with. Each group's id is a base plus a
    // zero-based index: theme 1 is 41, colour map 0 is 60, history 2 is 72, style 2 is 12.
    // Smoothing counts from id 1, so value 1 is id 2.
    const auto expected =
        join ({ { "> Theme", "  40 White", "  41 Light gray [x]", "  42 Dark gray", "  43 Graphite", "> Colors" },
                colourLines (0, "  "),
                { "> Waveform history",
                  "  70 1 seconds",
                  "  71 2 seconds",
                  "  72 4 seconds (default) [x]",
                  "  73 8 seconds",
                  "# Smoothing",
                  "1 Fast",
                  "2 Medium [x]",
                  "3 Slow",
                  "---",
                  "# Spectrum / Waveform",
                  "10 Line",
                  "11 Fill",
                  "12 Line + Fill [x]",
                  "---",
                  "30 Detached windows always on top [x]",
                  "31 Open Spectrum Window",
                  "32 Open Stereo Window",
                  "33 Open Waveform Window",
                  "21 60 FPS display [x] (off)",
                  "---",
                  "# Updates",
                  "200 Check for updates...",
                  "201 Automatically check for updates [x]" } });
    // Comparing the whole list also pins the order of the entries, the separators and the absence
    // of extra items.
    EXPECT_EQ (describe (editor->buildSettingsMenu()), expected);

    // Other settings move the ticks; the open items stay unticked while their windows are open.
    editor->setTheme (3, false);
    // The record is written directly, without going through a menu result, so the second menu has
    // to take its ticks from the record as it stands when the menu is built. Index 5 moves the
    // colour tick to id 65, history 0 to id 70, smoothing 2 to id 3 and style 0 to id 10.
    rig.prefs().colourMap = 5;
    rig.prefs().waveformWindow = 0;
    rig.prefs().smoothing = 2;
    rig.prefs().style = 0;
    rig.prefs().pinned = false;
    rig.checker.setAutomatic (false);
    rig.session->openSpectrumWindow (*editor);
    rig.session->openStereoWindow (*editor);
    rig.session->openWaveformWindow (*editor);

    // The frame rate item reads the same in both lists: ticked and disabled, whatever the other
    // settings are.
    const auto moved =
        join ({ { "> Theme", "  40 White", "  41 Light gray", "  42 Dark gray", "  43 Graphite [x]", "> Colors" },
                colourLines (5, "  "),
                { "> Waveform history",
                  "  70 1 seconds [x]",
                  "  71 2 seconds",
                  "  72 4 seconds (default)",
                  "  73 8 seconds",
                  "# Smoothing",
                  "1 Fast",
                  "2 Medium",
                  "3 Slow [x]",
                  "---",
                  "# Spectrum / Waveform",
                  "10 Line [x]",
                  "11 Fill",
                  "12 Line + Fill",
                  "---",
                  "30 Detached windows always on top",
                  "31 Open Spectrum Window",
                  "32 Open Stereo Window",
                  "33 Open Waveform Window",
                  "21 60 FPS display [x] (off)",
                  "---",
                  "# Updates",
                  "200 Check for updates...",
                  "201 Automatically check for updates" } });
    EXPECT_EQ (describe (editor->buildSettingsMenu()), moved);
}

TEST (EditorMenus, ColourMenuAsItOpens)
{
    SessionRig rig;
    auto editor = rig.makeEditor();

    // The first, a middle and the last map. One editor serves all three, so a menu kept from an
    // earlier call would show the wrong tick.
    for (const auto map : { 0, 3, 6 })
    {
        rig.prefs().colourMap = map;
        // The same seven entries as in the settings menu, but at the top level and under a header
        // instead of in a sub-menu.
        EXPECT_EQ (describe (editor->buildColourMenu()), join ({ { "# COLORS" }, colourLines (map, "") })) << map;
    }
}

TEST (EditorMenus, SettingsResultsAndWhatTheyWrite)
{
    // One menu result and its expected effects. Checks that differ by kind of setting are a
    // function; the two effects common to all results are flags tested in the loop.
    struct Case
    {
        int id;
        // What the result must have done, with the editor and its rig.
        std::function<void (SessionRig&, OrvexEditor&, const std::string& where)> check;
        // Whether the per-user file exists afterwards. It is deleted before each case, so its
        // existence means this result wrote it.
        bool writesUiFile;
        bool syncs;
    };

    // These helpers return the check for one expected value. The value is captured by copy because
    // the check is stored in the table and runs after the helper has returned.
    const auto themeIs = [] (int theme)
    {
        return [theme] (SessionRig& rig, OrvexEditor& editor, const std::string& where)
        {
            EXPECT_EQ (editor.getKorluneLookAndFeel().themeIndex, theme) << where;
            EXPECT_EQ (rig.session->getLookAndFeel().themeIndex, theme) << where;
            // Reading the file back shows that the theme was saved, not just applied to the two
            // look-and-feels.
            EXPECT_EQ (readThemePref (uiPrefsName), theme) << where;
        };
    };

    const auto colourIs = [] (int map)
    {
        return [map] (SessionRig& rig, OrvexEditor& editor, const std::string& where)
        {
            EXPECT_EQ (rig.prefs().colourMap, map) << where;
            EXPECT_EQ (editor.getKorluneLookAndFeel().colourMap, map) << where;
            EXPECT_EQ (rig.session->getLookAndFeel().colourMap, map) << where;
            // The reader returns colour map and history together. After a colour result the
            // history must still read as 2, its starting value.
            EXPECT_EQ (readColourPrefs(), std::make_pair (map, 2)) << where;
        };
    };

    const auto historyIs = [] (int index)
    {
        return [index] (SessionRig& rig, OrvexEditor& editor, const std::string& where)
        {
            EXPECT_EQ (rig.prefs().waveformWindow, index) << where;
            EXPECT_EQ (editor.getWaveformPanel().windowIndex, index) << where;
            // The mirror of the colour check: the map stays 0 while the history takes the new
            // index. Id 73 gives 73 - 70 = 3, so the pair is (0, 3).
            EXPECT_EQ (readColourPrefs(), std::make_pair (0, index)) << where;
        };
    };

    const auto smoothingIs = [] (int value)
    {
        return [value] (SessionRig& rig, OrvexEditor& editor, const std::string& where)
        {
            EXPECT_EQ (rig.prefs().smoothing, value) << where;
            EXPECT_EQ (rig.prefs().displayedSmoothing, 0) << where << ": the top bar's stepper keeps its place";
            // Combo box ids are one above the stored value, since JUCE keeps id 0 for "nothing
            // selected". Menu id 3 stores smoothing 2 and selects box id 3.
            EXPECT_EQ (editor.getSpectrumPanel().getSmoothingBox().getSelectedId(), value + 1) << where;
        };
    };

    const auto styleIs = [] (int value)
    {
        return [value] (SessionRig& rig, OrvexEditor& editor, const std::string& where)
        {
            EXPECT_EQ (rig.prefs().style, value) << where;
            // The same offset as for smoothing: menu id 11 stores style 1 and selects box id 2.
            EXPECT_EQ (editor.getSpectrumPanel().getStyleBox().getSelectedId(), value + 1) << where;
        };
    };

    // `auto` lets one helper take getters with different return types, as each window has a class
    // of its own. The getter runs inside the check, after the result was handled, because before
    // that there is no window to fetch.
    const auto opens = [] (auto get)
    {
        return [get] (SessionRig& rig, OrvexEditor&, const std::string& where)
        {
            auto* window = get (*rig.session);
            // A failed ASSERT leaves just this lambda, so the loop's remaining checks for the case
            // still run.
            ASSERT_NE (window, nullptr) << where;
            EXPECT_TRUE (window->isVisible()) << where;
        };
    };

    // The starting values, the same ones the first test finds ticked, and no detached window open.
    const auto unchanged = [] (SessionRig& rig, OrvexEditor& editor, const std::string& where)
    {
        EXPECT_EQ (rig.prefs().smoothing, 1) << where;
        EXPECT_EQ (rig.prefs().style, 2) << where;
        EXPECT_EQ (rig.prefs().colourMap, 0) << where;
        EXPECT_EQ (rig.prefs().waveformWindow, 2) << where;
        EXPECT_TRUE (rig.prefs().pinned) << where;
        EXPECT_EQ (editor.getKorluneLookAndFeel().themeIndex, 1) << where;
        EXPECT_FALSE (rig.session->hasSpectrumWindow() || rig.session->hasStereoWindow()
                      || rig.session->hasWaveformWindow())
            << where;
    };

    // Expected values are the id less its group's base: 43 is theme 3, 64 is colour map 4, 73 is
    // history 3. Id 60 picks the map already in force and must write the file all the same. Themes
    // write without synchronising; smoothing, style, pin and window items synchronise without
    // writing.
    const Case cases[] = {
        { 40, themeIs (0), true, false },
        { 42, themeIs (2), true, false },
        { 43, themeIs (3), true, false },
        { 60, colourIs (0), true, true },
        { 64, colourIs (4), true, true },
        { 66, colourIs (6), true, true },
        { 70, historyIs (0), true, true },
        { 73, historyIs (3), true, true },
        { 1, smoothingIs (0), false, true },
        { 2, smoothingIs (1), false, true },
        { 3, smoothingIs (2), false, true },
        { 10, styleIs (0), false, true },
        { 11, styleIs (1), false, true },
        { 30, [] (SessionRig& rig, OrvexEditor&, const std::string& w) { EXPECT_FALSE (rig.prefs().pinned) << w; },
          false, true },
        { 31, opens ([] (OrvexSession& s) { return s.getSpectrumWindow(); }), false, true },
        { 32, opens ([] (OrvexSession& s) { return s.getStereoWindow(); }), false, true },
        { 33, opens ([] (OrvexSession& s) { return s.getWaveformWindow(); }), false, true },
        // The disabled item and unknown ids only synchronise; a dismissed menu does nothing.
        { 21, unchanged, false, true },
        { 99, unchanged, false, true },
        { 0, unchanged, false, false },
    };

    for (const auto& c : cases)
    {
        // A new processor reads the colour settings from the file a case before wrote.
        uiFile().deleteFile();
        SessionRig rig;
        auto editor = rig.makeEditor();
        // Ids 2 and 3 set the smoothing to 1 and 2, so a handler that also moved the stepper's
        // value would be seen against this 0.
        rig.prefs().displayedSmoothing = 0;
        // Every synchronisation sets the frame rate back to 60: it tells whether one ran.
        rig.prefs().fps = 30;

        // Passes the id straight to the handler, with no menu on screen. JUCE reports 0 for a menu
        // that was dismissed without a choice.
        editor->handleSettingsResult (c.id);
        const auto where = "id " + std::to_string (c.id);
        c.check (rig, *editor, where);
        EXPECT_EQ (uiFile().existsAsFile(), c.writesUiFile) << where;
        EXPECT_EQ (rig.prefs().fps, c.syncs ? 60 : 30) << where;
        // Messages for the user land in the rig's list through the presenter makeEditor installs;
        // no settings result here may raise one.
        EXPECT_TRUE (rig.messages.isEmpty()) << where;
    }
}

TEST (EditorMenus, PinReachesEveryOpenWindow)
{
    SessionRig rig;
    auto editor = rig.makeEditor();
    editor->openAllDetachedWindows();

    // The casts give all three pointers one type, without which the braced list could not be
    // deduced. The pointers are taken once, so the toggles below have to act on these same
    // windows.
    const auto windows = { static_cast<juce::Component*> (rig.session->getSpectrumWindow()),
                           static_cast<juce::Component*> (rig.session->getStereoWindow()),
                           static_cast<juce::Component*> (rig.session->getWaveformWindow()) };

    // The setting starts as pinned, so the first toggle unpins: the list holds the value expected
    // after each of three toggles.
    for (const auto pinned : { false, true, false })
    {
        editor->handleSettingsResult (30);
        EXPECT_EQ (rig.prefs().pinned.load(), pinned);

        for (auto* window : windows)
        {
            EXPECT_EQ (window->isAlwaysOnTop(), pinned) << window->getName();
            // JUCE may have to recreate the native window to change this flag, and the window has
            // to stay shown through that.
            EXPECT_TRUE (window->isVisible()) << window->getName();
        }
    }
}

TEST (EditorMenus, UpdateItems)
{
    SessionRig rig;
    auto editor = rig.makeEditor();
    const auto file = korluneupdates::updatePreferencesFile();
    // The rest of the test counts on starting from "on": the first toggle must switch off and the
    // second back on.
    ASSERT_TRUE (rig.checker.isAutomatic());

    // Off: stored, and no check asked for (the counter moves once, for the setting).
    auto before = rig.checker.getState().changeCounter;
    editor->handleSettingsResult (201);
    EXPECT_FALSE (rig.checker.isAutomatic());
    // The exact text is compared, so a change in spacing or an added key in this file has to be
    // made here too.
    EXPECT_EQ (file.loadFileAsString(), "{\"automatic\":false}");
    EXPECT_EQ (rig.checker.getState().changeCounter, before + 1);
    EXPECT_EQ (rig.checker.getState().status, korluneupdates::Checker::idle);

    editor->handleSettingsResult (201);
    EXPECT_TRUE (rig.checker.isAutomatic());
    EXPECT_EQ (file.loadFileAsString(), "{\"automatic\":true}");

    // Checks are off in the tests' environment: asking changes nothing the user sees.
    before = rig.checker.getState().changeCounter;
    editor->handleSettingsResult (200);
    EXPECT_EQ (rig.checker.getState().status, korluneupdates::Checker::idle);
    EXPECT_EQ (rig.checker.getState().changeCounter, before);
    EXPECT_TRUE (rig.messages.isEmpty());
    // The update setting has its own file; neither toggling nor asking for a check may create the
    // one for theme and colours.
    EXPECT_FALSE (uiFile().existsAsFile());
}

TEST (EditorMenus, ColourResults)
{
    // Accepted ids map to id - 60; -1 marks an id that must be ignored. 59 and 67 lie just outside
    // the range 60 to 66, 0 is a dismissed menu, and 1 means something in the settings menu but
    // not in this one.
    for (const auto& [id, map] : { std::pair { 60, 0 }, std::pair { 62, 2 }, std::pair { 66, 6 }, std::pair { 0, -1 },
                                   std::pair { 59, -1 }, std::pair { 67, -1 }, std::pair { 1, -1 } })
    {
        uiFile().deleteFile();
        SessionRig rig;
        auto editor = rig.makeEditor();
        // An open window adds a third look-and-feel that the new map has to reach, next to the
        // editor's and the session's.
        rig.session->openSpectrumWindow (*editor);
        rig.prefs().fps = 30;

        editor->handleColourResult (id);
        // An ignored id leaves the starting map, 0, in place everywhere.
        const auto expected = map < 0 ? 0 : map;
        EXPECT_EQ (rig.prefs().colourMap, expected) << id;
        EXPECT_EQ (editor->getKorluneLookAndFeel().colourMap, expected) << id;
        EXPECT_EQ (rig.session->getLookAndFeel().colourMap, expected) << id;
        EXPECT_EQ (rig.session->getSpectrumWindow()->getKorluneLookAndFeel().colourMap, expected) << id;
        EXPECT_EQ (uiFile().existsAsFile(), map >= 0) << id;
        // An ignored id does not even synchronise here, unlike an unknown id in the settings menu,
        // where 99 does.
        EXPECT_EQ (rig.prefs().fps, map >= 0 ? 60 : 30) << id;

        if (map >= 0)
        {
            // The stored map is compared just for accepted ids, since the others must leave no
            // file to read.
            EXPECT_EQ (readColourPrefs().first, map) << id;
        }
    }
}
} // namespace orvex
