/*
 * Reads the screen and feeds it input over two private connections to the X server: XCB fetches
 * pixels, while Xlib searches the window tree and sends XTest events. Each connection is opened on
 * first use and kept for the life of the process. Without a connection the functions return an
 * empty result or false. The input functions end in XSync, so the server has handled their
 * requests by the time they return.
 */
#include "tests/support/ScreenCapture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace orvex::test
{
namespace
{
// Xlib ignores the returned value. With this handler a request on a window that has just vanished
// shows up as a failed status at the call, which the search below tests.
int ignoreError (Display*, XErrorEvent*)
{
    return 0;
}

// Installed before main, so it is in place before any copy of the framework opens a window.
const bool xErrorsTolerated = []
{
    XSetErrorHandler (ignoreError);
    return true;
}();

// Connections of the layer's own, so nothing here goes through (or flushes) the framework's.
Display* ownDisplay()
{
    // The static is set once, so a failed open is not retried and later calls get null too.
    static Display* display = XOpenDisplay (nullptr);
    return display;
}

xcb_connection_t* ownConnection()
{
    static xcb_connection_t* connection = []() -> xcb_connection_t*
    {
        // xcb_connect does not report failure with a null pointer; the error state has to be
        // queried, and even a failed connection must be released with xcb_disconnect.
        auto* c = xcb_connect (nullptr, nullptr);
        if (xcb_connection_has_error (c) != 0)
        {
            xcb_disconnect (c);
            return nullptr;
        }
        return c;
    }();
    return connection;
}

struct XFreeDeleter
{
    void operator() (void* p) const
    {
        if (p != nullptr)
            XFree (p);
    }
};

// One text property: UTF-8 when so typed, else Latin-1 (the type STRING); empty when absent.
juce::String textProperty (Display* display, Window window, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;

    // The length is in units of 32 bits, so at most 4096 bytes of a title are read.
    // AnyPropertyType accepts whatever type is stored and reports it in `type`.
    if (XGetWindowProperty (display, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                            &remaining, &data)
        != Success)
        return {};

    std::unique_ptr<unsigned char, XFreeDeleter> owned (data);

    // An absent property still returns Success, but with format 0, and so ends here. With format
    // 8, `count` is a number of bytes.
    if (data == nullptr || format != 8)
        return {};

    const auto* text = reinterpret_cast<const char*> (data);

    // Invalid UTF-8 gives an empty string, which makes titleOf() fall back to WM_NAME.
    if (type == XInternAtom (display, "UTF8_STRING", False))
        return juce::CharPointer_UTF8::isValidString (text, (int)count) ? juce::String::fromUTF8 (text, (int)count)
                                                                        : juce::String();
    if (type != XA_STRING)
        return {};

    juce::String latin1;
    // Latin-1 bytes equal the first 256 Unicode code points, so each byte converts directly: 0xE9
    // becomes U+00E9.
    for (unsigned long i = 0; i < count; ++i)
        latin1 += juce::String::charToString ((juce::juce_wchar)data[i]);
    return latin1;
}

// The window's title: the desktop's UTF-8 name where set, else its WM_NAME.
juce::String titleOf (Display* display, Window window)
{
    const auto title = textProperty (display, window, XInternAtom (display, "_NET_WM_NAME", False));
    return title.isNotEmpty() ? title : textProperty (display, window, XA_WM_NAME);
}

// Depth first through the window tree (window managers put top-level windows into frames).
juce::Rectangle<int> search (Display* display, Window root, Window window, const juce::String& title, int depth)
{
    // A window is viewable only if all its ancestors are, so an unviewable one rules out its whole
    // subtree.
    XWindowAttributes attributes {};
    if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return {};

    if (window != root && titleOf (display, window) == title)
    {
        int x = 0, y = 0;
        Window child = None;
        // The attributes give a position relative to the parent, which may be a frame. Translating
        // the window's own origin gives root coordinates: a borderless client at (4, 24) in a
        // borderless frame at (100, 100) yields (104, 124).
        XTranslateCoordinates (display, window, root, 0, 0, &x, &y, &child);
        return { x, y, attributes.width, attributes.height };
    }

    // The root is depth 0. Windows at depth 4 still have their titles compared above, but their
    // children are not visited.
    if (depth >= 4)
        return {};

    Window rootReturn = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;

    if (XQueryTree (display, window, &rootReturn, &parent, &children, &count) == 0)
        return {};

    std::unique_ptr<Window, XFreeDeleter> owned (children);

    // XQueryTree lists siblings from bottom to top. The test comes before the decrement, so 3
    // children are visited as 2, 1, 0, and a count of 0 skips the loop without wrapping.
    for (unsigned int i = count; i-- > 0;) // topmost first
    {
        const auto found = search (display, root, children[i], title, depth + 1);
        if (! found.isEmpty())
            return found;
    }
    return {};
}
} // namespace

juce::Image captureScreen (juce::Rectangle<int> screenArea)
{
    auto* connection = ownConnection();
    if (connection == nullptr || screenArea.isEmpty())
        return {};

    const auto* screen = xcb_setup_roots_iterator (xcb_get_setup (connection)).data;
    const juce::Rectangle<int> whole (0, 0, screen->width_in_pixels, screen->height_in_pixels);

    // The server rejects an image request that reaches outside the root window, so a partly
    // visible area is refused, not clipped. Passing this test also keeps the position and size
    // within the 16-bit fields of the request.
    if (! whole.contains (screenArea) || screen->root_depth < 24)
        return {};

    const auto cookie = xcb_get_image (connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, (int16_t)screenArea.getX(),
                                       (int16_t)screenArea.getY(), (uint16_t)screenArea.getWidth(),
                                       (uint16_t)screenArea.getHeight(), ~0u);
    // XCB allocates replies with malloc, so they are released with free and not XFree.
    std::unique_ptr<xcb_get_image_reply_t, decltype (&std::free)> reply (
        xcb_get_image_reply (connection, cookie, nullptr), &std::free);

    const auto w = screenArea.getWidth(), h = screenArea.getHeight();
    // Makes sure the reply covers every index the loop computes; a 640 by 360 area needs 921600
    // bytes.
    if (reply == nullptr || xcb_get_image_data_length (reply.get()) < w * h * 4)
        return {};

    // 24 bits of depth travel as 32-bit pixels, blue first in memory on this byte order.
    const auto* source = xcb_get_image_data (reply.get());
    juce::Image image (juce::Image::RGB, w, h, false);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Rows of 32-bit pixels need no padding, so the offset follows from the width alone:
            // at width 640, pixel (2, 1) starts at byte 2568.
            const auto* p = source + ((size_t)y * (size_t)w + (size_t)x) * 4;
            pixels.setPixelColour (x, y, juce::Colour (p[2], p[1], p[0]));
        }

    return image;
}

