// The browser launcher starts the system's opener with the address as one argument (no shell
// reads it) and leaves no child behind.

#include "platform/UrlLauncher.h"

#include "UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <sys/wait.h>
#include <thread>

TEST (UrlLauncher, PassesTheAddressAsOneArgumentAndLeavesNoChild)
{
    const auto folder = juce::File::createTempFile ("opener");
    ASSERT_TRUE (folder.createDirectory());
    const auto record = folder.getChildFile ("arguments");
    const auto opener = folder.getChildFile ("xdg-open");

    // A stand-in opener that writes its argument count and arguments.
    ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$ORVEX_OPENER_RECORD.part\"\n"
                                         "mv \"$ORVEX_OPENER_RECORD.part\" \"$ORVEX_OPENER_RECORD\"\n",
                                         false, false, "\n"));
    ASSERT_TRUE (opener.setExecutePermission (true));

    orvextest::ScopedEnvironment path ("PATH", (folder.getFullPathName() + ":/usr/bin:/bin").toRawUTF8());
    orvextest::ScopedEnvironment target ("ORVEX_OPENER_RECORD", record.getFullPathName().toRawUTF8());

    const juce::String url = "https://example.test/a b;$(touch \"" + folder.getFullPathName() + "/injected\")'\"&x=1";
    ASSERT_TRUE (korlune::platform::launchInBrowser (url));

    for (int i = 0; i < 500 && ! record.existsAsFile(); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));

    ASSERT_TRUE (record.existsAsFile());
    EXPECT_EQ (record.loadFileAsString(), "1\n" + url + "\n");
    EXPECT_FALSE (folder.getChildFile ("injected").exists());

    // The intermediate child was reaped and the opener belongs to the system: no child is left.
    errno = 0;
    EXPECT_EQ (waitpid (-1, nullptr, WNOHANG), -1);
    EXPECT_EQ (errno, ECHILD);

    EXPECT_FALSE (korlune::platform::launchInBrowser ({}));

    // No opener on the path: reported, and still no child left.
    ASSERT_TRUE (opener.deleteFile());
    {
        orvextest::ScopedEnvironment onlyHere ("PATH", folder.getFullPathName().toRawUTF8());
        EXPECT_FALSE (korlune::platform::launchInBrowser ("https://example.test/"));
    }
    EXPECT_EQ (waitpid (-1, nullptr, WNOHANG), -1);

    folder.deleteRecursively();
}
