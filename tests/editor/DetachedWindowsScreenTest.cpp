// The detached windows on the test run's X display, with its window manager: pinning a window
// makes its native window anew, and nothing of the window may be lost on the way; the close menu;
// placement within the screen's user area.
#include "editor/DetachedWindows.h"
#include "tests/editor/EditorRig.h"
#include "tests/editor/ScreenProbe.h"
#include "tests/support/ScreenCapture.h"
#include "tests/editor/WindowTestSupport.h"
#include "tests/support/XDisplay.h"

namespace orvex
{
namespace
{
using test::SessionRig;

// Null when the component is not on the desktop. Callers ask again at each use instead of keeping
// the result, because pinning replaces the native window and an old handle then names nothing.
void* handleOf (const juce::Component& c)
{
    auto* peer = c.getPeer();
    return peer != nullptr ? peer->getNativeHandle() : nullptr;
}

// Runs the message loop, waking it for events that already arrived, until `done` holds.
bool pollUntil (const juce::Component& window, const std::function<bool()>& done, double timeoutMs = 5000.0)
{
    // The condition is tested before the clock, so one that holds already returns true without
    // running the loop, and one that comes true in the last slice still counts.
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (! done())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;

        // The handle is fetched afresh in each round, since the wait may be for a new native
        // window. The component itself must outlive the wait: it is held by reference.
        test::wakeEventLoop (handleOf (window));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    return true;
}

// The share of the window's pixels on the server that match what the window paints.
double paintedShare (juce::Component& window)
{
    const auto shown = test::grabWindow (handleOf (window));

    // A grab of another size means the server has not caught up with a resize yet. Counting it as
    // 0 keeps a poll waiting, and the loops below stay inside the painted image.
    if (! shown.isValid() || shown.getWidth() != window.getWidth() || shown.getHeight() != window.getHeight())
        return 0.0;

    const auto painted = window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
    int same = 0;

    for (int y = 0; y < shown.getHeight(); ++y)
    {
        for (int x = 0; x < shown.getWidth(); ++x)
        {
            const auto a = shown.getPixelAt (x, y), b = painted.getPixelAt (x, y);
            // The two bytes are subtracted as ints, so the difference can be negative before abs
            // takes it. A channel of 250 matches 243 (7 apart) but not 241 (9 apart).
            const auto near = [] (juce::uint8 p, juce::uint8 q) { return std::abs (p - q) <= 8; };
            same +=
                near (a.getRed(), b.getRed()) && near (a.getGreen(), b.getGreen()) && near (a.getBlue(), b.getBlue());
        }
    }

    return static_cast<double> (same) / (shown.getWidth() * shown.getHeight());
}

bool isAbove (const juce::Component& window)
{
    // Asks for the window's state on the X server and not the component's own flag, which changes
    // whatever the window manager does.
    return test::windowStateHas (handleOf (window), "_NET_WM_STATE_ABOVE");
}

// Pins or unpins one window and checks that it comes back as it was.
template <typename Window>
void expectRepinnedIntact (Window& window, bool pinned, const juce::Rectangle<int>& bounds, int theme)
{
    // Both are taken before the pin changes, as the old peer is gone afterwards. The ID is
    // compared and not the peer's address, which a new peer could be given again.
    const auto oldPeer = window.getPeer()->getUniqueID();
    const auto* oldHandle = handleOf (window);
    setWindowAlwaysOnTop (window, pinned);

    EXPECT_NE (window.getPeer()->getUniqueID(), oldPeer) << "made anew";
    EXPECT_NE (handleOf (window), oldHandle) << "a new native window";
    EXPECT_EQ (window.isAlwaysOnTop(), pinned);
    EXPECT_TRUE (pollUntil (window, [&] { return test::isViewable (handleOf (window)) && isAbove (window) == pinned; }))
        << "the window manager's hint follows the pin";
    EXPECT_TRUE (pollUntil (window, [&] { return paintedShare (window) > 0.97; })) << paintedShare (window);

    // What the window manager may do with a new window has happened by now.
    test::runLoopFor (200);
    EXPECT_EQ (window.getBounds(), bounds);
    EXPECT_TRUE (window.isVisible());
    EXPECT_FALSE (window.isMinimised());
    EXPECT_EQ (window.getContentComponent(), &window.content);
    EXPECT_EQ (window.getPanel().getParentComponent(), &window.content);
    EXPECT_EQ (window.getKorluneLookAndFeel().themeIndex, theme);
    EXPECT_EQ (window.getBackgroundColour(), paletteFor (window).window);
    // A peer starts without a constrainer, so the new one has to be given the window's again;
    // otherwise resizing by the border would no longer keep the size limits.
    EXPECT_EQ (window.getPeer()->getConstrainer(), window.getConstrainer());
    // The title as the window system holds it, dash and all, whatever the process's locale.
    EXPECT_FALSE (test::findTopLevelWindow (window.getName()).isEmpty()) << window.getName();
}

// Expects a window just opened by the session, pinned and in theme 3. It goes through the shown,
// minimised and hidden states in that order, and each part starts from the pinned state that the
// one before it left.
template <typename Window>
void checkPinning (SessionRig& rig, Window& window)
{
    rig.session->updateActivity();
    ASSERT_TRUE (pollUntil (window, [&] { return test::isViewable (handleOf (window)) && isAbove (window); }));

    const juce::Rectangle<int> bounds (240, 180, window.getWidth() + 20, window.getHeight() + 10);
    window.setBounds (bounds);
    ASSERT_TRUE (pollUntil (window, [&] { return paintedShare (window) > 0.97; })) << paintedShare (window);

    // Unpinning comes first because the window starts pinned. Starting with true would ask for the
    // state it already has, and the checks for a new peer need a real change.
    for (const auto pinned : { false, true })
    {
        SCOPED_TRACE (pinned ? "pinned" : "unpinned");
        expectRepinnedIntact (window, pinned, bounds, 3);
    }

    // A minimised window stays minimised, a hidden one hidden.
    window.setMinimised (true);
    ASSERT_TRUE (pollUntil (window, [&] { return window.isMinimised(); }));

    for (const auto pinned : { false, true })
    {
        setWindowAlwaysOnTop (window, pinned);
        SCOPED_TRACE (pinned ? "pinned" : "unpinned");
        const auto iconic = [&]
        { return test::isIconic (handleOf (window)) && ! test::isViewable (handleOf (window)); };
        EXPECT_TRUE (pollUntil (window, iconic));
        test::runLoopFor (300);
        // Asked a second time after 300 ms, as the window manager could still open the new window
        // after the first answer was right.
        EXPECT_TRUE (iconic());
        EXPECT_TRUE (window.isMinimised());
        EXPECT_TRUE (window.isVisible());
    }

    window.setMinimised (false);
    EXPECT_TRUE (pollUntil (window, [&] { return test::isViewable (handleOf (window)); }));

    window.setVisible (false);
    ASSERT_TRUE (pollUntil (window, [&] { return ! test::isViewable (handleOf (window)); }));
    setWindowAlwaysOnTop (window, false);
    // The poll is expected to run out, so a passing run spends the full 600 ms here; with the
    // default it would spend five seconds.
    EXPECT_FALSE (pollUntil (
        window, [&] { return test::isViewable (handleOf (window)); }, 600.0));
    EXPECT_FALSE (window.isVisible());
}

// Gives each test a session of its own and an anchor that stands for the editor's place. The
// anchor is declared last and so destroyed first, while the session still exists.
class DetachedScreen : public ::testing::Test
{
protected:
    DetachedScreen() { test::tolerateXErrors(); }

