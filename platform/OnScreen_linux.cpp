#include "platform/OnScreen.h"

#include "platform/XcbDisplay_linux.h"

namespace korlune::platform
{
bool isOnScreen (const juce::Component& component)
{
    // The framework's isShowing walks up the visibility flags and then reads the top-level
    // window's WM_STATE from the server. The walk is done here and the WM_STATE read goes with the
    // map-state query, so one round trip answers both.
    const juce::Component* topLevel = &component;

    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
    {
        if (! c->isVisible())
            return false;

        topLevel = c;
    }

    auto* peer = topLevel->getPeer();

    if (peer == nullptr || peer->getNativeHandle() == nullptr)
        return component.isShowing();

    const auto window = x11::windowOf (peer->getNativeHandle());

    if (const auto state = x11::display().stateOf (window))
        return state->viewable && ! state->iconic;

    return component.isShowing();
}
} // namespace korlune::platform
