#pragma once

#include <juce_graphics/juce_graphics.h>

// What the X server itself says about a native window (a peer's native handle), read over a
// connection of the tests' own.
namespace orvex::test
{
// Whether the window's _NET_WM_STATE lists `state` (for example "_NET_WM_STATE_ABOVE").
bool windowStateHas (void* nativeHandle, const char* state);

// Whether the window manager reports the window iconic (WM_STATE).
bool isIconic (void* nativeHandle);

// The window's pixels as the server holds them; an invalid image when it cannot be read.
juce::Image grabWindow (void* nativeHandle);
} // namespace orvex::test
