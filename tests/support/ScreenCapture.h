#pragma once

#include <juce_graphics/juce_graphics.h>

namespace orvex::test
{
// What the test display shows, read back from the system: one file per system
// (ScreenCapture_linux.cpp, ScreenCapture_windows.cpp). Message thread only.

// The pixels of `screenArea` (screen coordinates, clipped to the screen) as an RGB image; an
// invalid image when nothing of it is on the screen or the system refuses.
juce::Image captureScreen (juce::Rectangle<int> screenArea);

// The screen rectangle of the first top-level window whose title is exactly `titleUtf8`; empty
// when there is none.
juce::Rectangle<int> findTopLevelWindow (const juce::String& titleUtf8);

// Writes `image` as a PNG file (replacing any file there, creating the folder); false on failure.
bool savePng (const juce::Image& image, const juce::File& file);
} // namespace orvex::test
