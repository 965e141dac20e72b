/*
 * Asks the X server about windows and sends them wake-up messages over a connection separate from
 * the framework's, opened on first use.
 */
#include "tests/support/XDisplay.h"

#include <X11/Xlib.h>

namespace orvex::test
{
namespace
{
int ignoreError (Display*, XErrorEvent*)
{
    return 0;
}

// A connection of the tests' own, so nothing here goes through (or flushes) the framework's.
Display* ownDisplay()
{
    static Display* display = XOpenDisplay (nullptr);
    return display;
}
} // namespace

void tolerateXErrors()
{
    // The handler is process-wide, so it covers the framework's connections as well.
    XSetErrorHandler (ignoreError);
}

bool isViewable (void* nativeHandle)
{
    auto* display = ownDisplay();
    XWindowAttributes attributes {};
    // The status is 0 for a window that no longer exists, provided the error handler lets the
    // process continue.
    return display != nullptr && nativeHandle != nullptr
        && XGetWindowAttributes (display, reinterpret_cast<Window> (nativeHandle), &attributes) != 0
        && attributes.map_state == IsViewable;
}

void wakeEventLoop (void* nativeHandle)
{
    auto* display = ownDisplay();
    if (display == nullptr || nativeHandle == nullptr)
        return;

    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = reinterpret_cast<Window> (nativeHandle);
    event.xclient.message_type = XInternAtom (display, "ORVEX_TEST_WAKE", False);
    event.xclient.format = 32;
    // With an empty event mask the event goes to the client that created the window.
    XSendEvent (display, event.xclient.window, False, NoEventMask, &event);
    // Nothing here waits for a reply, so without the flush the event could stay in Xlib's buffer.
    XFlush (display);
}
} // namespace orvex::test
