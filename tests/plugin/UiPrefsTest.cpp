/*
 * Runs the UI preference functions against a real settings file, either written by hand or by the
 * functions themselves, and checks what is read back. The tests find that file through the same
 * environment variable as the code under test, so both sides must agree on the folder. Apart from
 * the folder test, which sets the variable itself, the cases count on it naming an absolute
 * folder, and the check for a missing file needs that folder to hold no settings yet. The last
 * case follows the values on into a new processor's state.
 */
#include "plugin/OrvexProcessor.h"
#include "plugin/UiPrefs.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Reads the environment on each call, so the result follows any change a test makes to the
// variable.
juce::File prefsFolder()
{
    return juce::File (juce::SystemStats::getEnvironmentVariable ("KORLUNE_UI_PREFS_DIR", {}));
}
juce::File uiFile()
{
    return prefsFolder().getChildFile ("KorluneOrvexUI.settings");
}

// Replaces the whole file, so keys from an earlier call are gone. Values go in unescaped and must
// not contain XML special characters. A failed ASSERT_TRUE leaves only this helper; the calling
// test carries on.
void writeValues (std::initializer_list<std::pair<const char*, const char*>> values)
{
    juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n";

    for (const auto& [key, value] : values)
        text << "  <VALUE name=\"" << key << "\" val=\"" << value << "\"/>\n";

    ASSERT_TRUE (uiFile().replaceWithText (text + "</PROPERTIES>\n"));
}

TEST (UiPrefs, FolderFollowsAnAbsoluteOverrideOnly)
{
    // A home of the test's own, so the expected paths are written out, not asked of the framework.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("home");
    ASSERT_TRUE (home.createDirectory());
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    // Builds the expected path as plain text under the HOME set above, which must happen before
    // any path is resolved.
    const auto inHome = [&] (const char* path) { return home.getFullPathName() + path; };

    struct Case
    {
        const char* overrideFolder; // nullptr: unset
        juce::String file;
        // The folder as the options carry it, before it is resolved: "~/prefs" stays as written
        // here, while the file path has the tilde expanded.
        juce::String optionsFolder;
    };

    const Case cases[] = {
        { nullptr, inHome ("/.config/Korlune Plugins/KorluneOrvexUI.settings"), "Korlune Plugins" },
        { "", inHome ("/.config/Korlune Plugins/KorluneOrvexUI.settings"), "Korlune Plugins" },
        { "relative/folder", inHome ("/.config/Korlune Plugins/KorluneOrvexUI.settings"), "Korlune Plugins" },
        { "/elsewhere/prefs", "/elsewhere/prefs/KorluneOrvexUI.settings", "/elsewhere/prefs" },
        { "~/prefs", inHome ("/prefs/KorluneOrvexUI.settings"), "~/prefs" },
    };

    for (const auto& c : cases)
    {
        if (c.overrideFolder != nullptr)
            ::setenv ("KORLUNE_UI_PREFS_DIR", c.overrideFolder, 1);
        else
            ::unsetenv ("KORLUNE_UI_PREFS_DIR");

        // Gives the unset case a printable name, since its pointer is null.
        const auto name = c.overrideFolder != nullptr ? c.overrideFolder : "unset";
        EXPECT_EQ (orvex::uiPrefsFile ("KorluneOrvexUI").getFullPathName(), c.file) << name;
        EXPECT_EQ (orvex::makeUiPrefsOptions ("KorluneOrvexUI").folderName, c.optionsFolder) << name;
    }

    // The user's own configuration folder, when the desktop's folder list moves it.
    ::unsetenv ("KORLUNE_UI_PREFS_DIR");
    // The target folder is made before the list names it, because JUCE's own lookup passes over a
    // listed folder that does not exist.
    ASSERT_TRUE (home.getChildFile ("settings").createDirectory());
    ASSERT_TRUE (home.getChildFile (".config").createDirectory());
    ASSERT_TRUE (home.getChildFile (".config/user-dirs.dirs").replaceWithText ("XDG_CONFIG_HOME=\"$HOME/settings\"\n"));
    EXPECT_EQ (orvex::uiPrefsFile ("KorluneOrvexUI").getFullPathName(),
               inHome ("/settings/Korlune Plugins/KorluneOrvexUI.settings"));
}

TEST (UiPrefs, OptionsAreThoseOfTheNamedFile)
{
    // applicationName and filenameSuffix together form the name uiFile() expects; JUCE puts in the
    // dot.
    const auto options = orvex::makeUiPrefsOptions ("KorluneOrvexUI");
    EXPECT_EQ (options.applicationName, "KorluneOrvexUI");
    EXPECT_EQ (options.filenameSuffix, "settings");
    EXPECT_EQ (options.folderName, prefsFolder().getFullPathName());
    EXPECT_EQ (options.osxLibrarySubFolder, "Application Support");
    EXPECT_EQ (options.millisecondsBeforeSaving, 3000);
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_FALSE (options.commonToAllUsers);
}

