// Real native windows on the test display (Linux: Xvfb with a window manager; Windows: wine under
// the same): the on-screen test of views embedded in a stand-in host window, as a host embeds the
// editor, and the renderer rule on each new window's peer.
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

namespace
{
// A window peer that offers two renderers, as the framework's Direct2D build for Windows does (the
// peers of these builds offer only the software renderer, so a real one cannot show the rule).
struct TwoRendererPeer : juce::ComponentPeer
{
    TwoRendererPeer (juce::Component& c, juce::StringArray engines, int initial)
        : ComponentPeer (c, 0),
          offered (std::move (engines)),
          current (initial)
    {}

    juce::StringArray getAvailableRenderingEngines() override { return offered; }
    int getCurrentRenderingEngine() const override { return current; }
    void setCurrentRenderingEngine (int index) override
    {
        current = index;
        ++selections;
    }

    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>& b, bool) override { bounds = b; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return true; }
    void toFront (bool) override {}
    void toBehind (ComponentPeer*) override {}
    bool isFocused() const override { return false; }
    void grabFocus() override {}
    void repaint (const juce::Rectangle<int>&) override {}
    void performAnyPendingRepaintsNow() override {}
    void setAlpha (float) override {}
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

    juce::StringArray offered;
    int current = 0, selections = 0;
    juce::Rectangle<int> bounds;
};

struct WindowWithTwoRenderers : juce::Component
{
    WindowWithTwoRenderers (juce::StringArray engines, int initial)
        : offered (std::move (engines)),
          initialEngine (initial)
    {
        setSize (200, 100);
        addToDesktop (0);
    }
    ~WindowWithTwoRenderers() override { removeFromDesktop(); }

    juce::ComponentPeer* createNewPeer (int, void*) override
    {
        return new TwoRendererPeer (*this, offered, initialEngine);
    }

    TwoRendererPeer& peer() { return *dynamic_cast<TwoRendererPeer*> (getPeer()); }

    juce::StringArray offered;
    int initialEngine;
};
} // namespace

TEST_F (NativeWindows, RendererRuleSelectsFromWhatEachNewWindowsPeerOffers)
{
    using korlune::platform::Renderer;
    const auto layer = korlune::platform::isRunningInCompatibilityLayer();

    struct Case
    {
        const char* variable;
        Renderer underTheLayer; // elsewhere always the accelerated one
    };

    const juce::StringArray listings[] = { { "Software Renderer", "Direct2D" }, { "Direct2D", "Software Renderer" } };

    for (const auto& listing : listings)
    {
        for (const auto& c : { Case { "", Renderer::software }, Case { "1", Renderer::accelerated },
                               Case { "0", Renderer::software }, Case { " 1", Renderer::software } })
        {
            const auto expected = layer ? c.underTheLayer : Renderer::accelerated;
            const auto wanted = listing.indexOf (korlune::platform::rendererName (expected));
            SCOPED_TRACE (juce::String ("\"") + c.variable + "\" with " + listing.joinIntoString (", "));

            // From either engine: the wanted one is selected once, or left alone when in place.
            for (const auto initial : { 0, 1 })
            {
                setVariable (korlune::platform::nativeWindowsTestVariable, c.variable);
                WindowWithTwoRenderers window (listing, initial);
                korlune::platform::applyRendererRule (window);
                EXPECT_EQ (window.peer().current, wanted);
                EXPECT_EQ (window.peer().selections, initial == wanted ? 0 : 1) << "from engine " << initial;
            }
        }
    }

    // The variable is read at each new window: one made before a change keeps its renderer.
    setVariable (korlune::platform::nativeWindowsTestVariable, "1");
    WindowWithTwoRenderers earlier (listings[0], 0);
    korlune::platform::applyRendererRule (earlier);
    setVariable (korlune::platform::nativeWindowsTestVariable, "0");
    WindowWithTwoRenderers later (listings[0], 0);
    korlune::platform::applyRendererRule (later);
    EXPECT_EQ (earlier.peer().current, 1);
    EXPECT_EQ (later.peer().current, layer ? 0 : 1);

    juce::Component noPeer;
    korlune::platform::applyRendererRule (noPeer); // nothing to do, nothing breaks
    setVariable (korlune::platform::nativeWindowsTestVariable, "");
}
