/*
 * Hands the plug-in wrapper a new processor, which the wrapper owns.
 */
#include "plugin/OrvexProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new OrvexProcessor();
}
