/*
 * Applies the Windows path rule to the preference folder override.
 */
#include "platform/UserFolders.h"

namespace korlune::platform
{
bool isAbsolutePrefsPath (const juce::String& text)
{
    return isAbsoluteWindowsPrefsPath (text);
}
} // namespace korlune::platform
