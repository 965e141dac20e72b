// The promotion links of a build with a site: each button opens its own page of that site, through
// the launcher, and nothing else.
#include "editor/TopBar.h"
#include "tests/editor/OpenedLinks.h"

#include <gtest/gtest.h>

TEST (TopBarSite, PromotionButtonsOpenTheirPagesOfTheSite)
{
    orvex::Preferences prefs;
    orvex::TopBar bar (prefs);
    std::vector<juce::String> opened;
    bar.setLauncher (orvex::test::recordingLauncher (opened));

    bar.promoPurchaseButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (opened, std::vector<juce::String> { "https://updates.korlune.test/#purchase" });

    bar.promoHomeButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (
        opened,
        (std::vector<juce::String> { "https://updates.korlune.test/#purchase", "https://updates.korlune.test/" }));

    // No launcher: nothing opens and nothing breaks.
    bar.setLauncher ({});
    bar.promoHomeButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (opened.size(), 2u);
}
