#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace orvex::test
{
// A stand-in for a host's top-level window on the test display: a decorated desktop window into
// which views are embedded as native child windows, the way hosts embed a plug-in's editor. The
// window system acts asynchronously, so every step waits, with a deadline, until the system reports
// the state asked for; each returns false when the deadline passes first. Message thread only.
//
// Linux (HostWindow_linux.cpp): X windows under Xvfb with a window manager; the program must
// tolerate X errors (tolerateXErrors). Windows (HostWindow_windows.cpp): a top-level HWND with the
// views as child windows; minimising, restoring and hiding go through ShowWindow as a host's do.
class HostWindow
{
public:
    explicit HostWindow (juce::Rectangle<int> bounds = { 160, 160, 640, 360 });
    ~HostWindow();

    // Puts the window on the desktop (the first time) and shows it, until it is viewable.
    bool show();

    // Embeds `view` as a child window at the window's top-left, at its current size, and shows it,
    // until it is viewable. The view stays embedded until it is taken off the desktop or this
    // window is destroyed.
    bool embed (juce::Component& view);

    // Minimises the window, until the system reports it iconic and not viewable; restores it,
    // until it is viewable again.
    bool minimise();
    bool restore();

    // Hides the window, until it is no longer viewable.
    bool hide();

    // Destroys the native window under the embedded views, as a host that closes its window
    // before the plug-in's editor does; the views keep their (now dead) native windows.
    void destroyNativeWindow();

    juce::Component& window() noexcept { return topLevel; }
    void* nativeHandle() const;

    // Runs the message loop until `done` holds; false when `timeoutMs` passes first.
    bool pollUntil (const std::function<bool()>& done, double timeoutMs = 10000.0);

private:
    struct TopLevel : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkslategrey); }
    };

    // A file per system: whether the window system shows a native window (mapped with every
    // ancestor, not minimised), and what the event loop needs before each wait.
    static bool showsNativeWindow (void* nativeWindow);
    void nudgeEventLoop();

    TopLevel topLevel;
    std::vector<juce::Component::SafePointer<juce::Component>> embedded;

    JUCE_DECLARE_NON_COPYABLE (HostWindow)
};
} // namespace orvex::test