    SessionRig rig;
    juce::Component anchor;
};
} // namespace

// The theme is set before the window opens and must be the 3 that checkPinning compares with. The
// anchor's empty bounds do not matter, since checkPinning gives the window its own.
TEST_F (DetachedScreen, PinningMakesTheSpectrumWindowAnewWithNothingLost)
{
    rig.session->setTheme (3, false);
    rig.session->openSpectrumWindow (anchor);
    checkPinning (rig, *rig.session->getSpectrumWindow());
}

TEST_F (DetachedScreen, PinningMakesTheStereoWindowAnewWithNothingLost)
{
    rig.session->setTheme (3, false);
    rig.session->openStereoWindow (anchor);
    checkPinning (rig, *rig.session->getStereoWindow());
}

TEST_F (DetachedScreen, PinningMakesTheWaveformWindowAnewWithNothingLost)
{
    rig.session->setTheme (3, false);
    rig.session->openWaveformWindow (anchor);
    checkPinning (rig, *rig.session->getWaveformWindow());
}

TEST_F (DetachedScreen, ThePinItemReachesEveryOpenWindow)
{
    auto editor = rig.makeEditor();
    editor->openAllDetachedWindows();
    const std::vector<juce::Component*> windows { rig.session->getSpectrumWindow(), rig.session->getStereoWindow(),
                                                  rig.session->getWaveformWindow() };

    for (const auto pinned : { false, true })
    {
        // Result 30 switches the pin each time it is handled: the preferences start pinned, so the
        // first call gives false and the second true.
        editor->handleSettingsResult (30);
        ASSERT_EQ (rig.prefs().pinned.load(), pinned);

        for (auto* window : windows)
        {
            EXPECT_TRUE (pollUntil (
                *window, [&] { return test::isViewable (handleOf (*window)) && isAbove (*window) == pinned; }))
                << window->getName() << (pinned ? " pinned" : " unpinned");
            EXPECT_TRUE (window->isVisible()) << window->getName();
        }
    }
}

namespace
{
juce::MouseEvent pressOn (juce::Component& target, juce::Component& from, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> at (10.0f, 30.0f);
    return { juce::Desktop::getInstance().getMainMouseSource(),
             at,
             mods,
             juce::MouseInputSource::defaultPressure,
             0.0f,
             0.0f,
             0.0f,
             0.0f,
             &from,
             &target,
             now,
             at,
             now,
             1,
             false };
}

// Hides the window's type so that one loop can run the three. The callbacks cast back by
// dynamic_cast to a reference, which throws on a window made by another case, so a case's
// functions belong together.
struct MenuCase
{
    const char* name;
    std::function<std::unique_ptr<juce::ResizableWindow> (Preferences&)> make;
    std::function<void (juce::ResizableWindow&, test::CloseCounter&)> attach;
    std::function<juce::Button&(juce::ResizableWindow&)> closeButton;
};

// Window has to be named by the caller: it cannot be deduced from a lambda passed for a
// std::function. The wrapper around make turns the typed pointer into one to the base class.
template <typename Window>
MenuCase menuCase (const char* name, std::function<juce::Button&(Window&)> button,
                   std::function<std::unique_ptr<Window> (Preferences&)> make)
{
    return { name, [make] (Preferences& p) -> std::unique_ptr<juce::ResizableWindow> { return make (p); },
             [] (juce::ResizableWindow& w, test::CloseCounter& c) { c.attach (dynamic_cast<Window&> (w)); },
             [button] (juce::ResizableWindow& w) -> juce::Button& { return button (dynamic_cast<Window&> (w)); } };
}

std::vector<MenuCase> menuCases()
{
    return { menuCase<DetachedSpectrumWindow> (
                 "spectrum", [] (DetachedSpectrumWindow& w) -> juce::Button& { return w.content.getCloseButton(); },
                 [] (Preferences& p) { return std::make_unique<DetachedSpectrumWindow> (p); }),
             menuCase<DetachedStereoWindow> (
                 "stereo", [] (DetachedStereoWindow& w) -> juce::Button& { return w.content.closeButton; },
                 [] (Preferences&) { return std::make_unique<DetachedStereoWindow>(); }),
             menuCase<DetachedWaveformWindow> (
                 "waveform", [] (DetachedWaveformWindow& w) -> juce::Button& { return w.content.getCloseButton(); },
                 [] (Preferences& p) { return std::make_unique<DetachedWaveformWindow> (p); }) };
}
} // namespace

TEST_F (DetachedScreen, TheCloseMenuClosesOnceAndDismissingItDoesNothing)
{
    for (const auto& c : menuCases())
    {
        SCOPED_TRACE (c.name);
        auto window = c.make (rig.prefs());
        window->setTopLeftPosition (200, 200);
        window->setVisible (true);
        test::CloseCounter counter;
        c.attach (*window, counter);
        auto& content = *window->getContentComponent();
        ASSERT_TRUE (pollUntil (*window, [&] { return test::isViewable (handleOf (*window)); }));

        content.mouseDown (pressOn (content, content, juce::ModifierKeys::rightButtonModifier));
        ASSERT_NE (test::openMenuWindow(), nullptr);
        juce::PopupMenu::dismissAllActiveMenus();
        pollUntil (
            *window, [] { return test::openMenuWindow() == nullptr; }, 1000.0);
        // The menu's answer is delivered through the message loop, possibly after its window is
        // gone, so a close wrongly caused by the dismissal has 50 ms to show.
        test::runLoopFor (50);
        EXPECT_TRUE (window->isVisible()) << "dismissed";
        EXPECT_EQ (counter.closes, 0);

        content.mouseDown (pressOn (content, content, juce::ModifierKeys::rightButtonModifier));
        ASSERT_TRUE (test::chooseFirstMenuItem());
        EXPECT_TRUE (pollUntil (*window, [&] { return counter.closes > 0; }));
        test::runLoopFor (50);
        EXPECT_FALSE (window->isVisible());
        EXPECT_EQ (counter.closes, 1);
        // The window was shown before the counter was attached, so that change is not in the count
        // and the hiding must be the single one.
        EXPECT_EQ (counter.visibilityChanges, 1) << "hidden once";
    }

    // The graph windows open no menu for a press on their close button or with the middle button.
    for (const auto& c : menuCases())
    {
        if (std::string (c.name) == "stereo")
            continue;

        auto window = c.make (rig.prefs());
        window->setVisible (true);
        auto* shown = window->getContentComponent();
        ASSERT_NE (shown, nullptr) << c.name;
        auto& content = *shown;
        const auto position = window->getPosition();
        content.mouseDown (pressOn (content, c.closeButton (*window), juce::ModifierKeys::rightButtonModifier));
        content.mouseDown (pressOn (content, content, juce::ModifierKeys::middleButtonModifier));
        content.mouseDrag (pressOn (content, content, juce::ModifierKeys::middleButtonModifier));
        EXPECT_EQ (test::openMenuWindow(), nullptr) << c.name;
        EXPECT_EQ (window->getPosition(), position) << c.name;
    }
}

TEST_F (DetachedScreen, PlacementKeepsTheWindowInTheUserArea)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    const auto area = display->userArea.toNearestInt();

