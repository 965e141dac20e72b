#include "platform/OnScreen.h"

#ifndef NOMINMAX
# define NOMINMAX
#endif
#include <windows.h>

namespace korlune::platform
{
bool isOnScreen (const juce::Component& component)
{
    if (! component.isShowing())
        return false;

    auto* peer = component.getPeer();

    if (peer == nullptr || peer->getNativeHandle() == nullptr)
        return true;

    // A child window of a minimised host window stays "visible" to the framework; the system knows.
    const auto window = static_cast<HWND> (peer->getNativeHandle());

    if (IsWindowVisible (window) == FALSE)
        return false;

    const auto root = GetAncestor (window, GA_ROOT);
    return root == nullptr || IsIconic (root) == FALSE;
}
} // namespace korlune::platform
