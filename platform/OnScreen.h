#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korlune::platform
{
// Whether the component is really on screen: it is showing (the framework's isShowing) and, when
// it has a native window peer, the system says that window can be seen. isShowing alone misses a
// view embedded in a host's window: when the host window is minimised or hidden, the view stays
// "showing". A showing component without a peer counts as on screen. Message thread only.
//
// Windows: the peer's window is visible and its root window is not minimised. Linux: the peer's
// X window is mapped and viewable. There isShowing's own read of the window's minimised state
// and the map state are asked together on a connection of this module's own, so a call costs one
// round trip to the X server; without a display or a connection, isShowing alone decides.
bool isOnScreen (const juce::Component& component);
} // namespace korlune::platform