    Preferences prefs;
    DetachedSpectrumWindow window (prefs);
    const auto w = window.getWidth(), h = window.getHeight();

    // An editor at the right edge: the window ends at the user area's right edge.
    anchor.setBounds (area.getRight() - 300, area.getY() + 100, 480, 190);
    // The proposed left edge is the anchor's right edge plus 6: right - 300 + 480 + 6, which is
    // 186 pixels beyond the area. The clamp moves it back to right - w and leaves the top alone.
    placeWindowBeside (window, anchor);
    EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (area.getRight() - w, area.getY() + 100, w, h));
    EXPECT_TRUE (pollUntil (window, [&] { return window.content.hasKeyboardFocus (false); }))
        << "Escape closes at once";

    // Larger than the area: its top-left corner, its size.
    window.setVisible (false);
    // Hidden first, because placement leaves a visible window where it is. The size is larger than
    // the area in both directions, so clamping must shrink it as well as move it.
    window.setSize (area.getWidth() + 500, area.getHeight() + 300);
    placeWindowBeside (window, anchor);
    EXPECT_EQ (window.getBounds(), area);
}
} // namespace orvex

namespace orvex
{
TEST_F (DetachedScreen, OpenAllTilesOnlyTheWindowsItOpens)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    const auto area = display->userArea.toNearestInt();
    ASSERT_EQ (area.getPosition(), juce::Point<int> (0, 0));
    // The rightmost edge expected is the stereo window's, 1222 + 218 = 1440, and the lowest is the
    // waveform's second place, 856 + 208 = 1064. On a smaller area the clamp would change the
    // numbers.
    ASSERT_GE (area.getWidth(), 1500);
    ASSERT_GE (area.getHeight(), 1070);

