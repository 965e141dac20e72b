// The editor and its detached windows as real windows on the test run's X display (Xvfb with a
// window manager), on the project's own libraries: the editor embedded in a stand-in host window as
// a host embeds it, with the session's real timers and on-screen test, and audio played from a
// thread of the test.
#include "editor/DetachedWindows.h"
#include "editor/OrvexEditor.h"
#include "editor/OrvexSession.h"
#include "plugin/OrvexProcessor.h"
#include "tests/support/HostWindow.h"
#include "tests/support/ScreenCapture.h"
#include "tests/support/TonePlayer.h"
#include "tests/support/XDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>

using orvex::test::HostWindow;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Runs a processor with a tone playing through it for the length of each test. The editor is not
// made here: a test calls openEditor() before it asks for windows.
struct EditorOnScreen : ::testing::Test
{
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, while TearDown still runs; resetting the
        // empty pointers there does nothing.
        ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
            << "needs an X display: scripts/test.sh runs the tests under Xvfb with a window manager";
        orvex::test::tolerateXErrors();
        processor = std::make_unique<OrvexProcessor>();
        // The processor is prepared before the player exists, so the first block the player's
        // thread delivers finds it ready.
        processor->prepareToPlay (sampleRate, blockSize);
        player = std::make_unique<orvex::test::TonePlayer> (*processor, sampleRate, blockSize);
        player->play (1000.0);
        player->start();
    }

    void TearDown() override
    {
        // The player goes first because its thread feeds the processor. The editor goes before the
        // processor, as JUCE requires an editor to be deleted while its processor is still alive.
        player.reset();
        editor.reset();
        processor.reset();
    }

    void openEditor()
    {
        // createEditor() hands over a raw pointer that the caller owns; the fixture keeps it and
        // decides when it dies.
        editor.reset (processor->createEditor());
        ASSERT_TRUE (host.show()) << "the host window never appeared";
        ASSERT_TRUE (host.embed (*editor)) << "the editor never appeared";
    }

    OrvexEditor& orvexEditor() { return *dynamic_cast<OrvexEditor*> (editor.get()); }
    // The session belongs to the processor, so this needs a live processor, and the reference ends
    // with it.
    orvex::OrvexSession& session() { return processor->getOrCreateSession(); }

    void runLoop (double ms)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + ms;
        // The condition turns true once the time is up, so it ends the wait in the normal case.
        // The timeout lies a second later: 100 ms of looping has a limit of 1100 ms.
        host.pollUntil ([end] { return juce::Time::getMillisecondCounterHiRes() > end; }, ms + 1000.0);
    }

    // Declared first and therefore destroyed last, after any editor that was embedded in it.
    HostWindow host { { 100, 100, 480, 190 } };
    std::unique_ptr<OrvexProcessor> processor;
    std::unique_ptr<orvex::test::TonePlayer> player;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

// The three windows, reached the same way: the session's slot and the window's close roads.
struct WindowKind
{
    const char* name;
    // Called on a session as (session().*open) (component). The other entries are plain functions
    // that look the window up at each call, so they follow it when it is replaced. Content and
    // close button go through the window and need it to be open; the window entry itself may
    // return null.
    void (orvex::OrvexSession::*open) (juce::Component&);
    juce::ResizableWindow* (*window) (orvex::OrvexSession&);
    juce::Component* (*content) (orvex::OrvexSession&);
    juce::Button* (*closeButton) (orvex::OrvexSession&);
};

// The explicit return types are needed: a lambda returning the concrete window class would not
// convert to the common function pointer type.
const WindowKind windowKinds[] = {
    { "spectrum", &orvex::OrvexSession::openSpectrumWindow,
      [] (orvex::OrvexSession& s) -> juce::ResizableWindow* { return s.getSpectrumWindow(); },
      [] (orvex::OrvexSession& s) -> juce::Component* { return &s.getSpectrumWindow()->content; },
      [] (orvex::OrvexSession& s) -> juce::Button* { return &s.getSpectrumWindow()->content.getCloseButton(); } },
    { "stereo", &orvex::OrvexSession::openStereoWindow,
      [] (orvex::OrvexSession& s) -> juce::ResizableWindow* { return s.getStereoWindow(); },
      [] (orvex::OrvexSession& s) -> juce::Component* { return &s.getStereoWindow()->content; },
      [] (orvex::OrvexSession& s) -> juce::Button* { return &s.getStereoWindow()->content.closeButton; } },
    { "waveform", &orvex::OrvexSession::openWaveformWindow,
      [] (orvex::OrvexSession& s) -> juce::ResizableWindow* { return s.getWaveformWindow(); },
      [] (orvex::OrvexSession& s) -> juce::Component* { return &s.getWaveformWindow()->content; },
      [] (orvex::OrvexSession& s) -> juce::Button* { return &s.getWaveformWindow()->content.getCloseButton(); } },
};

// What JUCE believes: the component exists and is flagged visible. A SafePointer turns null when
// its component is deleted, so a destroyed window counts as not shown.
bool shown (const juce::Component::SafePointer<juce::Component>& window)
{
    return window != nullptr && window->isVisible();
}

