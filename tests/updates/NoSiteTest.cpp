// The build's own site setting. The default build has no host: it never touches the network,
// opens nothing and every check ends failed at once.

#include "UpdateTestSupport.h"
#include "updates/Checker.h"
#include "updates/ReleaseRules.h"
#include "updates/Site.h"

#include <gtest/gtest.h>

using korluneupdates::Checker;

TEST (ConfiguredSite, WithoutAHostNothingIsFetchedOrOpened)
{
    if (korluneupdates::site::host().isNotEmpty())
        GTEST_SKIP() << "configured with a site host";

    namespace site = korluneupdates::site;
    EXPECT_TRUE (site::root().isEmpty());
    EXPECT_TRUE (site::homePage().isEmpty());
    EXPECT_TRUE (site::purchasePage().isEmpty());
    EXPECT_TRUE (site::feedUrl().isEmpty());
    EXPECT_TRUE (site::downloadPrefix().isEmpty());

    for (const char* url : { "", "https:///downloads/a.zip", "https://downloads/a.zip", "/downloads/a.zip" })
    {
        EXPECT_FALSE (korluneupdates::isAllowedDownloadUrl (url)) << url;
        EXPECT_FALSE (korluneupdates::openInBrowser (url, [] (const juce::String&) { return true; })) << url;
    }

    orvextest::ScopedEnvironment checksOn (Checker::disableVariable, nullptr);
    auto& checker = Checker::instance();
    checker.request (true);
    EXPECT_GE (orvextest::waitUntilSettled (checker, 1000), 0.0);
    EXPECT_EQ (checker.getState().status, Checker::failed);
    EXPECT_EQ (checker.getState().changeCounter, 2);
}

TEST (ConfiguredSite, TheProcessWideCheckerIsOneObject)
{
    EXPECT_EQ (&Checker::instance(), &Checker::instance());
    EXPECT_EQ (Checker::Settings::product().siteRoot, korluneupdates::site::root());
}