    using R = juce::Rectangle<int>;
    auto editor = rig.makeEditor();
    editor->setTopLeftPosition (0, 0);
    editor->openAllDetachedWindows();

    // Beside the editor, the stereo window 8 pixels to the spectrum's right, the waveform 8 below.
    auto* spectrum = rig.session->getSpectrumWindow();
    // The editor is 480 wide, plus the gap of 6. The stereo window then starts at 486 + 728 + 8 =
    // 1222 and the waveform at 0 + 348 + 8 = 356.
    EXPECT_EQ (spectrum->getBounds(), R (486, 0, 728, 348));
    EXPECT_EQ (rig.session->getStereoWindow()->getBounds(), R (1222, 0, 218, 178));
    EXPECT_EQ (rig.session->getWaveformWindow()->getBounds(), R (486, 356, 608, 208));

    // With the spectrum window open already, the new ones tile against it where it is.
    rig.session->getStereoWindow()->userTriedToCloseWindow();
    rig.session->getWaveformWindow()->userTriedToCloseWindow();
    ASSERT_TRUE (
        pollUntil (*spectrum, [&] { return ! rig.session->hasStereoWindow() && ! rig.session->hasWaveformWindow(); }));
    spectrum->setTopLeftPosition (100, 500);
    editor->openAllDetachedWindows();
    EXPECT_EQ (spectrum->getBounds(), R (100, 500, 728, 348));
    EXPECT_EQ (rig.session->getStereoWindow()->getBounds(), R (836, 500, 218, 178));
    EXPECT_EQ (rig.session->getWaveformWindow()->getBounds(), R (100, 856, 608, 208));

