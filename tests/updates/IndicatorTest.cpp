// The update badge: shown only for an available update with an allowed address, opening only
// such an address, and drawn at a fixed size around the centre.

#include "updates/Indicator.h"
#include "tests/ui_kit/DrawingHelpers.h"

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

    // triggerClick() only posts a message, so the loop runs for 30 ms to deliver it. Without that,
    // the checks after a click would run before the badge had handled it.
    void click()
    {
        badge.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    }

    Indicator badge;
    std::vector<juce::String> opened;
};

// Calls paintButton() directly, so neither visibility nor the real mouse matters. The image starts
// cleared, so a pixel the badge leaves alone has alpha 0. The badge keeps the new bounds
// afterwards.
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
    // Stops the test here if nothing was opened, because the next line reads element 0.
    ASSERT_EQ (opened.size(), 1u);
    EXPECT_EQ (opened[0], allowedUrl);

    // A check that starts hides the badge at once; only a new available update shows it again.
    badge.update (stateOf (Checker::checking));
    EXPECT_FALSE (badge.isVisible());
    // The click does not come through the mouse, so hiding the badge would not stop it by itself;
    // the count must stay at 1.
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
}

TEST_F (BadgeFixture, HoverRaisesRingAndGlowAndPressDimsTheArrow)
{
    // On a 24 px badge (centre (12, 12)): pixel (12, 18) lies wholly on the arc (radius 6.45, 1.8
    // wide), over the glow and the disc. Pixel (12, 20), 8 to 9 px from the centre, lies beyond the
    // arc where only the glow reaches: 0.3 of it at 3.7 wide, 0.95 at 5.0 wide. Pixel (12, 2) lies
    // on the ring at the top edge of the disc.
    const auto disc = juce::Colour (0xff0b1725);
    const auto blue = juce::Colour (0xff1e90ff);
    const auto over = [] (juce::Colour below, juce::Colour colour, float alpha)
    {
        const auto channel = [alpha] (juce::uint8 b, juce::uint8 c)
        { return static_cast<juce::uint8> (juce::roundToInt (b + (c - b) * alpha)); };
        return juce::Colour (channel (below.getRed(), colour.getRed()), channel (below.getGreen(), colour.getGreen()),
                             channel (below.getBlue(), colour.getBlue()));
    };

    struct Case
    {
        bool highlighted, down;
        float glowAlpha, glowCoverage, arcAlpha;
    };
    const Case cases[] = {
        { false, false, 0.075f, 0.3f, 0.98f },
        { true, false, 0.2f, 0.95f, 0.98f },
        { false, true, 0.075f, 0.3f, 0.65f },
        { true, true, 0.2f, 0.95f, 0.65f },
    };

    const auto idleRing = paintBadge (badge, 24, false, false).getPixelAt (12, 2).getPixelARGB().getAlpha();

    for (const auto& c : cases)
    {
        const auto image = paintBadge (badge, 24, c.highlighted, c.down);
        const auto what = ::testing::Message() << "highlighted " << c.highlighted << ", down " << c.down;

        EXPECT_TRUE (orvex::test::nearRgb (image.getPixelAt (12, 18),
                                           over (over (disc, blue, c.glowAlpha), blue, c.arcAlpha), 4))
            << what << ": the arc";
        EXPECT_TRUE (
            orvex::test::nearRgb (image.getPixelAt (12, 20), over (disc, blue, c.glowAlpha * c.glowCoverage), 4))
            << what << ": the glow";

        // The ring is a 0.7 px line across the disc's edge: hover lifts its alpha from 0.3 to 0.62.
        const int ring = image.getPixelAt (12, 2).getPixelARGB().getAlpha();
        if (c.highlighted)
            EXPECT_GE (ring - idleRing, 25) << what << ": the ring";
        else
            EXPECT_EQ (ring, idleRing) << what << ": the ring";
    }
}
