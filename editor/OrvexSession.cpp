/*
 * Runs one instance's analysis and feeds the results to the attached editor and the detached
 * windows. Two timers share the work: a slow watcher polls what is visible, and a 60 Hz tick does
 * the analysis; updateActivity is the one place that starts either. Each tick asks only for the
 * analysis some visible view needs and advances the session's own spectrum and waveform panels,
 * which the detached windows then copy, so a newly opened window begins with the picture already
 * built up. Settings are read from the shared state, so a change made elsewhere is picked up by
 * the next tick.
 */
#include "editor/OrvexSession.h"

#include "editor/DetachedWindows.h"
#include "editor/OrvexEditor.h"
#include "platform/NativeWindows.h"
#include "platform/OnScreen.h"
#include "plugin/UiPrefs.h"

#include <cmath>

namespace orvex
{
namespace
{
// Refuses NaN, infinities, zero and negatives. NaN compares unequal to everything, itself
// included, so the tick's test for a changed rate would succeed each time without this.
bool isUsableRate (double rate) noexcept
{
    return std::isfinite (rate) && rate > 0.0;
}

} // namespace

// uiState is declared before the panels and so is initialised first; they must be built from
// uiState, because sharedState has been moved from by then.
OrvexSession::OrvexSession (std::shared_ptr<ProcessorUiState> sharedState, OnScreenTest onScreenTest, Clock clock)
    : uiState (std::move (sharedState)),
      spectrumPanel (uiState->preferences),
      waveformPanel (uiState->preferences),
      onScreen (onScreenTest ? std::move (onScreenTest) : OnScreenTest (korlune::platform::isOnScreen)),
      now (clock ? std::move (clock) : Clock (juce::Time::getMillisecondCounterHiRes))
{
    lookAndFeel.setTheme (readThemePref (uiPrefsName));
    lookAndFeel.setColourMap (uiState->preferences.colourMap);
    spectrumPanel.setLookAndFeel (&lookAndFeel);
    waveformPanel.setLookAndFeel (&lookAndFeel);
    analyzer.reset (uiState->sampleRate.load());
}

OrvexSession::~OrvexSession()
{
    // Raised before any teardown: a window going away may still call updateActivity, which then
    // returns at once instead of restarting a timer.
    destroying = true;
    stopTimer();
    watcher.stopTimer();
    editor = nullptr;

    // Each window is taken out of its slot before it goes, so nothing reaches it half destroyed.
    auto waveform = std::move (detachedWaveform);
    waveform.reset();
    auto stereo = std::move (detachedStereo);
    stereo.reset();
    auto spectrum = std::move (detachedSpectrum);
    spectrum.reset();

    // The state is shared and can outlive the session, so its active flag has to be lowered here.
    uiState->uiActive.exchange (false);
    // lookAndFeel is declared after the panels and therefore destroyed before them; without this
    // they would still point at it.
    spectrumPanel.setLookAndFeel (nullptr);
    waveformPanel.setLookAndFeel (nullptr);
}

OrvexEditor* OrvexSession::attachedEditor() const
{
    // The SafePointer becomes null when the component is deleted, and casting null gives null, so
    // callers have only null to test for.
    return dynamic_cast<OrvexEditor*> (editor.getComponent());
}

bool OrvexSession::isOnScreen (const juce::Component* component) const
{
    // Null counts as off screen, which lets callers pass empty window slots directly.
    return component != nullptr && onScreen (*component);
}

void OrvexSession::attachEditor (OrvexEditor& newEditor)
{
    editor = &newEditor;
    // Ends a static snapshot. It must come before updateActivity, which does not start the tick
    // while paused.
    paused = false;
    refreshDetachedWindows();
    updateActivity();
}

void OrvexSession::detachEditor (OrvexEditor& oldEditor)
{
    // A new editor may attach before the old one detaches; the comparison keeps the late detach
    // from disconnecting its successor.
    if (editor.getComponent() == &oldEditor)
        editor = nullptr;

    updateActivity();
}

void OrvexSession::updateActivity()
{
    if (destroying)
        return;

    if (uiState->processorClosing.load())
    {
        stopTimer();
        watcher.stopTimer();
        return;
    }

    // The watcher runs as long as any view exists, even a hidden one: the tick stops itself when
    // nothing is visible, so something else has to notice a view coming back.
    if (attachedEditor() == nullptr && detachedSpectrum == nullptr && detachedStereo == nullptr
        && detachedWaveform == nullptr)
        watcher.stopTimer();
    else if (! watcher.isTimerRunning())
        watcher.startTimer (200);

    // Tested after the watcher is settled, so a static snapshot holds back the tick and the
    // capture but not the watcher.
    if (paused)
        return;

    const auto anythingOnScreen = isOnScreen (attachedEditor()) || isOnScreen (detachedSpectrum.get())
        || isOnScreen (detachedStereo.get()) || isOnScreen (detachedWaveform.get());

    if (anythingOnScreen)
    {
        // The watcher comes through here every 200 ms; going on would discard queued audio and
        // restart the tick's time measurement each time.
        if (isTimerRunning())
            return;

        // What was captured while nothing was on screen is never shown.
        uiState->fifo.discardBacklog();
        uiState->uiActive.exchange (true);
        // Makes the first tick measure from now and not from the last tick before the pause.
        lastTickMs = now();
        startTimerHz (60);
        return;
    }

    stopTimer();
    // The flag is lowered before the queue is emptied, so that capture is told to stop first.
    uiState->uiActive.exchange (false);
    uiState->fifo.discardBacklog();
}

void OrvexSession::setTheme (int themeIndex, bool save)
{
    lookAndFeel.setTheme (themeIndex);
    // The session's panels share this look-and-feel and are notified directly; each detached
    // window has its own and gets the theme separately below.
    spectrumPanel.sendLookAndFeelChange();
    waveformPanel.sendLookAndFeelChange();

    if (detachedSpectrum != nullptr)
        applyWindowTheme (*detachedSpectrum, themeIndex);
    if (detachedStereo != nullptr)
        applyWindowTheme (*detachedStereo, themeIndex);
    if (detachedWaveform != nullptr)
        applyWindowTheme (*detachedWaveform, themeIndex);

    if (save)
        writeThemePref (uiPrefsName, themeIndex);
}

void OrvexSession::setColourMap (int map, bool save)
{
    auto& prefs = uiState->preferences;
    // The record receives only a valid index: -1 is stored as 0, and anything past the end as the
    // last map.
    const auto clamped = juce::jlimit (0, korluneui::Theme::numColourMaps - 1, map);
    prefs.colourMap = clamped;

    lookAndFeel.setColourMap (clamped);
    spectrumPanel.sendLookAndFeelChange();
    waveformPanel.sendLookAndFeelChange();

    const auto recolour = [clamped] (auto* window)
    {
        // Accepts an empty slot, and leaves a window alone that already uses this map.
        if (window == nullptr || window->getKorluneLookAndFeel().colourMap == clamped)
            return;

        window->getKorluneLookAndFeel().setColourMap (clamped);
        window->sendLookAndFeelChange();
        window->repaint();
    };

    recolour (detachedSpectrum.get());
    recolour (detachedStereo.get());
    recolour (detachedWaveform.get());

    // The two values are written together, so the current waveform window goes along unchanged.
    if (save)
        writeColourPrefs (clamped, prefs.waveformWindow);
}

void OrvexSession::applyHistoryLength (WaveformPanel& panel)
{
    const int wanted = uiState->preferences.waveformWindow;

    // The tick calls this for up to two panels, so an unchanged length must cost nothing.
    if (panel.windowIndex == wanted)
        return;

    panel.windowIndex = wanted;
    // Called directly because the bounds stay the same, and JUCE would not call it by itself.
    panel.resized();
    panel.repaint();
}

void OrvexSession::refreshDetachedWindows()
{
    const bool pinned = uiState->preferences.pinned;
    applyHistoryLength (waveformPanel);

    if (detachedSpectrum != nullptr)
    {
        setWindowAlwaysOnTop (*detachedSpectrum, pinned);
        detachedSpectrum->getPanel().syncControls();
        detachedSpectrum->getPanel().repaint();
    }

    if (detachedStereo != nullptr)
        setWindowAlwaysOnTop (*detachedStereo, pinned);

    if (detachedWaveform != nullptr)
    {
        setWindowAlwaysOnTop (*detachedWaveform, pinned);
        applyHistoryLength (detachedWaveform->getPanel());
        detachedWaveform->getPanel().repaint();
    }

    // The buttons mirror which slots are filled, so a caller that fills or empties a slot calls
    // this method afterwards.
    if (auto* attached = attachedEditor())
        attached->syncDetachButtons();
}

void OrvexSession::showStaticSnapshot (const AnalysisSnapshot& snapshot)
{
    // Set first, so nothing called from here on can start the tick again; attachEditor clears it.
    paused = true;
    stopTimer();
    uiState->uiActive.exchange (false);
    lastSnapshot = snapshot;
    spectrumPanel.pushSnapshot (lastSnapshot, true);
    waveformPanel.pushSnapshot (lastSnapshot, true);

    // Windows are filled whether or not they are on screen, since no tick follows to bring a
    // hidden one up to date.
    if (detachedSpectrum != nullptr)
        detachedSpectrum->getPanel().copyDisplayFrom (spectrumPanel);
    if (detachedStereo != nullptr)
        detachedStereo->getPanel().pushSnapshot (lastSnapshot);
    if (detachedWaveform != nullptr)
        detachedWaveform->getPanel().copyDisplayFrom (waveformPanel);

    if (auto* attached = attachedEditor())
        attached->onAnalysisSnapshot (lastSnapshot, spectrumPanel, waveformPanel, now(), isOnScreen (attached));
}

void OrvexSession::timerCallback()
{
    if (paused || destroying)
        return;

    auto& prefs = uiState->preferences;

    if (uiState->processorClosing.load())
    {
        updateActivity();
        return;
    }

    const auto tickStart = now();
    const auto elapsedMs = tickStart - lastTickMs;
    lastTickMs = tickStart;

    auto* attached = attachedEditor();
    // Visibility is sampled once, so the request and the copies further down agree within a tick.
    const auto editorOnScreen = isOnScreen (attached);
    const auto spectrumOnScreen = isOnScreen (detachedSpectrum.get());
    const auto stereoOnScreen = isOnScreen (detachedStereo.get());
    const auto waveformOnScreen = isOnScreen (detachedWaveform.get());

    if (! (editorOnScreen || spectrumOnScreen || stereoOnScreen || waveformOnScreen))
    {
        // Nothing is visible any more: this stops the tick, lowers the active flag and drops the
        // backlog.
        updateActivity();
        return;
    }

    // An attached editor applies outside changes itself. With only detached windows left, the
    // session has to take over a changed colour map; it is not saved, having just been read from
    // the record.
    if (attached != nullptr)
        attached->syncIfStateChanged();
    else if (lookAndFeel.colourMap != prefs.colourMap)
        setColourMap (prefs.colourMap, false);

    applyHistoryLength (waveformPanel);

    if (detachedWaveform != nullptr)
        applyHistoryLength (detachedWaveform->getPanel());

    const auto shows = [&] (int graph)
    { return editorOnScreen && attached != nullptr && attached->isGraphShown (graph); };

    AnalysisRequest request;
    request.spectrum = spectrumOnScreen || shows (0);
    request.stereo = stereoOnScreen || shows (1);
    // Levels have no detached window, so only the editor can ask for them.
    request.levels = shows (2);
    request.waveform = waveformOnScreen || shows (3);
    request.running = ! prefs.frozen;
    // The index is a power of two: 0 gives 1 second, 2 gives 4, and 3 or anything above gives 8.
    request.historySeconds = static_cast<float> (1 << juce::jlimit (0, 3, prefs.waveformWindow.load()));

    // A rate the analysis cannot use is never taken, so it cannot reset the analysis on every tick.
    const auto sharedRate = uiState->sampleRate.load();

    if (isUsableRate (sharedRate) && sharedRate != analyzer.getSnapshot().sampleRate)
        analyzer.reset (sharedRate);

    // A normal tick of about 16.7 ms gives 0.0167. A stall of 1500 ms is cut to 0.2, and a clock
    // that has not moved gives 0.001, so the displays never advance by zero or jump far.
    const auto dt = juce::jlimit (0.001f, 0.2f, static_cast<float> (elapsedMs / 1000.0));
    lastRequest = request;
    lastDt = dt;
    lastSnapshot = analyzer.process (uiState->fifo, prefs.smoothing, dt, request);

    if (request.spectrum)
    {
        spectrumPanel.pushSnapshot (lastSnapshot, false);
        spectrumPanel.advanceDisplay (dt, false);

        // isOnScreen is false for an empty slot, so a true flag also proves that the window
        // exists; the waveform and stereo branches rely on the same.
        if (spectrumOnScreen)
            detachedSpectrum->getPanel().copyDisplayFrom (spectrumPanel);
    }

    if (request.waveform)
    {
        waveformPanel.pushSnapshot (lastSnapshot, false);
        waveformPanel.advanceDisplay (dt);

        if (waveformOnScreen)
            detachedWaveform->getPanel().copyDisplayFrom (waveformPanel);
    }

    if (stereoOnScreen)
        detachedStereo->getPanel().pushSnapshot (lastSnapshot);

    // Called even when the editor is off screen; the last argument tells it so.
    if (attached != nullptr)
        attached->onAnalysisSnapshot (lastSnapshot, spectrumPanel, waveformPanel, tickStart, editorOnScreen);

    korlune::platform::flushPendingRepaints();
}

template <typename Window>
void OrvexSession::wire (std::unique_ptr<Window>& slot)
{
    juce::Component::SafePointer<OrvexSession> self (this);
    auto* slotAddress = &slot;

    slot->onVisibilityChanged = [self]
    {
        if (self != nullptr)
            self->updateActivity();
    };

    // Closing is deferred because this callback belongs to the window: deleting the window here
    // would destroy the function while it runs.
    slot->onCloseRequested = [self, slotAddress]
    {
        if (self != nullptr)
            self->closeLater (*slotAddress);
    };
}

template <typename Window>
void OrvexSession::closeLater (std::unique_ptr<Window>& slot)
{
    juce::Component::SafePointer<OrvexSession> self (this);
    juce::Component::SafePointer<juce::Component> window (slot.get());
    auto* slotAddress = &slot;

    // When nothing can be posted the window stays hidden in its slot; the next open shows it again.
    juce::MessageManager::callAsync (
        [self, slotAddress, window]
        {
            auto* session = self.getComponent();
            // By the time the message runs, the window may be gone, replaced in its slot, or
            // visible again because the user reopened it; in each case it is left alone.
            auto* closing = dynamic_cast<Window*> (window.getComponent());

            // The slot lives in the session: it is looked at only while the session does.
            if (session == nullptr || closing == nullptr || slotAddress->get() != closing || closing->isVisible())
                return;

            // The slot must be empty before the two calls below: the first updates the editor's
            // detach buttons from it, the second may now stop both timers.
            slotAddress->reset();
            session->refreshDetachedWindows();
            session->updateActivity();
        });
}

template <typename Window, typename MakeWindow, typename CopyData>
void OrvexSession::openWindow (std::unique_ptr<Window>& slot, juce::Component& anchor, MakeWindow&& make,
                               CopyData&& copy)
{
    // An existing window is reused with its callbacks, so wiring happens once per window.
    if (slot == nullptr)
    {
        slot = make();
        wire (slot);
    }

    auto& window = *slot;
    applyWindowTheme (window, lookAndFeel.themeIndex);

    if (window.getKorluneLookAndFeel().colourMap != lookAndFeel.colourMap)
    {
        window.getKorluneLookAndFeel().setColourMap (lookAndFeel.colourMap);
        window.sendLookAndFeelChange();
        window.repaint();
    }

    // Comes before the copy, so a waveform window already has the right history length when it
    // receives the picture.
    refreshDetachedWindows();
    copy (window);
    placeWindowBeside (window, anchor);
    updateActivity();
}

void OrvexSession::openSpectrumWindow (juce::Component& anchor)
{
    openWindow (
        detachedSpectrum, anchor, [this] { return std::make_unique<DetachedSpectrumWindow> (uiState->preferences); },
        [this] (DetachedSpectrumWindow& window) { window.getPanel().copyDisplayFrom (spectrumPanel); });
}

void OrvexSession::openStereoWindow (juce::Component& anchor)
{
    // The session keeps no stereo panel to copy from, so the window starts from the last snapshot,
    // which is a default one until a tick has run.
    openWindow (
        detachedStereo, anchor, [] { return std::make_unique<DetachedStereoWindow>(); },
        [this] (DetachedStereoWindow& window) { window.getPanel().pushSnapshot (lastSnapshot); });
}

void OrvexSession::openWaveformWindow (juce::Component& anchor)
{
    openWindow (
        detachedWaveform, anchor, [this] { return std::make_unique<DetachedWaveformWindow> (uiState->preferences); },
        [this] (DetachedWaveformWindow& window) { window.getPanel().copyDisplayFrom (waveformPanel); });
}
} // namespace orvex