    // Only the spectrum window new, beside an editor in the bottom-right corner: it stays where
    // its placement put it, within the screen; the tile is not pulled in around the open ones.
    spectrum->userTriedToCloseWindow();
    // Polls on the stereo window, as the spectrum component is destroyed during the wait and
    // pollUntil uses its argument until the end. The spectrum pointer is dead from here on, so the
    // window is asked for again below.
    ASSERT_TRUE (pollUntil (*rig.session->getStereoWindow(), [&] { return ! rig.session->hasSpectrumWindow(); }));
    const auto stereoBounds = rig.session->getStereoWindow()->getBounds();
    const auto waveformBounds = rig.session->getWaveformWindow()->getBounds();
    editor->setTopLeftPosition (area.getRight() - 480, area.getBottom() - 190);
    editor->openAllDetachedWindows();
    // Beside the editor the corner would be at right + 6 and bottom - 190; the 728 by 348 window
    // is clamped back to right - 728 and bottom - 348.
    EXPECT_EQ (rig.session->getSpectrumWindow()->getBounds(),
               R (area.getRight() - 728, area.getBottom() - 348, 728, 348));
    EXPECT_EQ (rig.session->getStereoWindow()->getBounds(), stereoBounds);
    EXPECT_EQ (rig.session->getWaveformWindow()->getBounds(), waveformBounds);
}
} // namespace orvex
