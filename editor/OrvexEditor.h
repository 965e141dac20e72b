#pragma once

#include "editor/OrvexSession.h"
#include "editor/TopBar.h"
#include "graphs/LevelMeter.h"
#include "graphs/SpectrumPanel.h"
#include "graphs/StereoPanel.h"
#include "graphs/WaveformPanel.h"
#include "ui_kit/KorluneLookAndFeel.h"
#include "ui_kit/WindowSizePreferences.h"
#include "updates/Checker.h"
#include "updates/Indicator.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The plug-in's editor: the top bar and the four graph views in a compact layout (one graph) or an
// expanded one (the chosen graph large, two more beside it), with its settings and colour menus,
// the space-bar freeze and the update badge. Everything that must outlive it belongs to the
// instance's session, which it attaches to while it exists. Message thread only.
class OrvexEditor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    // How the editor reports the result of an update check the user asked for.
    using MessagePresenter = std::function<void (const juce::String& message)>;

    OrvexEditor (juce::AudioProcessor& processor, orvex::OrvexSession& session,
                 korluneupdates::Checker& checker = korluneupdates::Checker::instance());
    ~OrvexEditor() override;

    // The layout, with its size rules and remembered size.
    void setExpanded (bool expanded);

    // Whether graph 0..3 (spectrum, stereo, levels, waveform) is visible; false for any other.
    bool isGraphShown (int graph) const;

    // The editor's share of an analysis tick: copies into the graphs it shows, only when on screen.
    void onAnalysisSnapshot (const orvex::AnalysisSnapshot& snapshot, const orvex::SpectrumPanel& sessionSpectrum,
                             const orvex::WaveformPanel& sessionWaveform, double nowMs, bool onScreen);

    // Applies the settings record to the editor and its children.
    void syncFromState();
    // Once per tick: re-synchronises after a change made elsewhere (a restored plug-in state).
    void syncIfStateChanged();
    // The detach buttons show whether the session holds each detached window.
    void syncDetachButtons();

    void openSettings();
    void openColours();
    void setTheme (int theme, bool save);
    void setColourMap (int map, bool save);
    void setWaveformWindow (int index, bool save);
    void openAllDetachedWindows();
    void showUpdateResult();
    void showStaticSnapshot (const orvex::AnalysisSnapshot& snapshot);
    void setMagnifierPosition (float x);

    // The settings menu as it would open now, and the handling of one of its results: what the
    // asynchronous menu does, callable directly.
    juce::PopupMenu buildSettingsMenu();
    juce::PopupMenu buildColourMenu();
    void handleSettingsResult (int id);
    void handleColourResult (int id);

    void setMessagePresenter (MessagePresenter presenter) { messagePresenter = std::move (presenter); }

    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    // Sizing constants of the two layouts.
    struct LayoutRules
    {
        int mode, defaultWidth, defaultHeight, minimumWidth, minimumHeight;
        double aspectRatio;
        float referenceWidth;
    };
    static const LayoutRules compactRules, expandedRules;
    static constexpr int maximumWidth = 16384, maximumHeight = 10000;

    // The children, for tests and the gallery.
    orvex::TopBar& getTopBar() noexcept { return topBar; }
    orvex::SpectrumPanel& getSpectrumPanel() noexcept { return spectrumPanel; }
    orvex::StereoPanel& getStereoPanel() noexcept { return stereoPanel; }
    orvex::LevelMeter& getLevelMeter() noexcept { return levelMeter; }
    orvex::WaveformPanel& getWaveformPanel() noexcept { return waveformPanel; }
    korluneupdates::Indicator& getUpdateIndicator() noexcept { return updateIndicator; }
    korluneui::WindowSizePreferences& getSizePreferences() noexcept { return sizePreferences; }
    orvex::KorluneLookAndFeel& getKorluneLookAndFeel() noexcept { return lookAndFeel; }
    juce::Component* graph (int index) noexcept;
    bool isExpandedLayout() const noexcept { return appliedExpanded; }

private:
    // What the last sync applied. The layout is not here: the sync compares the record's flag with
    // the layout on screen (appliedExpanded), so a restored flag that arrived since the last tick
    // still reaches setExpanded, whichever sync runs first.
    struct SyncedState
    {
        int mode = -1, style = -1, smoothing = -1, colourMap = -1, waveformWindow = -1;
        bool frozen = false, pinned = true;
    };

    void timerCallback() override;
    const LayoutRules& rulesFor (bool expanded) const noexcept { return expanded ? expandedRules : compactRules; }
    void applyColourMap (int map, bool save);
    void applyTheme (int theme, bool save);
    void syncHostSize();

    korluneupdates::Indicator updateIndicator;
    int lastUpdateCounter = 0;
    bool manualUpdateCheck = false;
    juce::AudioProcessor& processor;
    orvex::OrvexSession* session;
    orvex::Preferences& prefs;
    korluneupdates::Checker& checker;
    orvex::KorluneLookAndFeel lookAndFeel;
    orvex::TopBar topBar;
    korluneui::WindowSizePreferences sizePreferences;
    orvex::SpectrumPanel spectrumPanel;
    orvex::StereoPanel stereoPanel;
    orvex::LevelMeter levelMeter;
    orvex::WaveformPanel waveformPanel;
    bool destroying = false;
    bool hostSizeSyncPending = false;
    bool applyingLayout = false;
    SyncedState synced;
    // The layout setExpanded applied last: a restored state may change the settings record's flag
    // before the next tick applies it, and sizes are recorded under the layout on screen.
    bool appliedExpanded = false;
    MessagePresenter messagePresenter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvexEditor)
};
