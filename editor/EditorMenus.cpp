// Members of OrvexEditor (editor/OrvexEditor.h): the settings and colour menus, the space-bar
// freeze, the synchronisation with the settings record, the detached windows' commands and the
// update results.
#include "editor/DetachedWindows.h"
#include "editor/OrvexEditor.h"
#include "plugin/UiPrefs.h"

namespace
{
// First ids of the menu's ranges: smoothing uses 1 to 3, style 10 to 12, themes 40 to 43, history
// 70 to 73. Id 0 must stay free, as it means a dismissed menu. Colour maps start at 60, so there
// is room for ten; an eleventh would take id 70 from the history, because handleSettingsResult
// tests the colours first.
constexpr int themeItems = 40, colourItems = 60, historyItems = 70, smoothingItems = 1, styleItems = 10;
constexpr int pinItem = 30, openSpectrumItem = 31, openStereoItem = 32, openWaveformItem = 33, fpsItem = 21;
constexpr int checkNowItem = 200, automaticItem = 201;

// Four names, matching the loop in buildSettingsMenu and the four theme ids handleSettingsResult
// accepts.
const char* const themeNames[] = { "White", "Light gray", "Dark gray", "Graphite" };

void addColourItems (juce::PopupMenu& menu, int selected)
{
    for (int map = 0; map < korluneui::Theme::numColourMaps; ++map)
        menu.addItem (colourItems + map, korluneui::colourMapName (map), true, selected == map);
}
} // namespace

// Brings the controls and panels in line with prefs and records in synced what was applied. Each
// field syncIfStateChanged compares must be copied here, or that function would find a difference
// on every call.
void OrvexEditor::syncFromState()
{
    prefs.fps = 60;
    synced.mode = prefs.mode;
    synced.style = prefs.style;
    synced.smoothing = prefs.smoothing;
    synced.frozen = prefs.frozen;
    synced.pinned = prefs.pinned;

    if (lookAndFeel.colourMap != prefs.colourMap)
    {
        // A restored record may hold an index out of range. The limited value is written back to
        // prefs before synced copies it below, so that both agree.
        const auto map = juce::jlimit (0, korluneui::Theme::numColourMaps - 1, prefs.colourMap.load());
        prefs.colourMap = map;
        lookAndFeel.setColourMap (map);
        sendLookAndFeelChange();
        // false: this follows a value already in the record, so it is not saved as a choice of the
        // user's.
        session->setColourMap (map, false);
        repaint();
    }

    synced.colourMap = prefs.colourMap;
    synced.waveformWindow = prefs.waveformWindow;

    topBar.refresh();
    spectrumPanel.syncControls();
    session->refreshDetachedWindows();

    if (waveformPanel.windowIndex != prefs.waveformWindow)
    {
        waveformPanel.windowIndex = prefs.waveformWindow;
        // The new history length leaves the panel's bounds as they were, so no layout would run
        // without this call.
        waveformPanel.resized();
    }

    waveformPanel.repaint();
    resized();
    repaint();
}

// Applies changes made to prefs from outside the editor's own handlers, such as a restored state.
// A layout change is dealt with alone, and the other fields are not compared in that call.
void OrvexEditor::syncIfStateChanged()
{
    if (prefs.expanded != appliedExpanded)
    {
        const auto& stored = sizePreferences.getStore();
        auto expanded = static_cast<bool> (prefs.expanded);

        // The remembered window layout wins over one that arrives with a restored state.
        if (korluneui::WindowSizePreferences::isValidSize (stored.width, stored.height, stored.mode))
            expanded = stored.mode == 1;

        // If the restored state says compact but the remembered size is valid with mode 1, the
        // editor is set to expanded.
        setExpanded (expanded);
        return;
    }

    if (prefs.mode != synced.mode || prefs.style != synced.style || prefs.smoothing != synced.smoothing
        || prefs.frozen != synced.frozen || prefs.pinned != synced.pinned || prefs.colourMap != synced.colourMap
        || prefs.waveformWindow != synced.waveformWindow)
        syncFromState();
}

// Shows on each detach button whether its window exists. No notification is sent, so setting the
// state does not act like a click on the button.
void OrvexEditor::syncDetachButtons()
{
    spectrumPanel.getDetachButton().setToggleState (session->hasSpectrumWindow(), juce::dontSendNotification);
    stereoPanel.getDetachButton().setToggleState (session->hasStereoWindow(), juce::dontSendNotification);
    waveformPanel.getDetachButton().setToggleState (session->hasWaveformWindow(), juce::dontSendNotification);
}

bool OrvexEditor::keyPressed (const juce::KeyPress& key)
{
    // Any modifiers: shift-space freezes too.
    if (key.getKeyCode() != juce::KeyPress::spaceKey)
        return false;

    prefs.frozen = ! prefs.frozen;
    // Syncing at once also updates synced.frozen, so syncIfStateChanged does not repeat the work.
    syncFromState();
    return true;
}

