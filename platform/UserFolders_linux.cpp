/*
 * Applies the POSIX path rule to the preference folder override.
 */
#include "platform/UserFolders.h"

namespace korlune::platform
{
bool isAbsolutePrefsPath (const juce::String& text)
{
    return isAbsolutePosixPrefsPath (text);
}
} // namespace korlune::platform
