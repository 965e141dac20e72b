/*
 * Checks which texts count as an absolute preference folder, under the Windows rule, the POSIX
 * rule and the one this build selects.
 */
#include "platform/UserFolders.h"

#include <gtest/gtest.h>

namespace korlune::platform
{
TEST (PlatformRules, AbsolutePreferenceFolderOnEachSystem)
{
    struct Case
    {
        const char* text;
        bool onWindows, elsewhere;
    };

    // The Windows rule looks at the start of the text: a letter and colon are enough, so
    // "c:relative" passes, while a leading space fails " C:\\x".
    for (const auto& c : { Case { "", false, false }, Case { "prefs", false, false }, Case { "./prefs", false, false },
                           Case { "/home/user/prefs", false, true }, Case { "~/prefs", false, true },
                           Case { "\\Users\\prefs", true, false }, Case { "\\\\server\\share", true, false },
                           Case { "C:\\Users\\prefs", true, false }, Case { "c:relative", true, false },
                           Case { "C", false, false }, Case { ":x", false, false }, Case { " C:\\x", false, false } })
    {
        // Both rules are plain text checks callable on every system, so each build covers the
        // other's rule too.
        EXPECT_EQ (isAbsoluteWindowsPrefsPath (c.text), c.onWindows) << c.text;
        EXPECT_EQ (isAbsolutePosixPrefsPath (c.text), c.elsewhere) << c.text;
    }

    // This build takes its own system's rule.
#if JUCE_WINDOWS
    EXPECT_TRUE (isAbsolutePrefsPath ("C:\\x"));
    EXPECT_FALSE (isAbsolutePrefsPath ("/x"));
#else
    EXPECT_TRUE (isAbsolutePrefsPath ("/x"));
    EXPECT_FALSE (isAbsolutePrefsPath ("C:\\x"));
#endif
}
} // namespace korlune::platform
