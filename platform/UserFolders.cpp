#include "platform/UserFolders.h"

namespace korlune::platform
{
bool isAbsolutePrefsPath (const juce::String& text)
{
#if JUCE_WINDOWS
    return text.startsWithChar ('\\') || (text.length() >= 2 && text[1] == ':');
#else
    return juce::File::isAbsolutePath (text);
#endif
}

juce::File uiPrefsFolder()
{
    const auto overridden = juce::SystemStats::getEnvironmentVariable (uiPrefsFolderVariable, {});

    if (overridden.isNotEmpty() && isAbsolutePrefsPath (overridden))
        return juce::File (overridden);

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile (uiPrefsFolderName);
}
} // namespace korlune::platform
