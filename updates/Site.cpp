/*
 * Builds the site's addresses from the one host name set by the build, and passes an address to a
 * launcher only after checking it. Without a host, root() and the addresses derived from it are
 * empty, and openInBrowser returns false without calling the launcher.
 */
#include "updates/Site.h"

#include "platform/UrlLauncher.h"
#include "updates/ReleaseRules.h"

#ifndef KORLUNE_SITE_HOST
# error "KORLUNE_SITE_HOST must be defined by the build"
#endif

namespace korluneupdates
{
namespace site
{
juce::String host()
{
    return KORLUNE_SITE_HOST;
}

juce::String root()
{
    const auto name = host();
    return name.isEmpty() ? juce::String() : "https://" + name + "/";
}

juce::String homePage()
{
    return root();
}

juce::String purchasePage()
{
    const auto base = root();
    return base.isEmpty() ? juce::String() : base + "#purchase";
}

juce::String feedUrl()
{
    return feedAddressFor (root());
}

juce::String downloadPrefix()
{
    return downloadPrefixFor (root());
}
} // namespace site

bool openInBrowser (const juce::String& url, const BrowserLauncher& launcher)
{
    // Without the isNotEmpty test, an empty address would equal homePage() when no host is set.
    const auto isSiteLink = url.isNotEmpty() && (url == site::homePage() || url == site::purchasePage());

    if (! launcher || ! (isSiteLink || isAllowedDownloadUrl (url)))
        return false;

    return launcher (url);
}

bool openInBrowser (const juce::String& url)
{
    return openInBrowser (url, korlune::platform::launchInBrowser);
}
} // namespace korluneupdates
