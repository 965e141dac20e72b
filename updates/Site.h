#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace korluneupdates
{
// The maker's web site, compiled in as one host name. Every address the plug-in fetches or opens
// is built here; an empty host gives empty addresses, which nothing fetches or opens.
namespace site
{
// The host name the build was configured with; may be empty.
juce::String host();

// "https://" + host + "/", or empty without a host.
juce::String root();

// The two promotion links of the top bar: the root page and its "#purchase" fragment.
juce::String homePage();
juce::String purchasePage();

// The release feed and the prefix every allowed download address starts with.
juce::String feedUrl();
juce::String downloadPrefix();
} // namespace site

// Starts the default browser on an address; returns whether it was started.
using BrowserLauncher = std::function<bool (const juce::String&)>;

// Opens `url` through `launcher` only if, at this moment, it is an allowed download address or
// exactly one of the two site links; otherwise opens nothing and returns false.
bool openInBrowser (const juce::String& url, const BrowserLauncher& launcher);

// The same through the system's browser launcher.
bool openInBrowser (const juce::String& url);
} // namespace korluneupdates
