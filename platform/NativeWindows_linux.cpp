/*
 * Answers the compatibility-layer question with a constant and writes the window title as an X
 * property, skipping components that have no native window yet.
 */
#include "platform/NativeWindows.h"

#include "platform/XcbDisplay_linux.h"

namespace korlune::platform
{
bool isRunningInCompatibilityLayer()
{
    return false;
}

void publishTitle (juce::Component& topLevel)
{
    auto* peer = topLevel.getPeer();

    if (peer == nullptr || peer->getNativeHandle() == nullptr)
        return;

    const auto window = x11::windowOf (peer->getNativeHandle());
    x11::display().setUtf8Property (window, "_NET_WM_NAME", topLevel.getName());
}
} // namespace korlune::platform
