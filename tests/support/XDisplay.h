#pragma once

// Helpers for tests on a real X display (the test run's Xvfb with a window manager).
namespace orvex::test
{
// A program that is not a JUCEApplication gets no X error handler from the framework, and Xlib's
// default one ends the process at the first error (a focus request for a window the window
// manager has not mapped yet is one). Display tests install this one, which ignores them.
void tolerateXErrors();

// True when the X window `nativeHandle` (a peer's native handle) is mapped and viewable.
bool isViewable (void* nativeHandle);

// The framework reads X events only when its connection becomes readable. Any call that waits for
// an answer from the server (a pointer query from Component::isMouseOver, for one) moves the
// events already sent into Xlib's queue, where they wait until the next event arrives: seconds
// on an idle display. This sends the window a message of no meaning, so the framework wakes and
// handles everything queued.
void wakeEventLoop (void* nativeHandle);
} // namespace orvex::test
