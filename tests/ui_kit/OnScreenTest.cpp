// What only a real display shows: hover-only buttons with the real mouse pointer over their parent,
// and the combo-box outline with real keyboard focus. Real windows on the test run's X display
// (Xvfb with a window manager); the window manager acts asynchronously, so every step polls the
// message loop with a deadline.
#include "tests/support/XDisplay.h"
#include "tests/ui_kit/DrawingHelpers.h"
#include "ui_kit/KorluneLookAndFeel.h"

#include <gtest/gtest.h>

#include <functional>

using orvex::KorluneLookAndFeel;
using orvex::test::isTransparent;
using orvex::test::mostOpaquePixel;
using orvex::test::nearRgb;

namespace
{
constexpr double deadlineMs = 10000.0;

// A borderless top-level window drawn with the plug-in's look-and-feel.
struct DesktopWindow : juce::Component
{
    explicit DesktopWindow (KorluneLookAndFeel& lf)
    {
        setLookAndFeel (&lf);
        setOpaque (true);
        setAlwaysOnTop (true); // above any other test's windows
        setBounds (200, 200, 320, 160);
    }

    ~DesktopWindow() override { setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override { g.fillAll (findColour (juce::ResizableWindow::backgroundColourId)); }

    void* handle() { return getPeer() != nullptr ? getPeer()->getNativeHandle() : nullptr; }

    // Runs the message loop until `done` holds, calling `retry` before each round and waking the
    // framework's event loop after it; false when the deadline passes first.
    bool pollUntil (const std::function<bool()>& done, const std::function<void()>& retry = {})
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + deadlineMs;

        while (! done())
        {
            if (juce::Time::getMillisecondCounterHiRes() > end)
                return false;

            if (retry)
                retry();

            orvex::test::wakeEventLoop (handle());
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }
        return true;
    }

    // Shows the window and waits until the window manager has mapped it.
    bool showAndWait()
    {
        addToDesktop (0);
        setVisible (true);
        toFront (true);
        return pollUntil ([this] { return isShowing() && orvex::test::isViewable (handle()); });
    }

    // Moves the real pointer to `screenPoint` until `arrived` holds. The move is repeated: the
    // window manager may still be placing the window.
    bool moveMouse (const std::function<juce::Point<int>()>& screenPoint, const std::function<bool()>& arrived)
    {
        return pollUntil (arrived,
                          [&]
                          {
                              juce::Desktop::setMousePosition (screenPoint());
                              juce::Desktop::getMousePosition(); // sends the move to the server
                          });
    }
};

juce::Image snapshot (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

struct OnScreen : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
            << "needs an X display: scripts/test.sh runs the tests under Xvfb with a window manager";
        orvex::test::tolerateXErrors();
    }
};
} // namespace

