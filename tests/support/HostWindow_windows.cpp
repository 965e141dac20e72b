#include "tests/support/HostWindow.h"

#ifndef NOMINMAX
# define NOMINMAX
#endif
#include <windows.h>

namespace orvex::test
{
namespace
{
HWND handleOf (const juce::Component& c)
{
    auto* peer = c.getPeer();
    return peer != nullptr ? static_cast<HWND> (peer->getNativeHandle()) : nullptr;
}

// Visible, with every ancestor visible, and the root window not minimised.
bool isViewable (HWND window)
{
    if (window == nullptr || IsWindow (window) == FALSE || IsWindowVisible (window) == FALSE)
        return false;

    const auto root = GetAncestor (window, GA_ROOT);
    return root == nullptr || IsIconic (root) == FALSE;
}
} // namespace

bool HostWindow::pollUntil (const std::function<bool()>& done, double timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (! done())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
    return true;
}

bool HostWindow::show()
{
    if (! topLevel.isOnDesktop())
        topLevel.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasTitleBar
                               | juce::ComponentPeer::windowHasMinimiseButton);

    topLevel.setVisible (true);
    const auto window = handleOf (topLevel);

    // After hide() the framework still takes the window for visible, so it is shown here itself.
    if (window != nullptr && IsWindowVisible (window) == FALSE)
        ShowWindow (window, SW_SHOW);

    return pollUntil ([this] { return topLevel.isShowing() && isViewable (handleOf (topLevel)); });
}

bool HostWindow::embed (juce::Component& view)
{
    if (nativeHandle() == nullptr)
        return false;

    view.setTopLeftPosition (0, 0);
    view.addToDesktop (0, nativeHandle());
    view.setVisible (true);
    embedded.emplace_back (&view);
    return pollUntil ([&view] { return isViewable (handleOf (view)); });
}

bool HostWindow::minimise()
{
    const auto window = handleOf (topLevel);

    if (window == nullptr)
        return false;

    ShowWindow (window, SW_MINIMIZE);
    return pollUntil ([window] { return IsIconic (window) != FALSE; });
}

bool HostWindow::restore()
{
    const auto window = handleOf (topLevel);

    if (window == nullptr)
        return false;

    ShowWindow (window, SW_RESTORE);
    return pollUntil ([window] { return isViewable (window); });
}

bool HostWindow::hide()
{
    const auto window = handleOf (topLevel);

    if (window == nullptr)
        return false;

    ShowWindow (window, SW_HIDE);
    return pollUntil ([window] { return ! isViewable (window); });
}
} // namespace orvex::test
