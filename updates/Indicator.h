#pragma once

#include "updates/Checker.h"
#include "updates/Site.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korluneupdates
{
// The editor's update badge: a small circular button, visible only while the checker reports a
// newer version with an allowed download address, that opens that address in the browser.
class Indicator : public juce::Button
{
public:
    Indicator();
    ~Indicator() override;

    // Takes the checker's latest state: visibility, tooltip and title follow it.
    void update (const Checker::State& state);

    // Replaces the browser launcher a click goes through (the system's browser by default).
    void setLauncher (BrowserLauncher launcherToUse);

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    void openDownload();

    juce::String downloadUrl;
    BrowserLauncher launcher;

    JUCE_DECLARE_NON_COPYABLE (Indicator)
};
} // namespace korluneupdates
