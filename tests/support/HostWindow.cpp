/*
 * Keeps one top-level component on the desktop and embeds views in its native window. Each change
 * of state ends in pollUntil(), which runs the message loop until a condition about the window
 * system holds. embed() needs a native handle, so show() has to come before it, and again after
 * destroyNativeWindow().
 */
#include "tests/support/HostWindow.h"

namespace orvex::test
{
namespace
{
void* handleOf (const juce::Component& c)
{
    auto* peer = c.getPeer();
    return peer != nullptr ? peer->getNativeHandle() : nullptr;
}
} // namespace

HostWindow::HostWindow (juce::Rectangle<int> bounds)
{
    topLevel.setOpaque (true);
    topLevel.setBounds (bounds);
}

HostWindow::~HostWindow()
{
    // The views first: their native windows are children of this one.
    for (auto& view : embedded)
        if (view != nullptr && view->isOnDesktop())
            view->removeFromDesktop();

    topLevel.removeFromDesktop();
}

void* HostWindow::nativeHandle() const
{
    auto* peer = topLevel.getPeer();
    return peer != nullptr ? peer->getNativeHandle() : nullptr;
}

bool HostWindow::embed (juce::Component& view)
{
    if (nativeHandle() == nullptr)
        return false;

    view.setTopLeftPosition (0, 0);
    view.addToDesktop (0, nativeHandle());
    view.setVisible (true);
    // A SafePointer turns null when its view is deleted first, which the destructor checks for.
    embedded.emplace_back (&view);
    return pollUntil ([&view] { return showsNativeWindow (handleOf (view)); });
}

bool HostWindow::pollUntil (const std::function<bool()>& done, double timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (! done())
    {
        // The deadline is tested after the condition, so one that already holds succeeds even with
        // a timeout of 0.
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;

        nudgeEventLoop();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
    return true;
}

void HostWindow::destroyNativeWindow()
{
    topLevel.removeFromDesktop();
}
} // namespace orvex::test
