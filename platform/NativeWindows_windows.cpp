#include "platform/NativeWindows.h"

namespace juce
{
// The framework's own test (juce_core's Windows threads code), not in its public headers.
bool juce_isRunningInWine();
} // namespace juce

namespace korlune::platform
{
bool isRunningInCompatibilityLayer()
{
    return juce::juce_isRunningInWine();
}

void publishTitle (juce::Component&) {}
} // namespace korlune::platform
