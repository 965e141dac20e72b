#pragma once

#include "updates/Checker.h"

#include <juce_core/juce_core.h>

// The rules a release document and a download address must pass: pure functions of their text,
// used by the checker's job, the badge and the site links.
namespace korluneupdates
{
struct ParsedVersion
{
    int parts[3] = { 0, 0, 0 };
    bool valid = false;
};

// The feed's "platform" value this module accepts: "windows-x64" or "linux-x64".
juce::String releasePlatform();

// The feed address and the download prefix under a site root; empty for an empty root.
juce::String feedAddressFor (const juce::String& siteRoot);
juce::String downloadPrefixFor (const juce::String& siteRoot);

// The release document rules, against the compiled-in site or a given site root.
Checker::State parseReleaseInfo (const juce::String& body, const juce::String& currentVersion);
Checker::State parseReleaseInfo (const juce::String& body, const juce::String& currentVersion,
                                 const juce::String& siteRoot);

ParsedVersion parseVersion (const juce::String& text);

// The one rule for a download address, against the compiled-in site or a given site root.
bool isAllowedDownloadUrl (const juce::String& url);
bool isAllowedDownloadUrl (const juce::String& url, const juce::String& siteRoot);
} // namespace korluneupdates
