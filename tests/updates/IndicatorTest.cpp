// The update badge: shown only for an available update with an allowed address, opening only
// such an address, and drawn at a fixed size around the centre.

#include "updates/Indicator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using korluneupdates::Checker;
using korluneupdates::Indicator;

namespace
{
const juce::String allowedUrl = "https://updates.korlune.test/downloads/KorluneOrvex-0.7.0.zip";

Checker::State stateOf (Checker::Status status, const juce::String& version = "0.7.0",
                        const juce::String& url = allowedUrl)
{
    return { status, version, url, 7 };
}

struct BadgeFixture : ::testing::Test
{
    BadgeFixture()
    {
        badge.setLauncher (
            [this] (const juce::String& url)
            {
                opened.push_back (url);
                return true;
            });
    }

    void click()
    {
        badge.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    }

    Indicator badge;
    std::vector<juce::String> opened;
};

juce::Image paintBadge (Indicator& badge, int size, bool highlighted, bool down)
{
    badge.setBounds (0, 0, size, size);
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    badge.paintButton (g, highlighted, down);
    return image;
}
} // namespace

TEST_F (BadgeFixture, FixedProperties)
{
    EXPECT_EQ (badge.getName(), juce::String ("Update available"));
    EXPECT_EQ (badge.getButtonText(), juce::String ("Update available"));
    EXPECT_EQ (badge.getComponentID(), juce::String ("updateAvailable"));
    EXPECT_TRUE (badge.getMouseCursor() == juce::MouseCursor::PointingHandCursor);
    EXPECT_FALSE (badge.isVisible());
}

TEST_F (BadgeFixture, ShownAndOpenedOnlyForAnAllowedUpdate)
{
    badge.update (stateOf (Checker::updateAvailable));
    EXPECT_TRUE (badge.isVisible());
    EXPECT_EQ (badge.getTooltip(), juce::String ("Update available: v0.7.0. Click to download."));
    EXPECT_EQ (badge.getTitle(), juce::String ("Update available: 0.7.0"));

    click();
    ASSERT_EQ (opened.size(), 1u);
    EXPECT_EQ (opened[0], allowedUrl);

    // A check that starts hides the badge at once; only a new available update shows it again.
    badge.update (stateOf (Checker::checking));
    EXPECT_FALSE (badge.isVisible());
    click();
    EXPECT_EQ (opened.size(), 1u);

    badge.update (stateOf (Checker::updateAvailable, "0.7.1"));
    EXPECT_TRUE (badge.isVisible());
    EXPECT_EQ (badge.getTooltip(), juce::String ("Update available: v0.7.1. Click to download."));
}

TEST_F (BadgeFixture, OtherStatesAndDisallowedAddressesOpenNothing)
{
    for (const auto status : { Checker::idle, Checker::checking, Checker::upToDate, Checker::failed })
    {
        badge.update (stateOf (status));
        EXPECT_FALSE (badge.isVisible()) << status;
        click();
    }

    for (const char* url :
         { "", "https://evil.example/downloads/a.zip", "https://updates.korlune.test/downloads/a.exe",
           "https://updates.korlune.test/downloads/a.zip?x", "https://updates.korlune.test/", "file:///tmp/a.zip" })
    {
        badge.update (stateOf (Checker::updateAvailable, "0.7.0", url));
        EXPECT_FALSE (badge.isVisible()) << url;
        click();
    }

    EXPECT_TRUE (opened.empty());

    // The tooltip follows every state, whatever its status.
    badge.update (stateOf (Checker::failed, {}));
    EXPECT_EQ (badge.getTooltip(), juce::String ("Update available: v. Click to download."));
    EXPECT_EQ (badge.getTitle(), juce::String ("Update available: "));
}

TEST_F (BadgeFixture, DrawsAFixedSizeAroundTheCentre)
{
    const auto small = paintBadge (badge, 20, false, false);
    const auto large = paintBadge (badge, 40, false, false);

    EXPECT_EQ (small.getPixelAt (10, 10).getARGB(), 0xff0b1725u) << "the disc at the centre";
    EXPECT_EQ (large.getPixelAt (20, 20).getARGB(), 0xff0b1725u);
    EXPECT_EQ (large.getPixelAt (3, 3).getAlpha(), 0) << "nothing outside the 19 px disc";

    // The same drawing, moved (edge smoothing may differ by a rounding step).
    const auto near = [] (juce::Colour colourA, juce::Colour colourB)
    {
        const auto a = colourA.getPixelARGB(), b = colourB.getPixelARGB(); // premultiplied
        return std::abs (a.getAlpha() - b.getAlpha()) <= 2 && std::abs (a.getRed() - b.getRed()) <= 2
            && std::abs (a.getGreen() - b.getGreen()) <= 2 && std::abs (a.getBlue() - b.getBlue()) <= 2;
    };

    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_TRUE (near (small.getPixelAt (x, y), large.getPixelAt (x + 10, y + 10))) << x << "," << y;

    // Hover raises the ring and glow; pressing dims the arrow.
    const auto differs = [] (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return true;
        return false;
    };

    const auto plain = paintBadge (badge, 24, false, false);
    EXPECT_TRUE (differs (plain, paintBadge (badge, 24, true, false)));
    EXPECT_TRUE (differs (plain, paintBadge (badge, 24, false, true)));
}
