#pragma once

#include <juce_core/juce_core.h>

namespace orvex::test
{
// The module under test: ORVEX_PLUGIN_PATH in the environment, else the one this build made.
inline juce::String pluginPath()
{
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("ORVEX_PLUGIN_PATH", {});
    return fromEnvironment.isNotEmpty() ? fromEnvironment : juce::String (ORVEX_BUILT_PLUGIN);
}
} // namespace orvex::test