juce::Rectangle<int> findTopLevelWindow (const juce::String& title)
{
    auto* display = ownDisplay();
    if (display == nullptr)
        return {};

    const auto root = DefaultRootWindow (display);
    return search (display, root, root, title, 0);
}

namespace
{
Display* inputDisplay()
{
    auto* display = ownDisplay();
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    return display != nullptr && XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor) != 0 ? display
                                                                                                            : nullptr;
}
} // namespace

bool movePointerTo (juce::Point<int> screenPosition)
{
    auto* display = inputDisplay();
    if (display == nullptr)
        return false;

    // Screen -1 means the one the pointer is on. The last argument is a delay in milliseconds, and
    // CurrentTime is 0, so the event is not held back.
    XTestFakeMotionEvent (display, -1, screenPosition.x, screenPosition.y, CurrentTime);
    XSync (display, False);
    return true;
}

bool clickAt (juce::Point<int> screenPosition)
{
    auto* display = inputDisplay();
    if (display == nullptr || ! movePointerTo (screenPosition))
        return false;

    // The press and release follow the motion on the same connection, so the server handles them
    // in that order.
    XTestFakeButtonEvent (display, 1, True, CurrentTime);
    XTestFakeButtonEvent (display, 1, False, CurrentTime);
    XSync (display, False);
    return true;
}

bool pressKey (Key key)
{
    auto* display = inputDisplay();
    const unsigned int code =
        display != nullptr ? XKeysymToKeycode (display, key == Key::space ? XK_space : XK_Down) : 0u;

    // Keycode 0 means that there is no input display or that the keyboard map has no key for the
    // symbol.
    if (code == 0)
        return false;

    XTestFakeKeyEvent (display, code, True, CurrentTime);
    XTestFakeKeyEvent (display, code, False, CurrentTime);
    XSync (display, False);
    return true;
}
} // namespace orvex::test
