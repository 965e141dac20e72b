#pragma once

#include <juce_graphics/juce_graphics.h>

// What the window system shows, for display tests on either system: screen pixels, the place of a
// top-level window found by its title, and real mouse clicks. Everything goes through the system
// itself, not through the framework, so it also reaches windows that another copy of the framework
// made (a plug-in module's). Screen coordinates are the system's pixels (the test displays run at
// scale 1). Message thread only.
//
// One file per system implements the functions (ScreenCapture_linux.cpp: X11, XCB and
// XTest; ScreenCapture_windows.cpp: the Win32 equivalents). On Linux, linking the layer also makes
// the process ignore X errors, as every display test must (a program that is not a JUCEApplication
// gets no X error handler from the framework, and Xlib's default one ends the process).
namespace orvex::test
{
// The pixels of `screenArea` as the screen shows them now (the root window's contents, with every
// window on top), as an opaque RGB image of the area's size; an invalid image when the area is
// empty, lies off the screen or cannot be read.
juce::Image captureScreen (juce::Rectangle<int> screenArea);

// The screen rectangle of a shown (mapped, viewable) top-level window whose title is exactly
// `title` (UTF-8), without any frame the window manager adds; empty when there is none.
juce::Rectangle<int> findTopLevelWindow (const juce::String& title);

// A real left click at `screenPosition`: the pointer moves there, then the button goes down and up,
// as a user's mouse does. The pointer stays there. Returns false when the system refused the input.
// The windows see the events when their message loop next runs.
bool clickAt (juce::Point<int> screenPosition);

// A real press and release of a key, as a user's keyboard sends it to whichever window has the
// system's keyboard focus. Returns false when the system refused the input.
enum class Key
{
    space,
    downArrow
};
bool pressKey (Key key);

// Moves the pointer to `screenPosition` without pressing anything (out of the way of hover
// effects and tooltips before a screenshot). Returns false when the system refused the input.
bool movePointerTo (juce::Point<int> screenPosition);

// Writes `image` as NAME.png into the screenshot folder (ORVEX_SCREENSHOT_DIR in the environment,
// else the one the build names, else "screenshots" under the current folder), creating it; returns
// the file, or a default File when it could not be written.
inline juce::File saveScreenshot (const juce::Image& image, const juce::String& name)
{
    auto folderName = juce::SystemStats::getEnvironmentVariable ("ORVEX_SCREENSHOT_DIR", {});
#ifdef ORVEX_SCREENSHOT_DIR
    if (folderName.isEmpty())
        folderName = ORVEX_SCREENSHOT_DIR;
#endif
    const auto folder = folderName.isNotEmpty() ? juce::File (folderName)
                                                : juce::File::getCurrentWorkingDirectory().getChildFile ("screenshots");
    const auto file = folder.getChildFile (name + ".png");

    if (! image.isValid() || ! folder.createDirectory() || ! file.deleteFile())
        return {};

    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out) ? file : juce::File();
}
} // namespace orvex::test
