// The real editor embedded in a stand-in host window on the test display, as a host embeds it,
// while a thread of its own plays audio into the processor as a host's audio thread does: the
// audio thread captures only while the system says the editor can be seen, and what the screen
// shows of the editor moves meanwhile.
#include "editor/OrvexEditor.h"
#include "editor/OrvexSession.h"
#include "plugin/OrvexProcessor.h"
#include "tests/support/HostWindow.h"
#include "tests/support/TonePlayer.h"
#include "tests/ui_kit/DrawingHelpers.h"
#include "tests/support/ScreenCapture.h"
#include "updates/Checker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#if ! JUCE_WINDOWS
# include "tests/support/XDisplay.h"
#endif

namespace
{
double nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}
} // namespace

TEST (EditorCapture, FollowsWhetherTheHostWindowCanBeSeen)
{
#if ! JUCE_WINDOWS
    ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
        << "needs an X display: scripts/test.sh runs the tests under Xvfb with a window manager";
    orvex::test::tolerateXErrors();
#endif

    OrvexProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    auto& shared = *processor.getUiState();

    // The system's own on-screen test; the clock counts the ticks (each reads it once, and nothing
    // else reads it while the capture is off).
    int clockReads = 0;
    std::vector<double> readTimes;
    orvex::OrvexSession session (processor.getUiState(), {},
                                 [&clockReads, &readTimes]
                                 {
                                     ++clockReads;
                                     readTimes.push_back (nowMs());
                                     return readTimes.back();
                                 });
    korluneupdates::Checker checker { korluneupdates::Checker::Settings {} };

    orvex::test::HostWindow host ({ 120, 120, 480, 190 });
    ASSERT_TRUE (host.show()) << "the host window never appeared";
    auto editor = std::make_unique<OrvexEditor> (processor, session, checker);
    ASSERT_TRUE (host.embed (*editor)) << "the editor never appeared";
    orvex::test::TonePlayer audio (processor, 48000.0, 512);
    audio.play (1000.0, 0.5f, 0.05f);
    audio.start();

    ASSERT_TRUE (host.pollUntil ([&] { return shared.uiActive.load(); }, 2000.0))
        << "no capture with the editor on screen";
    EXPECT_TRUE (session.isTicking());
    const auto writtenBefore = shared.fifo.writeIndex.load();
    ASSERT_TRUE (host.pollUntil ([&] { return shared.fifo.writeIndex.load() != writtenBefore; }, 2000.0))
        << "capturing, but no audio reached the FIFO";

    // The tick runs at 60 Hz: the typical time between two ticks is one frame. A loaded machine
    // only makes ticks late, so the median stays well under a 30 Hz period.
    readTimes.clear();
    host.pollUntil ([] { return false; }, 600.0);
    ASSERT_GE (readTimes.size(), 10u) << "the tick hardly ran";
    std::vector<double> periods;
    for (size_t i = 1; i < readTimes.size(); ++i)
        periods.push_back (readTimes[i] - readTimes[i - 1]);
    std::nth_element (periods.begin(), periods.begin() + (std::ptrdiff_t) (periods.size() / 2), periods.end());
    const auto medianPeriod = periods[periods.size() / 2];
    EXPECT_GT (medianPeriod, 1000.0 / 60.0 - 5.0) << "the median time between two ticks";
    EXPECT_LT (medianPeriod, 25.0) << "the median time between two ticks (30 Hz: 33 ms)";

    // What the system shows of the editor moves with the audio.
    const auto area = editor->getScreenBounds();
    const auto shown = orvex::test::captureScreen (area);
    ASSERT_TRUE (shown.isValid());
    EXPECT_TRUE (
        host.pollUntil ([&] { return ! orvex::test::sameImage (shown, orvex::test::captureScreen (area)); }, 2000.0))
        << "the editor on screen stands still";

    struct Case
    {
        const char* what;
        bool (orvex::test::HostWindow::*away)();
        bool (orvex::test::HostWindow::*back)();
    };

    for (const auto& c :
         { Case { "minimised and restored", &orvex::test::HostWindow::minimise, &orvex::test::HostWindow::restore },
           Case { "hidden and shown", &orvex::test::HostWindow::hide, &orvex::test::HostWindow::show } })
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE ((host.*c.away)()) << "the window system never got there";

        // The next tick sees it: at most one tick runs once the window is gone.
        const auto ticksBefore = clockReads;
        ASSERT_TRUE (host.pollUntil ([&] { return ! shared.uiActive.load(); }, 2000.0)) << "the capture never stopped";
        EXPECT_LE (clockReads - ticksBefore, 1);
        EXPECT_FALSE (session.isTicking());
        EXPECT_TRUE (session.isWatching());
        EXPECT_TRUE (editor->isShowing()); // what the framework alone would go by

        // Longer than a watcher period: still nothing captured.
        const auto writtenWhileAway = shared.fifo.writeIndex.load();
        host.pollUntil ([] { return false; }, 300.0);
        EXPECT_FALSE (shared.uiActive.load());
        EXPECT_EQ (shared.fifo.writeIndex.load(), writtenWhileAway);

        // Back on screen: the watcher's next look (every 200 ms) starts it again. The slack is for a
        // loaded machine's timer thread.
        ASSERT_TRUE ((host.*c.back)()) << "the window system never got back";
        const auto backAt = nowMs();
        ASSERT_TRUE (host.pollUntil ([&] { return shared.uiActive.load(); }, 2000.0)) << "the capture never restarted";
        EXPECT_LE (nowMs() - backAt, 200.0 + 100.0);
        EXPECT_TRUE (session.isTicking());
    }

    // The editor closing ends the capture, the tick and the watcher.
    editor.reset();
    EXPECT_FALSE (shared.uiActive.load());
    EXPECT_FALSE (session.isTicking());
    EXPECT_FALSE (session.isWatching());
}