TEST_F (OnScreen, HoverOnlyButtonsShowWhileTheMouseIsOverTheirParent)
{
    KorluneLookAndFeel lf;
    DesktopWindow window (lf);
    juce::TextButton close, detach;
    for (auto* b : { &close, &detach })
    {
        b->getProperties().set ("hoverOnly", true);
        window.addAndMakeVisible (*b);
    }
    close.setName ("windowClose");
    close.setBounds (280, 10, 24, 24);
    detach.setName ("detach");
    detach.setBounds (280, 60, 24, 24);
    detach.setToggleState (true, juce::dontSendNotification); // its window is open
    ASSERT_TRUE (window.showAndWait()) << "the window never appeared";

    const auto p = orvex::paletteFor (close);
    const auto contrast = lf.accentColour.contrasting (1.0f);
    const auto body = [] (juce::Colour base) { return orvex::test::buttonBodyAt (base, 12, 24); };

    enum Where
    {
        outside,
        overParent,
        overButton
    };
    struct Case
    {
        const char* what;
        Where where;
        juce::TextButton* button;
    };
    const Case cases[] = {
        { "close, mouse outside the window", outside, &close },
        { "close, mouse over the parent", overParent, &close },
        { "close, mouse over the button", overButton, &close },
        { "open detach, mouse outside the window", outside, &detach },
        { "open detach, mouse over the parent", overParent, &detach },
    };

    for (const auto& c : cases)
    {
        auto& button = *c.button;
        bool arrived = false;

        if (c.where == outside)
            arrived =
                window.moveMouse ([&] { return window.getScreenBounds().getBottomRight() + juce::Point<int> (40, 40); },
                                  [&] { return ! window.isMouseOver (true); });
        else if (c.where == overParent)
            arrived = window.moveMouse ([&] { return window.localPointToGlobal (juce::Point<int> (60, 80)); },
                                        [&] { return window.isMouseOver (true) && ! button.isMouseOver (true); });
        else
            arrived = window.moveMouse ([&] { return button.localPointToGlobal (juce::Point<int> (12, 12)); },
                                        [&] { return button.isOver(); });

        ASSERT_TRUE (arrived) << c.what << ": the pointer never got there";
        const auto image = snapshot (button);
        const auto corner = image.getPixelAt (3, 12); // the body, clear of the icon

        if (c.where == outside)
        {
            EXPECT_TRUE (isTransparent (image)) << c.what;
        }
        else if (&button == &close)
        {
            // The cross in the palette's text colour; a background only under the mouse itself.
            EXPECT_TRUE (nearRgb (mostOpaquePixel (image, { 10, 10, 4, 4 }), p.text, 6)) << c.what;
            if (c.where == overButton)
                EXPECT_TRUE (nearRgb (corner, body (lf.highlightColour), 3)) << c.what;
            else
                EXPECT_EQ (corner.getAlpha(), 0) << c.what;
        }
        else
        {
            // Accent background, a frame in the contrast colour around an accent-filled square.
            EXPECT_TRUE (nearRgb (corner, body (lf.accentColour), 3)) << c.what;
            EXPECT_TRUE (nearRgb (image.getPixelAt (15, 5), contrast, 6)) << c.what << ": the frame";
            EXPECT_TRUE (nearRgb (image.getPixelAt (14, 7), lf.accentColour, 6)) << c.what << ": the inner square";
        }
    }
}

TEST_F (OnScreen, AComboBoxIsOutlinedInTheAccentWhileItOrAChildHasFocus)
{
    KorluneLookAndFeel lf;
    lf.setTheme (2);
    DesktopWindow window (lf);
    window.setWantsKeyboardFocus (true);

    juce::ComboBox plain, editable;
    for (auto* box : { &plain, &editable })
    {
        box->addItem ("Spectrum", 1);
        box->setSelectedId (1, juce::dontSendNotification);
        window.addAndMakeVisible (*box);
    }
    plain.setBounds (20, 20, 140, 24);
    editable.setBounds (20, 80, 140, 24);
    editable.setEditableText (true);
    ASSERT_TRUE (window.showAndWait()) << "the window never appeared";

    // The left edge of the box, halfway down: the outline over the edge of the body.
    const auto edge = [] (juce::ComboBox& box) { return snapshot (box).getPixelAt (0, 12); };

    struct Case
    {
        const char* what;
        std::function<void()> giveFocus;
        std::function<bool()> focused;
        bool plainAccent, editableAccent;
    };
    const Case cases[] = {
        { "the window has the focus", [&] { window.grabKeyboardFocus(); },
          [&] { return window.hasKeyboardFocus (false); }, false, false },
        { "the box has the focus", [&] { plain.grabKeyboardFocus(); }, [&] { return plain.hasKeyboardFocus (false); },
          true, false },
        { "the box's text editor has the focus", [&] { editable.showEditor(); },
          [&] { return editable.hasKeyboardFocus (true) && ! editable.hasKeyboardFocus (false); }, false, true },
    };

    for (const auto& c : cases)
    {
        // Focus needs the window to be the active one, which the window manager grants in its own time.
        ASSERT_TRUE (window.pollUntil (c.focused,
                                       [&]
                                       {
                                           window.toFront (true);
                                           c.giveFocus();
                                       }))
            << c.what << ": the focus never arrived";

        EXPECT_TRUE (nearRgb (edge (plain), c.plainAccent ? lf.accentColour : lf.outlineColour, 12)) << c.what;
        EXPECT_TRUE (nearRgb (edge (editable), c.editableAccent ? lf.accentColour : lf.outlineColour, 12)) << c.what;
    }
}