TEST (UiPrefs, ReadsDefaultsWhenMissingAndClampsOutOfRange)
{
    // Must come before the first writeValues call, while there is no file: the defaults are theme
    // 1, colour map 0 and window 2.
    EXPECT_EQ (orvex::readThemePref ("KorluneOrvexUI"), 1);
    EXPECT_EQ (orvex::readColourPrefs(), std::make_pair (0, 2));

    struct Case
    {
        const char* theme;
        const char* colourMap;
        const char* window;
        int expectTheme, expectMap, expectWindow;
    };

    // Theme and window are limited to 0..3 and the colour map to 0..6, so "8", "9", "5" read as 3,
    // 6, 3. A key that is present but not a number gives 0, not the default: theme "x" reads as 0,
    // not 1.
    for (const auto& c : { Case { "8", "9", "5", 3, 6, 3 }, Case { "-1", "-4", "-2", 0, 0, 0 },
                           Case { "2", "4", "1", 2, 4, 1 }, Case { "x", "", "3", 0, 0, 3 } })
    {
        writeValues ({ { "theme", c.theme }, { "colourMap", c.colourMap }, { "waveformWindow", c.window } });
        EXPECT_EQ (orvex::readThemePref ("KorluneOrvexUI"), c.expectTheme) << c.theme;
        EXPECT_EQ (orvex::readColourPrefs(), std::make_pair (c.expectMap, c.expectWindow)) << c.colourMap;
    }
}

TEST (UiPrefs, WritesKeepTheOtherKeys)
{
    orvex::writeThemePref ("KorluneOrvexUI", 3);
    orvex::writeColourPrefs (5, 0);
    EXPECT_EQ (orvex::readThemePref ("KorluneOrvexUI"), 3);
    EXPECT_EQ (orvex::readColourPrefs(), std::make_pair (5, 0));

    // Changing the theme alone must leave the colour pair in the same file untouched.
    orvex::writeThemePref ("KorluneOrvexUI", 2);
    EXPECT_EQ (orvex::readColourPrefs(), std::make_pair (5, 0));

    // Writes are unchecked; reads clamp.
    orvex::writeColourPrefs (12, 9);
    EXPECT_EQ (orvex::readColourPrefs(), std::make_pair (6, 3));
    EXPECT_EQ (orvex::readThemePref ("KorluneOrvexUI"), 2);

    const auto xml = juce::parseXML (uiFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PROPERTIES");
    // Looks at the raw text because a read would return the clamped 6; the stored value is still
    // 12. The match depends on name coming directly before val.
    EXPECT_NE (uiFile().loadFileAsString().indexOf (R"(name="colourMap" val="12")"), -1);
}

TEST (UiPrefs, MalformedFilesReadAsDefaultsAndAreReplacedWhole)
{
    // Opens 70000 nested elements and closes none, which would take a recursive parser one level
    // deeper per tag.
    const auto deep = "<PROPERTIES>" + juce::String::repeatedString ("<a>", 70000);
    const auto selfReferring =
        juce::String (R"(<!DOCTYPE x [<!ENTITY a "x&a;">]><PROPERTIES><VALUE name="theme" val="&a;"/></PROPERTIES>)");

    // Lengths are given explicitly, without the closing NUL, because one block has NUL bytes
    // inside. The OTHER document is well formed but has the wrong root, so its theme 3 must not be
    // taken.
    const juce::MemoryBlock cases[] = {
        juce::MemoryBlock (deep.toRawUTF8(), deep.getNumBytesAsUTF8()),
        juce::MemoryBlock (selfReferring.toRawUTF8(), selfReferring.getNumBytesAsUTF8()),
        juce::MemoryBlock (
            "\x3c\x50\x52\x4f\x50\x45\x52\x54\x49\x45\x53\x3e\x3c\x56\x41\x4c\x55\x45\x20\x6e\x61\x6d\x65\x3d\x22\xc3",
            26),
        juce::MemoryBlock ("not xml at all", 14),
        juce::MemoryBlock ("<OTHER><VALUE name=\"theme\" val=\"3\"/></OTHER>", 44),
        juce::MemoryBlock ("PROP\0\0\0\x7f\xff\xff", 10),
        juce::MemoryBlock ("<PROPERTIES><VALUE name=\"theme\" val=\"3\"", 39),
    };

    // Each round overwrites the file, so the values written at the end of the previous round
    // cannot leak into the default checks.
    for (const auto& bytes : cases)
    {
        ASSERT_TRUE (uiFile().replaceWithData (bytes.getData(), bytes.getSize()));
        EXPECT_EQ (orvex::readThemePref ("KorluneOrvexUI"), 1);
        EXPECT_EQ (orvex::readColourPrefs(), std::make_pair (0, 2));

        // Reading back 4 and 1 shows that the write replaced the malformed content instead of
        // failing on it.
        orvex::writeColourPrefs (4, 1);
        EXPECT_EQ (orvex::readColourPrefs(), std::make_pair (4, 1));
        EXPECT_FALSE (uiFile().getSiblingFile ("KorluneOrvexUI.settings.new").exists());
    }
}

TEST (UiPrefs, AFolderInTheWayReadsAsDefaultsAndWritesFailQuietly)
{
    // Puts a directory at the settings file's own path, so it can be neither read nor replaced as
    // a file. The write must leave it standing.
    ASSERT_TRUE (uiFile().createDirectory());
    EXPECT_EQ (orvex::readColourPrefs(), std::make_pair (0, 2));
    orvex::writeThemePref ("KorluneOrvexUI", 3);
    EXPECT_TRUE (uiFile().isDirectory());
}

TEST (UiPrefs, AFreshProcessorTakesColourMapAndHistoryFromTheFile)
{
    // The file has to exist before the processor is constructed. Mode and style are not among its
    // keys, so they are expected at 0 and 2 whatever it holds.
    writeValues ({ { "theme", "0" }, { "colourMap", "3" }, { "waveformWindow", "0" } });
    OrvexProcessor processor;
    const auto& prefs = processor.getUiState()->preferences;
    EXPECT_EQ (prefs.colourMap, 3);
    EXPECT_EQ (prefs.waveformWindow, 0);
    EXPECT_EQ (prefs.mode, 0);
    EXPECT_EQ (prefs.style, 2);
}
} // namespace
