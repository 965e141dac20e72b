/*
 * Picks the preference folder, letting an absolute path from the environment win over the
 * application-data default.
 */
#include "platform/UserFolders.h"

namespace korlune::platform
{
bool isAbsoluteWindowsPrefsPath (const juce::String& text)
{
    // The length test comes first, so text[1] is read only when a second character exists.
    return text.startsWithChar ('\\') || (text.length() >= 2 && text[1] == ':');
}

bool isAbsolutePosixPrefsPath (const juce::String& text)
{
    return text.startsWithChar ('/') || text.startsWithChar ('~');
}

juce::File uiPrefsFolder()
{
    const auto overridden = juce::SystemStats::getEnvironmentVariable (uiPrefsFolderVariable, {});

    // A relative override is ignored, since juce::File expects an absolute path.
    if (overridden.isNotEmpty() && isAbsolutePrefsPath (overridden))
        return juce::File (overridden);

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile (uiPrefsFolderName);
}
} // namespace korlune::platform
