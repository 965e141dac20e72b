#pragma once

#include "plugin/ProcessorUiState.h"
#include "updates/Site.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orvex
{
// The editor's header strip: the logo and the title, the graph-mode box, the smoothing stepper
// (expanded layout only) and the buttons for freeze, settings, all windows, colours, theme and
// layout. It writes `mode`, `frozen`, `smoothing` and `displayedSmoothing` of the settings record
// itself and reports every action through the callbacks; it never calls its owner.
//
// The two promotion buttons are built here but belong to the owner's layout: the owner adds them
// to itself and places them, and resized() never touches them.
class TopBar : public juce::Component
{
public:
    explicit TopBar (Preferences& preferences);
    ~TopBar() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Brings the children in line with the settings record (selection, freeze state, tooltips,
    // layout) without firing any callback.
    void refresh();

    // The launcher the promotion links go through (the system's browser by default). The links are
    // checked against the site setting before it is called: a build without a site opens nothing.
    void setLauncher (korluneupdates::BrowserLauncher launcherToUse);

    // The stepper's names of smoothing 0..2; out-of-range indices are clamped.
    static const char* smoothingName (int index) noexcept;

    // Empty until the owner sets them; an empty one is skipped.
    std::function<void()> onToggleExpanded;
    std::function<void()> onSettingsChanged;
    std::function<void()> onShowSettingsMenu;
    std::function<void()> onOpenAllWindows;
    std::function<void()> onCycleTheme;
    std::function<void()> onShowColourMenu;

    // The layout the owner has laid out, which the bar follows; without it, the settings record's
    // flag. An editor sets it so that a restored flag it has not applied yet cannot reshape the bar.
    std::function<bool()> layoutIsExpanded;

    juce::TextButton previousButton { "Previous" };
    juce::TextButton nextButton { "Next" };
    juce::TextButton freezeButton { "Freeze" };
    juce::TextButton promoPurchaseButton { "DUNMERE" };
    juce::TextButton promoHomeButton { "VEXA" };
    juce::TextButton themeButton { "Theme" };
    juce::TextButton expandButton { "Expand" };
    juce::TextButton settingsButton { "Settings" };
    juce::ComboBox modeBox;
    juce::TextButton allWindowsButton { "ALL" };
    juce::TextButton coloursButton { "COLORS" };

private:
    void stepSmoothing (int step);
    void openSitePage (const juce::String& url);
    bool expandedLayout() const;

    Preferences& preferences;
    juce::TooltipWindow tooltipWindow;
    korluneupdates::BrowserLauncher launcher;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopBar)
};
} // namespace orvex
