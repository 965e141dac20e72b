#pragma once

#include <juce_core/juce_core.h>

namespace korlune::platform
{
// The folder that holds the per-user UI preference file and the window-size files: the user
// application-data folder joined with "Korlune Plugins", or the value of KORLUNE_UI_PREFS_DIR
// when that is an absolute path on this platform.
juce::File uiPrefsFolder();

// True when the text names an absolute path by this platform's rule for KORLUNE_UI_PREFS_DIR:
// one of the two rules below.
bool isAbsolutePrefsPath (const juce::String& text);

// The rules of both systems, so that each can be tested anywhere. Windows: the text begins with
// a backslash or its second character is a colon. Elsewhere: the framework's own rule (the text
// begins with "/" or "~").
bool isAbsoluteWindowsPrefsPath (const juce::String& text);
bool isAbsolutePosixPrefsPath (const juce::String& text);

// The name of the folder inside the user application-data folder.
inline constexpr const char* uiPrefsFolderName = "Korlune Plugins";

// The environment variable that moves the UI preference folder.
inline constexpr const char* uiPrefsFolderVariable = "KORLUNE_UI_PREFS_DIR";
} // namespace korlune::platform
