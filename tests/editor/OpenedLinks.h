#pragma once

#include "updates/Site.h"

#include <vector>

namespace orvex::test
{
// A browser launcher that only records the addresses it is asked to open.
inline korluneupdates::BrowserLauncher recordingLauncher (std::vector<juce::String>& opened)
{
    return [&opened] (const juce::String& url)
    {
        opened.push_back (url);
        return true;
    };
}
} // namespace orvex::test
