// The build's own site setting. The default build has no host: it never touches the network,
// opens nothing and every check ends failed at once.

#include "UpdateTestSupport.h"
#include "updates/Checker.h"
#include "updates/ReleaseRules.h"
#include "updates/Site.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

using korluneupdates::Checker;

TEST (ConfiguredSite, WithoutAHostNothingIsFetchedOrOpened)
{
    // The expectations below hold only for an empty host, so a build with one skips them.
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
        // The launcher would report success, so a false result has to come from the address check.
        EXPECT_FALSE (korluneupdates::openInBrowser (url, [] (const juce::String&) { return true; })) << url;
    }

    orvextest::ScopedEnvironment checksOn (Checker::disableVariable, nullptr);
    auto& checker = Checker::instance();
    checker.request (true);
    EXPECT_GE (orvextest::waitUntilSettled (checker, 1000), 0.0);
    EXPECT_EQ (checker.getState().status, Checker::failed);
    // An absolute count on the process-wide checker: an earlier test in the same process that
    // changed its state would break it.
    EXPECT_EQ (checker.getState().changeCounter, 2);
}

TEST (ConfiguredSite, EveryCallerSharesTheOneProcessWideChecker)
{
    // First use from several threads at once builds one object.
    std::array<Checker*, 8> seen {};
    {
        std::vector<std::thread> threads;
        threads.reserve (seen.size());
        for (auto& slot : seen)
            threads.emplace_back ([&slot] { slot = &Checker::instance(); });
        for (auto& t : threads)
            t.join();
    }
    for (auto* checker : seen)
        EXPECT_EQ (checker, seen[0]);

    // Its state is the one every caller sees: a change made through one call shows through the next,
    // also in what lives only in memory.
    const auto before = Checker::instance().getState().changeCounter;
    std::thread ([] { Checker::instance().setAutomatic (false); }).join();
    EXPECT_FALSE (Checker::instance().isAutomatic());
    EXPECT_EQ (Checker::instance().getState().changeCounter, before + 1);

    EXPECT_EQ (Checker::Settings::product().siteRoot, korluneupdates::site::root());
}
