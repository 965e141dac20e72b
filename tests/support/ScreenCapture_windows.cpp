#include "tests/support/ScreenCapture.h"

// Placeholder until the Windows side of the layer exists: it reports that nothing can be read.
namespace orvex::test
{
juce::Image captureScreen (juce::Rectangle<int>)
{
    return {};
}

juce::Rectangle<int> findTopLevelWindow (const juce::String&)
{
    return {};
}

bool clickAt (juce::Point<int>)
{
    return false;
}

bool movePointerTo (juce::Point<int>)
{
    return false;
}
} // namespace orvex::test
