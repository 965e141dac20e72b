#pragma once

#include "graphs/SpectrumPanel.h"
#include "graphs/WaveformPanel.h"
#include "plugin/ProcessorUiState.h"
#include "plugin/SignalAnalyzer.h"
#include "ui_kit/KorluneLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class OrvexEditor;

namespace orvex
{
class DetachedSpectrumWindow;
class DetachedStereoWindow;
class DetachedWaveformWindow;

// The user-interface engine of one plug-in instance. It outlives every editor: it owns the
// analysis, the detached graph windows and the current theme, decides every 200 ms (and on every
// change) whether any view is on screen, and only then lets the audio thread capture and runs the
// 60 Hz analysis tick that feeds every visible view. A component that is never shown.
// Message thread only, destructor included.
class OrvexSession : public juce::Component, private juce::Timer
{
public:
    // Whether a component is on screen, and the millisecond clock: the system's own unless a test
    // gives others.
    using OnScreenTest = std::function<bool (const juce::Component&)>;
    using Clock = std::function<double()>;

    explicit OrvexSession (std::shared_ptr<ProcessorUiState> sharedState, OnScreenTest onScreenTest = {},
                           Clock clock = {});
    ~OrvexSession() override;

    void attachEditor (OrvexEditor& newEditor);
    void detachEditor (OrvexEditor& oldEditor);

    // Starts or stops the capture and the tick after whatever changed what is on screen.
    void updateActivity();

    void setTheme (int themeIndex, bool save);
    void setColourMap (int map, bool save);

    // After a change of the settings the detached windows show.
    void refreshDetachedWindows();

    // Suspends the live analysis and shows `snapshot` everywhere until an editor attaches again.
    void showStaticSnapshot (const AnalysisSnapshot& snapshot);

    // The detached windows; each opens one window of its kind, or shows and raises the existing one,
    // beside `anchor`.
    void openSpectrumWindow (juce::Component& anchor);
    void openStereoWindow (juce::Component& anchor);
    void openWaveformWindow (juce::Component& anchor);

    bool hasSpectrumWindow() const noexcept { return detachedSpectrum != nullptr; }
    bool hasStereoWindow() const noexcept { return detachedStereo != nullptr; }
    bool hasWaveformWindow() const noexcept { return detachedWaveform != nullptr; }
    DetachedSpectrumWindow* getSpectrumWindow() const noexcept { return detachedSpectrum.get(); }
    DetachedStereoWindow* getStereoWindow() const noexcept { return detachedStereo.get(); }
    DetachedWaveformWindow* getWaveformWindow() const noexcept { return detachedWaveform.get(); }

    const KorluneLookAndFeel& getLookAndFeel() const noexcept { return lookAndFeel; }
    Preferences& getPreferences() const noexcept { return uiState->preferences; }
    const std::shared_ptr<ProcessorUiState>& getUiState() const noexcept { return uiState; }
    const AnalysisSnapshot& getLastSnapshot() const noexcept { return lastSnapshot; }
    const SpectrumPanel& getSpectrumPanel() const noexcept { return spectrumPanel; }
    const WaveformPanel& getWaveformPanel() const noexcept { return waveformPanel; }

    // The state the tick and the watcher are in, for tests.
    bool isTicking() const noexcept { return isTimerRunning(); }
    bool isWatching() const noexcept { return watcher.isTimerRunning(); }
    bool isPaused() const noexcept { return paused; }
    bool isOnScreen (const juce::Component* component) const;

    // One tick, as the timer runs it (tests call it to step the session), and what the last one
    // asked of the analysis.
    void tick() { timerCallback(); }
    const AnalysisRequest& getLastRequest() const noexcept { return lastRequest; }
    float getLastDt() const noexcept { return lastDt; }

private:
    struct Watcher : public juce::Timer
    {
        explicit Watcher (OrvexSession& sessionToWatch)
            : session (sessionToWatch)
        {}
        void timerCallback() override { session.updateActivity(); }
        OrvexSession& session;
    };

    void timerCallback() override;
    OrvexEditor* attachedEditor() const;
    void applyHistoryLength (WaveformPanel& panel);

    template <typename Window>
    void wire (std::unique_ptr<Window>& slot);
    template <typename Window>
    void closeLater (std::unique_ptr<Window>& slot);
    template <typename Window, typename MakeWindow, typename CopyData>
    void openWindow (std::unique_ptr<Window>& slot, juce::Component& anchor, MakeWindow&& make, CopyData&& copy);

    std::shared_ptr<ProcessorUiState> uiState;
    SpectrumPanel spectrumPanel;
    WaveformPanel waveformPanel;
    juce::Component::SafePointer<juce::Component> editor;
    SignalAnalyzer analyzer;
    AnalysisSnapshot lastSnapshot;
    std::unique_ptr<DetachedSpectrumWindow> detachedSpectrum;
    std::unique_ptr<DetachedStereoWindow> detachedStereo;
    std::unique_ptr<DetachedWaveformWindow> detachedWaveform;
    KorluneLookAndFeel lookAndFeel;
    Watcher watcher { *this };
    bool destroying = false;
    bool paused = false;
    double lastTickMs = 0.0;
    OnScreenTest onScreen;
    Clock now;
    AnalysisRequest lastRequest;
    float lastDt = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvexSession)
};
} // namespace orvex
