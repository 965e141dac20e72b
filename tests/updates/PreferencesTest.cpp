// The update preference file: its place, its exact bytes, and what bad contents read as.

#include "UpdateTestSupport.h"
#include "updates/Checker.h"

#include <gtest/gtest.h>

using korluneupdates::Checker;

namespace
{
// A checker that never reaches a network: preference handling only.
Checker::Settings offline()
{
    // The clock stands still at 0, so no result here can depend on elapsed time.
    Checker::Settings settings;
    settings.clock = [] { return 0.0; };
    return settings;
}

// A file that cannot be loaded gives an empty string, so the comparison in the test fails.
std::string fileBytes (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data.toString().toStdString();
}
} // namespace

TEST (UpdatePreferences, LivesInTheBexilFolderOfTheUserDataFolder)
{
    // Both folder levels are checked apart from the name, so a moved file is told from a renamed
    // one.
    const auto file = korluneupdates::updatePreferencesFile();
    EXPECT_EQ (file.getFileName(), juce::String ("ORVEX update preferences.json"));
    EXPECT_EQ (file.getParentDirectory().getFileName(), juce::String ("Bexil"));
    EXPECT_EQ (file.getParentDirectory().getParentDirectory(),
               juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory));
}

TEST (UpdatePreferences, WritesExactBytesAndTheNextCheckerReadsThem)
{
    const auto file = korluneupdates::updatePreferencesFile();
    // An older file could hold a stored choice and hide the default checked first below.
    ASSERT_FALSE (file.getParentDirectory().exists()) << "the test runs with a fresh home";

    {
        Checker checker (offline());
        EXPECT_TRUE (checker.isAutomatic()) << "no file: automatic";

        const auto before = checker.getState().changeCounter;
        checker.setAutomatic (false);
        EXPECT_EQ (checker.getState().changeCounter, before + 1);
        EXPECT_FALSE (checker.isAutomatic());
        EXPECT_EQ (fileBytes (file), "{\"automatic\":false}");
        EXPECT_EQ (checker.getState().status, Checker::idle) << "starts no check";
    }

    {
        // The first checker is gone by now, so the false can only have come from the file.
        Checker next (offline());
        EXPECT_FALSE (next.isAutomatic());
        next.setAutomatic (true);
        EXPECT_EQ (fileBytes (file), "{\"automatic\":true}");
        // Braces 2, quoted key 11, colon 1 and true 4 make 18. The earlier false text had 19, so
        // no byte of it is left behind.
        EXPECT_EQ (file.getSize(), 18);
    }

    EXPECT_TRUE (Checker (offline()).isAutomatic());
}

TEST (UpdatePreferences, BadContentsLeaveAutomaticOn)
{
    const auto file = korluneupdates::updatePreferencesFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());

    // Each entry is close to switching the choice off but must not: wrong type, wrong key case, no
    // object around the value, an unclosed object, deep nesting or a byte that is not UTF-8. The
    // last has an explicit length of 20, a zero byte plus 19 of valid text, because a plain C
    // string would end at the zero.
    const std::string cases[] = { "",
                                  "{\"automatic\":\"false\"}",
                                  "{\"automatic\":0}",
                                  "{\"automatic\":null}",
                                  "{\"Automatic\":false}",
                                  "[false]",
                                  "false",
                                  "not json",
                                  "{\"automatic\":false",
                                  std::string (8192, '[') + "false",
                                  "{\"automatic\":false,\"x\":\"\xff\"}",
                                  std::string ("\0{\"automatic\":false}", 20) };

    for (const auto& contents : cases)
    {
        // Passing the size writes the zero byte too, and a new checker per case carries nothing
        // over from the one before.
        ASSERT_TRUE (file.replaceWithData (contents.data(), contents.size()));
        EXPECT_TRUE (Checker (offline()).isAutomatic()) << contents;
    }

    // Other well-formed objects holding the boolean are read.
    ASSERT_TRUE (file.replaceWithText ("{ \"automatic\" : false, \"other\": 1 }\n"));
    // Unlike the loop above, this must read as off, so ignoring every file would not pass.
    EXPECT_FALSE (Checker (offline()).isAutomatic());
}

TEST (UpdatePreferences, AWriteFailureKeepsTheChoiceForTheProcess)
{
    const auto file = korluneupdates::updatePreferencesFile();
    // A plain file where the folder should be: the write cannot succeed.
    ASSERT_TRUE (file.getParentDirectory().getParentDirectory().createDirectory());
    // With a file at the folder's path, neither the folder nor anything in it can be created.
    ASSERT_TRUE (file.getParentDirectory().replaceWithText ("in the way"));

    Checker checker (offline());
    checker.setAutomatic (false);
    // The choice is held in memory, so it applies even though nothing was stored.
    EXPECT_FALSE (checker.isAutomatic());
    EXPECT_FALSE (file.existsAsFile());
}