juce::PopupMenu OrvexEditor::buildSettingsMenu()
{
    juce::PopupMenu themes, colours, history, menu;

    for (auto* m : { &themes, &colours, &history, &menu })
        m->setLookAndFeel (&lookAndFeel);

    for (int i = 0; i < 4; ++i)
        themes.addItem (themeItems + i, themeNames[i], true, lookAndFeel.themeIndex == i);

    addColourItems (colours, prefs.colourMap);

    // The index is a power of two: 0 to 3 give 1, 2, 4 and 8 seconds, and index 2, 4 seconds, is
    // marked as the default.
    for (int i = 0; i < 4; ++i)
        history.addItem (historyItems + i,
                         juce::String (1 << i) + " seconds" + (i == 2 ? juce::String (" (default)") : juce::String()),
                         true, prefs.waveformWindow == i);

    menu.addSubMenu ("Theme", themes);
    menu.addSubMenu ("Colors", colours);
    menu.addSubMenu ("Waveform history", history);
    menu.addSectionHeader ("Smoothing");
    menu.addItem (smoothingItems + 0, "Fast", true, prefs.smoothing == 0);
    menu.addItem (smoothingItems + 1, "Medium", true, prefs.smoothing == 1);
    menu.addItem (smoothingItems + 2, "Slow", true, prefs.smoothing == 2);
    menu.addSeparator();
    menu.addSectionHeader ("Spectrum / Waveform");
    menu.addItem (styleItems + 0, "Line", true, prefs.style == 0);
    menu.addItem (styleItems + 1, "Fill", true, prefs.style == 1);
    menu.addItem (styleItems + 2, "Line + Fill", true, prefs.style == 2);
    menu.addSeparator();
    menu.addItem (pinItem, "Detached windows always on top", true, prefs.pinned);
    menu.addItem (openSpectrumItem, "Open Spectrum Window", true, false);
    menu.addItem (openStereoItem, "Open Stereo Window", true, false);
    menu.addItem (openWaveformItem, "Open Waveform Window", true, false);
    // Disabled and ticked: it only informs, as syncFromState sets the rate to 60 each time. It
    // cannot be chosen, so the handler has no branch for it.
    menu.addItem (fpsItem, "60 FPS display", false, true);
    menu.addSeparator();
    menu.addSectionHeader ("Updates");
    menu.addItem (checkNowItem, "Check for updates...", true, false);
    menu.addItem (automaticItem, "Automatically check for updates", true, checker.isAutomatic());
    return menu;
}

juce::PopupMenu OrvexEditor::buildColourMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&lookAndFeel);
    menu.addSectionHeader ("COLORS");
    addColourItems (menu, prefs.colourMap);
    return menu;
}

void OrvexEditor::openSettings()
{
    // The menu is asynchronous and the editor may be closed while it is open. The SafePointer
    // turns null then, and the result is dropped.
    juce::Component::SafePointer<OrvexEditor> self (this);
    buildSettingsMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&topBar.settingsButton),
                                       [self] (int id)
                                       {
                                           if (self != nullptr && id != 0)
                                               self->handleSettingsResult (id);
                                       });
}

void OrvexEditor::openColours()
{
    juce::Component::SafePointer<OrvexEditor> self (this);
    // No test for 0 in this callback: handleColourResult rejects every id outside the colour
    // range, and 0 is one of them.
    buildColourMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&topBar.coloursButton),
                                     [self] (int id)
                                     {
                                         if (self != nullptr)
                                             self->handleColourResult (id);
                                     });
}

// Does not limit the index. The menu handlers check the id's range first, and setColourMap clamps
// before calling. synced is left alone here, so a caller that does not sync leaves that to the
// next syncIfStateChanged.
void OrvexEditor::applyColourMap (int map, bool save)
{
    prefs.colourMap = map;
    lookAndFeel.setColourMap (map);
    sendLookAndFeelChange();
    session->setColourMap (map, save);
    repaint();
}

// The theme is not among the fields kept in synced, so its callers need no syncFromState
// afterwards.
void OrvexEditor::applyTheme (int theme, bool save)
{
    lookAndFeel.setTheme (theme);
    sendLookAndFeelChange();
    session->setTheme (theme, save);
    repaint();
}