// What the X server reports for the native window. It can lag behind the component's flag, so the
// tests poll for it.
bool viewable (const juce::Component::SafePointer<juce::Component>& window)
{
    return window != nullptr && orvex::test::isViewable (window->getWindowHandle());
}

void pressEscape (juce::Component& content)
{
    // Calls the handler directly, not through the X display, so its effect is in place when this
    // returns and no message has been dispatched in between.
    content.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
}

TEST_F (EditorOnScreen, AClosedWindowGoesOnlyAfterTheMessageLoopRanAndNeverTwice)
{
    openEditor();

    for (const auto& kind : windowKinds)
    {
        SCOPED_TRACE (kind.name);
        (session().*kind.open) (*editor);
        // Follows the window without owning it, so the test can tell a hidden window from a
        // destroyed one after the session let go of it.
        juce::Component::SafePointer<juce::Component> window (kind.window (session()));
        ASSERT_NE (window, nullptr);
        ASSERT_TRUE (host.pollUntil ([&] { return viewable (window); }));

        // Escape twice before the loop runs: two close steps are posted, one destroys.
        pressEscape (*kind.content (session()));
        EXPECT_FALSE (shown (window));
        // Hidden at once, yet still held by the session: the handler runs inside the window's own
        // content, which must not be deleted under it.
        EXPECT_EQ (kind.window (session()), window.getComponent()) << "destroyed inside the key handling";
        pressEscape (*kind.content (session()));

        // Gives both posted close steps time to run. The second finds the window already gone.
        runLoop (100.0);
        EXPECT_EQ (window, nullptr);
        // The session's slot must be emptied too, or the next open would meet a dangling window.
        EXPECT_EQ (kind.window (session()), nullptr);
    }
    EXPECT_TRUE (session().isTicking()) << "the editor is still on screen";
}

TEST_F (EditorOnScreen, ReopenedBeforeTheCloseStepRanTheSameWindowStays)
{
    openEditor();

    for (const auto& kind : windowKinds)
    {
        SCOPED_TRACE (kind.name);
        (session().*kind.open) (*editor);
        juce::Component::SafePointer<juce::Component> window (kind.window (session()));
        ASSERT_NE (window, nullptr);

        pressEscape (*kind.content (session()));
        ASSERT_FALSE (shown (window));
        (session().*kind.open) (*editor);

        // Here the close step posted by Escape runs, after the window was opened again, and has to
        // leave it alone.
        runLoop (100.0);
        ASSERT_NE (window, nullptr) << "the pending close destroyed a window that was shown again";
        // The same object as before, not a new window in its place.
        EXPECT_EQ (kind.window (session()), window.getComponent());
        EXPECT_TRUE (shown (window));
        EXPECT_TRUE (host.pollUntil ([&] { return viewable (window); }));
    }
}

TEST_F (EditorOnScreen, ClosingRightBeforeTheInstanceGoesEndsNothing)
{
    // Each close road, with the plug-in instance (and its session) deleted before the close step
    // runs: the step finds nothing to do.
    enum Road
    {
        closeButton,
        escape,
        systemClose
    };
    // Three roads by three windows make nine passes, each with a processor of its own.
    for (const auto road : { closeButton, escape, systemClose })
        for (const auto& kind : windowKinds)
        {
            SCOPED_TRACE (juce::String (kind.name) + " road " + juce::String ((int)road));
            // The first pass uses what SetUp made. Each pass ends by deleting player, editor and
            // processor, so the later ones build them again in SetUp's order.
            if (processor == nullptr)
            {
                processor = std::make_unique<OrvexProcessor>();
                processor->prepareToPlay (sampleRate, blockSize);
                player = std::make_unique<orvex::test::TonePlayer> (*processor, sampleRate, blockSize);
                player->play (1000.0);
                player->start();
            }
            openEditor();
            (session().*kind.open) (*editor);
            juce::Component::SafePointer<juce::Component> window (kind.window (session()));
            ASSERT_TRUE (host.pollUntil ([&] { return viewable (window); }));

            if (road == closeButton)
            {
                // A real click: the pointer hovers (the button shows only then) and presses.
                ASSERT_TRUE (orvex::test::clickAt (kind.closeButton (session())->getScreenBounds().getCentre()));
                // Polling runs the message loop, so on this road the window may be hidden or
                // already destroyed by now; both count as not shown.
                ASSERT_TRUE (host.pollUntil ([&] { return ! shown (window); })) << "the click never closed the window";
            }
            else if (road == escape)
            {
                pressEscape (*kind.content (session()));
            }
            else
            {
                // The call JUCE makes when the window system asks a window to close.
                kind.window (session())->userTriedToCloseWindow();
            }

            // The same order as in TearDown. After Escape and the system close the message loop
            // has not run yet, so a posted close step is still waiting.
            player.reset();
            editor.reset();
            processor.reset();
            // Checked before the loop runs: the window has to go with the session and not wait for
            // the close step.
            EXPECT_EQ (window, nullptr) << "the window outlived its session";
            // Any close step left in the queue runs now, with session and window both gone, and
            // must touch neither.
            runLoop (100.0);
        }
}
} // namespace
