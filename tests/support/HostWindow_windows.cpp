/*
 * Drives the top-level window with ShowWindow and polls the window's own state until it matches.
 * The native handle exists only while the component is on the desktop, so show() creates it, and
 * the other three calls return false without it.
 */
#include "tests/support/HostWindow.h"

#ifndef NOMINMAX
# define NOMINMAX
#endif
#include <windows.h>

namespace orvex::test
{
namespace
{
// Visible, with every ancestor visible, and the root window not minimised.
bool isViewable (HWND window)
{
    if (window == nullptr || IsWindow (window) == FALSE || IsWindowVisible (window) == FALSE)
        return false;

    // A minimised window keeps its visible style, and so do its children, so IsWindowVisible alone
    // would accept a view inside a minimised host.
    const auto root = GetAncestor (window, GA_ROOT);
    return root == nullptr || IsIconic (root) == FALSE;
}
} // namespace

bool HostWindow::showsNativeWindow (void* nativeWindow)
{
    return isViewable (static_cast<HWND> (nativeWindow));
}

void HostWindow::nudgeEventLoop() {}

bool HostWindow::show()
{
    if (! topLevel.isOnDesktop())
        topLevel.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasTitleBar
                               | juce::ComponentPeer::windowHasMinimiseButton);

    topLevel.setVisible (true);
    const auto window = static_cast<HWND> (nativeHandle());

    // After hide() the framework still takes the window for visible, so it is shown here itself.
    if (window != nullptr && IsWindowVisible (window) == FALSE)
        ShowWindow (window, SW_SHOW);

    return pollUntil ([this] { return topLevel.isShowing() && isViewable (static_cast<HWND> (nativeHandle())); });
}

bool HostWindow::minimise()
{
    const auto window = static_cast<HWND> (nativeHandle());

    if (window == nullptr)
        return false;

    ShowWindow (window, SW_MINIMIZE);
    // Iconic is enough here, because isViewable() is false for any window whose root is iconic.
    return pollUntil ([window] { return IsIconic (window) != FALSE; });
}

bool HostWindow::restore()
{
    const auto window = static_cast<HWND> (nativeHandle());

    if (window == nullptr)
        return false;

    ShowWindow (window, SW_RESTORE);
    return pollUntil ([window] { return isViewable (window); });
}

bool HostWindow::hide()
{
    const auto window = static_cast<HWND> (nativeHandle());

    if (window == nullptr)
        return false;

    ShowWindow (window, SW_HIDE);
    // The handle is captured once; if the window is destroyed meanwhile, IsWindow fails and the
    // wait ends as hidden.
    return pollUntil ([window] { return ! isViewable (window); });
}
} // namespace orvex::test
