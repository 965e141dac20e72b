/*
 * Changes the window through the framework's component and peer, then polls isViewable(), which
 * asks the X server itself. The framework's own state can change before the server has mapped or
 * unmapped the window, so most waits test both.
 */
#include "tests/support/HostWindow.h"

#include "tests/support/XDisplay.h"

namespace orvex::test
{
bool HostWindow::showsNativeWindow (void* nativeWindow)
{
    return isViewable (nativeWindow);
}

void HostWindow::nudgeEventLoop()
{
    wakeEventLoop (nativeHandle());
}

bool HostWindow::show()
{
    if (! topLevel.isOnDesktop())
        topLevel.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasTitleBar
                               | juce::ComponentPeer::windowHasMinimiseButton);

    topLevel.setVisible (true);
    return pollUntil ([this] { return topLevel.isShowing() && isViewable (nativeHandle()); });
}

bool HostWindow::minimise()
{
    auto* peer = topLevel.getPeer();

    if (peer == nullptr)
        return false;

    peer->setMinimised (true);
    // The peer is captured as a plain pointer, so the window must stay on the desktop during the
    // poll.
    return pollUntil ([this, peer] { return peer->isMinimised() && ! isViewable (nativeHandle()); });
}

bool HostWindow::restore()
{
    auto* peer = topLevel.getPeer();

    if (peer == nullptr)
        return false;

    peer->setMinimised (false);
    return pollUntil ([this, peer] { return ! peer->isMinimised() && isViewable (nativeHandle()); });
}

bool HostWindow::hide()
{
    topLevel.setVisible (false);
    // A null handle counts as not viewable, so hiding a window that was never shown succeeds at
    // once.
    return pollUntil ([this] { return ! isViewable (nativeHandle()); });
}
} // namespace orvex::test
