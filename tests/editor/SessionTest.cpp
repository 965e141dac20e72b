/*
 * Drives a session through a rig that supplies the editor, its visibility, audio frames and clock
 * steps, then reads the outcome from the session and the shared state. The cases cover starting
 * and stopping with visibility, closing, the analysis request, tick length, the colour map and
 * sample rate changes. Preferences and state are written first and a tick follows, because the
 * session picks them up there; checks placed before the tick would see the previous result.
 */
#include "tests/editor/EditorRig.h"

#include "plugin/UiPrefs.h"

#include <cmath>

namespace orvex
{
namespace
{
using test::SessionRig;

// The tests expect three combinations: all false, watching alone, and all true. Ticking and
// capturing switch together, while watching stays on beside them.
struct Expected
{
    bool ticking, watching, capturing;
};

// The failures are reported at these lines, so `where` tells which step of the caller they belong
// to.
void expectState (SessionRig& rig, Expected expected, const char* where)
{
    EXPECT_EQ (rig.session->isTicking(), expected.ticking) << where;
    EXPECT_EQ (rig.session->isWatching(), expected.watching) << where;
    EXPECT_EQ (rig.state().uiActive.load(), expected.capturing) << where;
}

// Proves something only after frames were pushed, since a fifo that was never filled is empty too.
bool backlogDiscarded (SessionRig& rig)
{
    return rig.state().fifo.numReady() == 0;
}
} // namespace

TEST (Session, MovesThroughItsStatesAndDropsTheBacklogOnEverySwitch)
{
    SessionRig rig;
    expectState (rig, { false, false, false }, "created");

    auto editor = rig.makeEditor();
    expectState (rig, { false, true, false }, "attached, not on screen: watching");

    rig.pushFrames (1000);
    rig.show (editor.get());
    expectState (rig, { true, true, true }, "on screen: running");
    EXPECT_TRUE (backlogDiscarded (rig)) << "switching on";

    // The tick notices the editor went off screen (a minimised host window).
    rig.pushFrames (700);
    rig.shown.clear();
    rig.tick();
    expectState (rig, { false, true, false }, "off screen: watching again");
    EXPECT_TRUE (backlogDiscarded (rig)) << "switching off";

    // Back on screen: the watcher's next call starts it again, without the frames from meanwhile.
    rig.pushFrames (500);
    rig.show (editor.get());
    expectState (rig, { true, true, true }, "running again");
    EXPECT_TRUE (backlogDiscarded (rig)) << "switching on again";

    rig.session->showStaticSnapshot (AnalysisSnapshot {});
    expectState (rig, { false, true, false }, "paused");
    // The editor is still on screen, so this call would start the session again if the pause did
    // not hold it back.
    rig.session->updateActivity();
    expectState (rig, { false, true, false }, "paused stays paused");
    EXPECT_TRUE (rig.session->isPaused());

    // Attaching the same editor a second time lifts the pause, and as it is still shown the
    // session runs at once.
    rig.session->attachEditor (*editor);
    EXPECT_FALSE (rig.session->isPaused());
    expectState (rig, { true, true, true }, "a new attach resumes");

    editor.reset();
    expectState (rig, { false, false, false }, "editor closed, no window: both timers stop");
}

TEST (Session, TheClosingFlagStopsBothTimersOnTheNextCall)
{
    // Either timer's call must notice the flag by itself, so each gets its own run with a fresh
    // rig.
    for (const auto viaTick : { true, false })
    {
        SessionRig rig;
        auto editor = rig.makeEditor();
        rig.show (editor.get());
        // Without a running session the checks for stopped timers below would prove little.
        ASSERT_TRUE (rig.session->isTicking());

        rig.state().processorClosing = true;
        // Taken before the push: the 4096 new frames would give an analysis something to work on,
        // so an unchanged identity shows that none ran.
        const auto before = rig.session->getLastSnapshot().waveIdentity;
        rig.pushFrames (4096);

        if (viaTick)
            rig.tick();
        else
            rig.session->updateActivity();

        EXPECT_FALSE (rig.session->isTicking()) << viaTick;
        EXPECT_FALSE (rig.session->isWatching()) << viaTick;
        EXPECT_EQ (rig.session->getLastSnapshot().waveIdentity, before) << "no analysis after closing";
        editor.reset();
    }
}

TEST (Session, RequestFollowsWhatTheEditorShows)
{
    // The compact layout asks just for the chosen graph: 0 spectrum, 1 stereo, 2 levels, 3
    // waveform. The expanded one adds stereo and levels to either the spectrum or, in mode 3, the
    // waveform. Frozen clears `running`. The history index is clamped to 0..3: 0 gives 1 second, 2
    // gives 4, 3 gives 8, so 9 also ends at 8 and -4 at 1.
    struct Case
    {
        bool expanded;
        int mode;
        bool frozen;
        int history;
        AnalysisRequest request;
    };

    // spectrum, stereo, levels, running, waveform, seconds
    const Case cases[] = {
        { false, 2, false, 2, { false, false, true, true, false, 4.0f } },
        { false, 0, false, 2, { true, false, false, true, false, 4.0f } },
        { true, 0, false, 2, { true, true, true, true, false, 4.0f } },
        { true, 1, false, 0, { true, true, true, true, false, 1.0f } },
        { true, 3, false, 3, { false, true, true, true, true, 8.0f } },
        { false, 3, true, 9, { false, false, false, false, true, 8.0f } },
        { false, 1, false, -4, { false, true, false, true, false, 1.0f } },
    };

    SessionRig rig;
    auto editor = rig.makeEditor();
    rig.show (editor.get());

    for (const auto& c : cases)
    {
        // Rows share one rig, so every field is set anew and nothing carries over from the row
        // before.
        rig.prefs().mode = c.mode;
        rig.prefs().frozen = c.frozen;
        rig.prefs().waveformWindow = c.history;
        editor->setExpanded (c.expanded);
        rig.tick();

        const auto& r = rig.session->getLastRequest();
        const auto where = juce::String (c.expanded ? "expanded" : "compact") + " mode " + juce::String (c.mode);
        EXPECT_EQ (r.spectrum, c.request.spectrum) << where;
        EXPECT_EQ (r.stereo, c.request.stereo) << where;
        EXPECT_EQ (r.levels, c.request.levels) << where;
        EXPECT_EQ (r.waveform, c.request.waveform) << where;
        EXPECT_EQ (r.running, c.request.running) << where;
        EXPECT_EQ (r.historySeconds, c.request.historySeconds) << where;
    }

    // Attached but off screen, nothing is asked for the editor.
    rig.shown.clear();
    rig.tick();
    EXPECT_FALSE (rig.session->isTicking());
}

TEST (Session, TickDurationIsClampedAndMeasuredFromTheClock)
{
    SessionRig rig;
    auto editor = rig.makeEditor();
    rig.show (editor.get());

    // Milliseconds become seconds held within 0.001 to 0.2: 16 ms gives 0.016, 0.4 ms is raised to
    // 0.001, and both 250 ms and a gap of nearly three hours are cut to 0.2.
    for (const auto& [stepMs, dt] : { std::pair { 0.4, 0.001f }, std::pair { 16.0, 0.016f }, std::pair { 250.0, 0.2f },
                                      std::pair { 1.0e7, 0.2f } })
    {
        rig.tick (stepMs);
        EXPECT_FLOAT_EQ (rig.session->getLastDt(), dt) << stepMs;
    }
}

TEST (Session, ColourMapIsClampedAndWrittenOnlyWhenAskedTo)
{
    SessionRig rig;
    const auto file = uiPrefsFile (uiPrefsName);

    // Indices are held within 0..6, and the preferences and the look-and-feel must both receive
    // the clamped value: 9 becomes 6, -1 becomes 0.
    for (const auto& [map, stored] : { std::pair { 9, 6 }, std::pair { -1, 0 }, std::pair { 4, 4 } })
    {
        rig.session->setColourMap (map, false);
        EXPECT_EQ (rig.prefs().colourMap, stored) << map;
        EXPECT_EQ (rig.session->getLookAndFeel().colourMap, stored) << map;
    }

    // The three calls with false must have left no file, so the value read back next can come only
    // from the call with true.
    EXPECT_FALSE (file.existsAsFile());
    rig.session->setColourMap (5, true);
    EXPECT_EQ (readColourPrefs().first, 5);
}

TEST (Session, SampleRateChangeResetsTheAnalysisButAnUnusableRateNever)
{
    SessionRig rig;
    auto editor = rig.makeEditor();
    // Compact with graph 2 requests the levels, which the peak checks below depend on.
    rig.prefs().expanded = false;
    rig.prefs().mode = 2;
    editor->setExpanded (false);
    rig.show (editor.get());

    rig.state().sampleRate = 96000.0;
    rig.tick();
    EXPECT_EQ (rig.session->getLastSnapshot().sampleRate, 96000.0);

    // A rate the analysis cannot use leaves it running on the last usable one: levels built up
    // from a signal survive the following ticks.
    rig.state().sampleRate = std::nan ("");
    // A sample value of 0.5 is about -6 dB, so a peak above -10 dB shows that the signal was
    // analysed despite the NaN rate.
    rig.pushFrames (4800, 0.5f);
    rig.tick();
    const auto peak = rig.session->getLastSnapshot().peakDb[0];
    EXPECT_GT (peak, -10.0f);

    // NaN differs from every number, itself included, so a plain comparison with the last rate
    // would see a change on each tick and reset the levels. These ticks bring no new frames; the
    // looser -20 dB limit leaves the peak room to fall.
    for (int i = 0; i < 3; ++i)
        rig.tick();

    EXPECT_EQ (rig.session->getLastSnapshot().sampleRate, 96000.0);
    EXPECT_GT (rig.session->getLastSnapshot().peakDb[0], -20.0f);
}
} // namespace orvex