void OrvexEditor::handleSettingsResult (int id)
{
    if (id == 0)
        return;

    if (id == automaticItem)
    {
        checker.setAutomatic (! checker.isAutomatic());

        // Read again after the switch: turning automatic checks on starts one straight away,
        // turning them off starts none.
        if (checker.isAutomatic())
            checker.request (false);

        return;
    }

    if (id == checkNowItem)
    {
        // Set before showUpdateResult, which shows a message only while this flag is up. If the
        // check has no result yet, the flag stays up and timerCallback reports the outcome when
        // the change counter moves.
        manualUpdateCheck = true;
        checker.request (true);
        showUpdateResult();
        return;
    }

    if (id >= themeItems && id < themeItems + 4)
    {
        applyTheme (id - themeItems, true);
        return;
    }

    // Each range maps back by subtracting its first id: 72 is history index 2, or 4 seconds. These
    // branches change prefs or open a window, then share the sync at the end.
    if (id >= colourItems && id < colourItems + korluneui::Theme::numColourMaps)
        applyColourMap (id - colourItems, true);
    else if (id >= historyItems && id < historyItems + 4)
    {
        prefs.waveformWindow = id - historyItems;
        // Both values are written together, so the current colour map goes along with the new
        // history length.
        orvex::writeColourPrefs (prefs.colourMap, prefs.waveformWindow);
    }
    else if (id >= smoothingItems && id < smoothingItems + 3)
        prefs.smoothing = id - smoothingItems; // the top bar's stepper keeps its own position
    else if (id >= styleItems && id < styleItems + 3)
        prefs.style = id - styleItems;
    else if (id == pinItem)
        prefs.pinned = ! prefs.pinned;
    else if (id == openSpectrumItem)
        session->openSpectrumWindow (*this);
    else if (id == openStereoItem)
        session->openStereoWindow (*this);
    else if (id == openWaveformItem)
        session->openWaveformWindow (*this);

    syncFromState();
}

void OrvexEditor::handleColourResult (int id)
{
    if (id < colourItems || id >= colourItems + korluneui::Theme::numColourMaps)
        return;

    applyColourMap (id - colourItems, true);
    syncFromState();
}

void OrvexEditor::setTheme (int theme, bool save)
{
    applyTheme (theme, save);
}

void OrvexEditor::setColourMap (int map, bool save)
{
    applyColourMap (juce::jlimit (0, korluneui::Theme::numColourMaps - 1, map), save);
}

void OrvexEditor::setWaveformWindow (int index, bool save)
{
    // Limited to the four history lengths the menu offers.
    prefs.waveformWindow = juce::jlimit (0, 3, index);

    if (save)
        orvex::writeColourPrefs (prefs.colourMap, prefs.waveformWindow);

    syncFromState();
}

void OrvexEditor::openAllDetachedWindows()
{
    // Read before the open calls, after which all three windows would count as present.
    const auto hadSpectrum = session->hasSpectrumWindow();
    const auto hadStereo = session->hasStereoWindow();
    const auto hadWaveform = session->hasWaveformWindow();

    session->openSpectrumWindow (*this);
    session->openStereoWindow (*this);
    session->openWaveformWindow (*this);

    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds(), false);

    // Without a display the windows stay open where they are, just not tiled.
    if (display == nullptr)
        return;

    // Dereferenced without a test: this relies on the three open calls above having made their
    // windows.
    auto& spectrum = *session->getSpectrumWindow();
    auto& stereo = *session->getStereoWindow();
    auto& waveform = *session->getWaveformWindow();
    // The group is pulled into the user area only when none of the windows was open. Otherwise the
    // spectrum window's present corner is kept as the starting point.
    const auto tiles =
        orvex::tileDetachedWindows (display->userArea.toNearestInt(), spectrum.getBounds(), stereo.getBounds(),
                                    waveform.getBounds(), ! (hadSpectrum || hadStereo || hadWaveform));

    // Windows that were open already stay where the user put them.
    if (! hadSpectrum)
        spectrum.setBounds (tiles.spectrum);
    if (! hadStereo)
        stereo.setBounds (tiles.stereo);
    if (! hadWaveform)
        waveform.setBounds (tiles.waveform);
}

void OrvexEditor::timerCallback()
{
    // While the editor is hidden the counter is not taken over, so a result that arrives meanwhile
    // is shown once the editor is visible again.
    if (isShowing() && checker.getState().changeCounter != lastUpdateCounter)
        showUpdateResult();
}

void OrvexEditor::showUpdateResult()
{
    const auto state = checker.getState();
    lastUpdateCounter = state.changeCounter;
    updateIndicator.update (state);

    // Automatic checks change only the indicator. The comparison relies on the order of the status
    // values: those below upToDate are not yet a result to report, and the manual flag stays set
    // for a later call.
    if (! manualUpdateCheck || state.status < korluneupdates::Checker::upToDate)
        return;

    // Cleared before the message is shown, so that one manual check gives one message.
    manualUpdateCheck = false;
    juce::String message;

    if (state.status == korluneupdates::Checker::updateAvailable)
        message = "Update available: v" + state.latestVersion + ". Click the update icon to download.";
    else if (state.status == korluneupdates::Checker::upToDate)
        message = "Your plugin is up to date.";
    else
        message = "Could not check for updates. Try again later.";

    // A presenter, when set, takes the place of the message box.
    if (messagePresenter)
        messagePresenter (message);
    else
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, "KORLUNE updates", message, "OK");
}
