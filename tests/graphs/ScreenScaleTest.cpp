#include "graphs/VectorScope.h"
#include "ui_kit/KorluneLookAndFeel.h"

#include "tests/support/XDisplay.h"

#include <gtest/gtest.h>

namespace orvex
{
// With a native window the points follow the screen's whole scale: the window's and every
// transform above the component, as a host that scales its plug-in's content applies it.
TEST (VectorScope, PointImageFollowsTheScreensScale)
{
    test::tolerateXErrors();
    KorluneLookAndFeel lookAndFeel;
    juce::Component window, content;
    VectorScope scope;
    scope.setLookAndFeel (&lookAndFeel);
    window.setSize (400, 400);
    content.setSize (200, 150);
    scope.setSize (200, 150);
    window.addAndMakeVisible (content);
    content.addAndMakeVisible (scope);
    content.setTransform (juce::AffineTransform::scale (1.5f));
    window.addToDesktop (0);
    ASSERT_NE (window.getPeer(), nullptr);
    EXPECT_FALSE (test::isViewable (window.getPeer()->getNativeHandle())); // never shown

    const auto platform = static_cast<float> (window.getPeer()->getPlatformScaleFactor());
    EXPECT_FLOAT_EQ (scope.screenScale(), platform * 1.5f);
    scope.renderPoints();
    EXPECT_EQ (scope.getPoints().getWidth(), juce::roundToInt (200.0f * platform * 1.5f));
    EXPECT_EQ (scope.getPoints().getHeight(), juce::roundToInt (150.0f * platform * 1.5f));

    // A host changing its scale renders the points again at the new size.
    content.setTransform (juce::AffineTransform::scale (2.0f));
    scope.renderPoints();
    EXPECT_EQ (scope.getPoints().getWidth(), juce::roundToInt (200.0f * platform * 2.0f));

    window.removeFromDesktop();
    content.removeAllChildren();
    scope.setLookAndFeel (nullptr);
}
} // namespace orvex
