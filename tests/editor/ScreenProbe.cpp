/*
 * Asks the X server directly about a native window: two functions read window-manager properties,
 * a third copies the pixels. They share one connection, opened on first use, and all answer false
 * or a null image when there is no display, no handle or nothing readable. Window ids and atoms
 * are server-wide, so a handle from another connection works here.
 */
#include "tests/editor/ScreenProbe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace orvex::test
{
namespace
{
// A failed open is remembered as well: later calls return null without trying again.
Display* probeDisplay()
{
    static Display* display = XOpenDisplay (nullptr);
    return display;
}

::Window windowOf (void* nativeHandle)
{
    return static_cast<::Window> (reinterpret_cast<std::uintptr_t> (nativeHandle));
}
} // namespace

bool windowStateHas (void* nativeHandle, const char* state)
{
    auto* display = probeDisplay();

    if (display == nullptr || nativeHandle == nullptr)
        return false;

    const auto wanted = XInternAtom (display, state, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;

    // The length 64 counts 32-bit units, so up to 64 atoms are read. A window without the property
    // still yields Success, but with null data, hence the second test.
    if (XGetWindowProperty (display, windowOf (nativeHandle), XInternAtom (display, "_NET_WM_STATE", False), 0, 64,
                            False, XA_ATOM, &type, &format, &count, &remaining, &data)
            != Success
        || data == nullptr)
        return false;

    bool found = false;
    // Xlib hands over format-32 items as C longs, the size of Atom, even where a long has 64 bits.
    const auto* atoms = reinterpret_cast<const Atom*> (data);

    for (unsigned long i = 0; i < count; ++i)
        found = found || atoms[i] == wanted;

    XFree (data);
    return found;
}

bool isIconic (void* nativeHandle)
{
    auto* display = probeDisplay();

    if (display == nullptr || nativeHandle == nullptr)
        return false;

    const auto wmState = XInternAtom (display, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;

    if (XGetWindowProperty (display, windowOf (nativeHandle), wmState, 0, 2, False, wmState, &type, &format, &count,
                            &remaining, &data)
            != Success
        || data == nullptr)
        return false;

    // The first item holds the state; the count is tested first because a property of another type
    // comes back with no items.
    const auto iconic = count > 0 && reinterpret_cast<const long*> (data)[0] == IconicState;
    XFree (data);
    return iconic;
}

juce::Image grabWindow (void* nativeHandle)
{
    auto* display = probeDisplay();

    if (display == nullptr || nativeHandle == nullptr)
        return {};

    XWindowAttributes attributes {};

    // XGetImage on a window that is not viewable is a protocol error, which by default ends the
    // process, so the map state is tested first.
    if (XGetWindowAttributes (display, windowOf (nativeHandle), &attributes) == 0 || attributes.map_state != IsViewable)
        return {};

    auto* x = XGetImage (display, windowOf (nativeHandle), 0, 0, static_cast<unsigned> (attributes.width),
                         static_cast<unsigned> (attributes.height), AllPlanes, ZPixmap);

    if (x == nullptr)
        return {};

    juce::Image image (juce::Image::RGB, attributes.width, attributes.height, false);
    // Scales one colour field to 0..255. With mask 0xF800 and pixel 0x8000 the shift is 11, the
    // field 16 of 31, and the result 16 * 255 / 31 = 131.
    const auto channel = [] (unsigned long pixel, unsigned long mask)
    {
        // An empty mask has no set bit for the loop below to stop at.
        if (mask == 0)
            return static_cast<juce::uint8> (0);

        int shift = 0;
        while (((mask >> shift) & 1) == 0)
            ++shift;

        return static_cast<juce::uint8> (((pixel & mask) >> shift) * 255 / (mask >> shift));
    };

    for (int py = 0; py < attributes.height; ++py)
    {
        for (int px = 0; px < attributes.width; ++px)
        {
            const auto pixel = XGetPixel (x, px, py);
            image.setPixelAt (px, py,
                              juce::Colour (channel (pixel, x->red_mask), channel (pixel, x->green_mask),
                                            channel (pixel, x->blue_mask)));
        }
    }

    XDestroyImage (x);
    return image;
}
} // namespace orvex::test
