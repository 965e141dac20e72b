#include "tests/support/ScreenCapture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace orvex::test
{
namespace
{
// A connection of the tests' own, so nothing here goes through (or flushes) the framework's.
Display* ownDisplay()
{
    static Display* display = XOpenDisplay (nullptr);
    return display;
}

int shiftOf (unsigned long mask) noexcept
{
    int shift = 0;

    while (mask != 0 && (mask & 1) == 0)
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

juce::String titleOf (Display* display, Window window)
{
    const auto utf8 = XInternAtom (display, "UTF8_STRING", False);
    const auto netName = XInternAtom (display, "_NET_WM_NAME", False);

    for (const auto& [property, type] : { std::pair<Atom, Atom> { netName, utf8 }, { XA_WM_NAME, XA_STRING } })
    {
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;

        if (XGetWindowProperty (display, window, property, 0, 4096, False, type, &actualType, &format, &count, &after,
                                &data)
                == Success
            && data != nullptr)
        {
            auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), static_cast<int> (count));
            XFree (data);

            if (actualType == type)
                return text;
        }
    }
    return {};
}

// Depth first: the window manager puts every top-level window inside a frame of its own.
Window findViewable (Display* display, Window window, const juce::String& title)
{
    XWindowAttributes attributes {};

    if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return None;

    if (titleOf (display, window) == title)
        return window;

    Window root = None, parent = None, *children = nullptr;
    unsigned int count = 0;

    if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
        return None;

    Window found = None;

    for (auto i = count; i > 0 && found == None; --i) // topmost first
        found = findViewable (display, children[i - 1], title);

    if (children != nullptr)
        XFree (children);

    return found;
}
} // namespace

juce::Image captureScreen (juce::Rectangle<int> screenArea)
{
    auto* display = ownDisplay();

    if (display == nullptr)
        return {};

    const auto root = DefaultRootWindow (display);
    XWindowAttributes rootAttributes {};
    XGetWindowAttributes (display, root, &rootAttributes);
    const auto area = screenArea.getIntersection ({ 0, 0, rootAttributes.width, rootAttributes.height });

    if (area.isEmpty())
        return {};

    const auto destroy = [] (XImage* image) { XDestroyImage (image); };
    std::unique_ptr<XImage, decltype (destroy)> grabbed (
        XGetImage (display, root, area.getX(), area.getY(), static_cast<unsigned int> (area.getWidth()),
                   static_cast<unsigned int> (area.getHeight()), AllPlanes, ZPixmap),
        destroy);

    if (grabbed == nullptr)
        return {};

    const auto redShift = shiftOf (grabbed->red_mask), greenShift = shiftOf (grabbed->green_mask),
               blueShift = shiftOf (grabbed->blue_mask);
    juce::Image result (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    const juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto pixel = XGetPixel (grabbed.get(), x, y);
            out.setPixelColour (x, y,
                                juce::Colour (static_cast<juce::uint8> ((pixel & grabbed->red_mask) >> redShift),
                                              static_cast<juce::uint8> ((pixel & grabbed->green_mask) >> greenShift),
                                              static_cast<juce::uint8> ((pixel & grabbed->blue_mask) >> blueShift)));
        }

    return result;
}

juce::Rectangle<int> findTopLevelWindow (const juce::String& titleUtf8)
{
    auto* display = ownDisplay();

    if (display == nullptr)
        return {};

    const auto root = DefaultRootWindow (display);
    const auto window = findViewable (display, root, titleUtf8);
    XWindowAttributes attributes {};
    Window child = None;
    int x = 0, y = 0;

    if (window == None || XGetWindowAttributes (display, window, &attributes) == 0
        || XTranslateCoordinates (display, window, root, 0, 0, &x, &y, &child) == 0)
        return {};

    return { x, y, attributes.width, attributes.height };
}
} // namespace orvex::test
