/*
 * Draws a round badge button that is visible only while the last state passed to update() reports
 * a newer version with an allowed address. update() keeps that address, and a click reads it back
 * in openDownload(), which passes it to the stored launcher through openInBrowser. The badge polls
 * nothing itself, so its owner must call update() whenever the checker's state changes.
 */
#include "updates/Indicator.h"

#include "platform/UrlLauncher.h"
#include "updates/ReleaseRules.h"

namespace korluneupdates
{
Indicator::Indicator()
    : juce::Button ("Update available"),
      launcher (korlune::platform::launchInBrowser)
{
    setButtonText ("Update available");
    setComponentID ("updateAvailable");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setVisible (false);
    onClick = [this] { openDownload(); };
}

Indicator::~Indicator() = default;

void Indicator::update (const Checker::State& state)
{
    // Any other status clears the address. An empty address fails the rule, so the badge hides and
    // openDownload() opens nothing.
    downloadUrl = state.status == Checker::updateAvailable ? state.downloadUrl : juce::String();
    setVisible (isAllowedDownloadUrl (downloadUrl));
    setTooltip ("Update available: v" + state.latestVersion + ". Click to download.");
    setTitle ("Update available: " + state.latestVersion);
    repaint();
}

void Indicator::setLauncher (BrowserLauncher launcherToUse)
{
    launcher = std::move (launcherToUse);
}

void Indicator::openDownload()
{
    // The rule is applied again here: the address must still be allowed when it is opened.
    if (isAllowedDownloadUrl (downloadUrl))
        openInBrowser (downloadUrl, launcher);
}

void Indicator::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto centre = getLocalBounds().toFloat().getCentre();
    const auto cx = centre.x;
    const auto cy = centre.y;
    const juce::PathStrokeType::JointStyle joint = juce::PathStrokeType::curved;
    const juce::PathStrokeType::EndCapStyle cap = juce::PathStrokeType::rounded;

    const juce::Rectangle<float> disc (cx - 9.5f, cy - 9.5f, 19.0f, 19.0f);
    g.setColour (juce::Colour (0xff0b1725));
    g.fillEllipse (disc);

    g.setColour (juce::Colour (0xff3878dc).withAlpha (highlighted ? 0.62f : 0.3f));
    g.drawEllipse (disc, 0.7f);

    juce::Path arc;
    // Angles run clockwise from twelve o'clock: the arc starts at the upper right, passes the
    // bottom and ends at nine o'clock (4.712389 is three quarters of a turn), at x = cx - 6.45,
    // where the arrow head has its tip.
    arc.addCentredArc (cx, cy, 6.45f, 6.45f, 0.0f, 0.65f, 4.712389f, true);

    g.setColour (juce::Colour (0xff1e90ff).withAlpha (highlighted ? 0.2f : 0.075f));
    // The wide, faint stroke goes first so that the 1.8 wide line lies on top of its glow.
    g.strokePath (arc, juce::PathStrokeType (highlighted ? 5.0f : 3.7f, joint, cap));

    const auto arrowColour = juce::Colour (0xff1e90ff).withAlpha (down ? 0.65f : 0.98f);
    g.setColour (arrowColour);
    g.strokePath (arc, juce::PathStrokeType (1.8f, joint, cap));

    juce::Path head;
    head.startNewSubPath (cx - 8.55f, cy + 2.15f);
    head.lineTo (cx - 6.45f, cy - 0.65f);
    head.lineTo (cx - 4.35f, cy + 2.15f);
    g.strokePath (head, juce::PathStrokeType (1.65f, joint, cap));
}
} // namespace korluneupdates
