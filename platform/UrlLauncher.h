#pragma once

#include <juce_core/juce_core.h>

namespace korlune::platform
{
// Opens a web address in the user's default browser. The address goes to the system's opener as
// one argument, never through a shell, and the opener is reaped without the caller waiting on
// it. Returns false when the opener could not be started. The caller decides which addresses may
// be opened: this function opens what it is given.
bool launchInBrowser (const juce::String& url);
} // namespace korlune::platform
