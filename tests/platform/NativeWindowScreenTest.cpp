// Real native windows on the test display (Linux: Xvfb with a window manager; Windows: wine under
// the same): the on-screen test of views embedded in a stand-in host window, as a host embeds the
// editor, and the renderer rule on a real peer.
#include "platform/NativeWindows.h"
#include "platform/OnScreen.h"
#include "tests/support/HostWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if ! JUCE_WINDOWS
# include "tests/support/XDisplay.h"
#endif

using korlune::platform::isOnScreen;
using orvex::test::HostWindow;

namespace
{
struct View : juce::Component
{
    View()
    {
        setOpaque (true);
        setSize (320, 180);
        addAndMakeVisible (child);
        child.setBounds (10, 10, 100, 60);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::teal); }

    juce::Component child;
};

void setVariable (const char* name, const char* value)
{
#if JUCE_WINDOWS
    _putenv_s (name, value);
#else
    ::setenv (name, value, 1);
#endif
}

struct NativeWindows : ::testing::Test
{
    void SetUp() override
    {
#if ! JUCE_WINDOWS
        ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
            << "needs an X display: scripts/test.sh runs the tests under Xvfb with a window manager";
        orvex::test::tolerateXErrors();
#endif
    }
};
} // namespace

TEST_F (NativeWindows, EmbeddedViewIsOnScreenOnlyWhileItsHostWindowCanBeSeen)
{
    HostWindow host;
    View view;
    ASSERT_TRUE (host.show()) << "the host window never appeared";
    ASSERT_TRUE (host.embed (view)) << "the embedded view never appeared";

    enum Step
    {
        shown,
        minimised,
        restored,
        hidden,
        shownAgain
    };
    struct Case
    {
        const char* what;
        Step step;
        bool onScreen;
    };

    for (const auto& c : { Case { "shown", shown, true }, Case { "host minimised", minimised, false },
                           Case { "host restored", restored, true }, Case { "host hidden", hidden, false },
                           Case { "host shown again", shownAgain, true } })
    {
        SCOPED_TRACE (c.what);
        bool reached = true;

        if (c.step == minimised)
            reached = host.minimise();
        else if (c.step == restored)
            reached = host.restore();
        else if (c.step == hidden)
            reached = host.hide();
        else if (c.step == shownAgain)
            reached = host.show();

        ASSERT_TRUE (reached) << "the window manager never got there";

        // The framework's own test cannot tell: the embedded view stays "showing" throughout.
        EXPECT_TRUE (view.isShowing());
        EXPECT_EQ (isOnScreen (view), c.onScreen);
        EXPECT_EQ (isOnScreen (view.child), c.onScreen);
        EXPECT_EQ (isOnScreen (host.window()), c.onScreen); // a top-level window, as a detached one
    }
}

TEST_F (NativeWindows, WithoutAPeerHiddenOrWithItsHostWindowGone)
{
    View loose; // visible, but on no desktop: no peer
    EXPECT_FALSE (isOnScreen (loose));

    HostWindow host;
    View view;
    ASSERT_TRUE (host.show());
    ASSERT_TRUE (host.embed (view));
    ASSERT_TRUE (isOnScreen (view));

    view.child.setVisible (false);
    EXPECT_FALSE (isOnScreen (view.child));
    view.child.setVisible (true);
    EXPECT_TRUE (isOnScreen (view.child));

    // A host that destroys its window before the editor: the view's native window is gone with it
    // (on X the server answers the query with an error), which must read as off screen and end
    // nothing.
    host.destroyNativeWindow();
    EXPECT_TRUE (host.pollUntil ([&] { return ! isOnScreen (view); }));
    view.removeFromDesktop();
}

#if ! JUCE_WINDOWS
TEST_F (NativeWindows, WithoutAConnectionOfItsOwnTheFrameworkDecides)
{
    HostWindow host;
    View view;
    ASSERT_TRUE (host.show());
    ASSERT_TRUE (host.embed (view));
    ASSERT_TRUE (host.hide());

    // The framework holds its connection already; the on-screen test's own, opened at its first use
    // in this process, finds no display and falls back to isShowing.
    ::setenv ("DISPLAY", ":4093", 1);
    EXPECT_TRUE (view.isShowing());
    EXPECT_TRUE (isOnScreen (view));
}
#endif

TEST_F (NativeWindows, RendererRuleGivesEveryWindowTheSoftwareRenderer)
{
    // The peers here offer only the software renderer (Linux always; the Windows build has no
    // Direct2D), so the rule maps either choice onto it, whatever the variable holds when the
    // window is made.
    for (const char* value : { "", "1", "0" })
    {
        SCOPED_TRACE (value);
        setVariable (korlune::platform::nativeWindowsTestVariable, value);
        HostWindow host;
        ASSERT_TRUE (host.show());
        korlune::platform::applyRendererRule (host.window());

        auto* peer = host.window().getPeer();
        ASSERT_NE (peer, nullptr);
        EXPECT_EQ (peer->getAvailableRenderingEngines(), juce::StringArray ("Software Renderer"));
        EXPECT_EQ (peer->getCurrentRenderingEngine(), 0);
    }

    juce::Component noPeer;
    korlune::platform::applyRendererRule (noPeer); // nothing to do, nothing breaks
}
