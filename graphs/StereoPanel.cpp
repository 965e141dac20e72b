/*
 * Hands the stereo points of a snapshot to the child vector display and draws the correlation
 * meter beside it. pushSnapshot copies the points only when they differ, marks the child dirty,
 * then requests repaints of the child and the meter strip. resized computes meterRight, which
 * paint and the strip repaint both read, so the two stay aligned. The correlation is stored as it
 * arrives and limited only when painted.
 */
#include "graphs/StereoPanel.h"

#include "ui_kit/ComponentNames.h"
#include "ui_kit/FontShim.h"
#include "ui_kit/TextDrawing.h"
#include "ui_kit/Palette.h"

#include <cmath>
#include <cstring>

namespace orvex
{
StereoPanel::StereoPanel()
{
    addAndMakeVisible (vectorDisplay);
    vectorDisplay.setInterceptsMouseClicks (false, false);

    detachButton.setName (korluneui::names::detach);
    detachButton.getProperties().set (korluneui::properties::hoverOnly, true);
    detachButton.setTooltip ("Open Stereo Window. Drag its graph to move; drag edges to resize.");
    detachButton.onClick = [this]
    {
        if (onDetach)
            onDetach();
    };
    addAndMakeVisible (detachButton);
}

StereoPanel::~StereoPanel() = default;

void StereoPanel::pushSnapshot (const AnalysisSnapshot& snapshot)
{
    correlation = snapshot.correlation;

    // A negative count becomes 0, and going from some points to none counts as a change, so the
    // display gets cleared.
    const int n = juce::jlimit (0, AnalysisSnapshot::maxStereoPoints, static_cast<int> (snapshot.stereoPoints));
    auto& shown = vectorDisplay.snapshot;
    bool unchanged = n == shown.stereoPoints;

    // != so that a NaN counts as a difference.
    for (int i = 0; unchanged && snapshot.stereoPoints > 0 && i < n; ++i)
        unchanged = snapshot.stereoLeft[i] == shown.stereoLeft[i];

    for (int i = 0; unchanged && snapshot.stereoPoints > 0 && i < n; ++i)
        unchanged = snapshot.stereoRight[i] == shown.stereoRight[i];

    if (! unchanged)
    {
        shown.stereoPoints = n;

        if (snapshot.stereoPoints > 0)
        {
            std::memcpy (shown.stereoLeft, snapshot.stereoLeft, sizeof (float) * static_cast<size_t> (n));
            std::memcpy (shown.stereoRight, snapshot.stereoRight, sizeof (float) * static_cast<size_t> (n));
        }

        vectorDisplay.dirty = true;
    }

    vectorDisplay.repaint();
    // The strip of 30 covers the meter and its labels, which start 27 left of meterRight, so the
    // rest of the panel is not invalidated.
    repaint (meterRight - 30, 0, 30, getHeight());
}

void StereoPanel::setDetachedMode()
{
    detachButton.setVisible (false);
    // Ignoring the mouse for the panel and its children also means the hover handlers below no
    // longer run.
    setInterceptsMouseClicks (false, false);
}

void StereoPanel::mouseEnter (const juce::MouseEvent&)
{
    // A mouse move onto the panel does not repaint a child by itself, so the hover-only button
    // needs this request.
    detachButton.repaint();
}

void StereoPanel::mouseExit (const juce::MouseEvent&)
{
    detachButton.repaint();
}

void StereoPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // With 300 x 200, side is 240, left 30 and meterRight 270; the display spans 30 to 242 and the
    // last 28 hold the meter.
    const int side = juce::jmin (w, h + 40);
    const int left = (w - side) / 2;
    meterRight = left + side;
    vectorDisplay.setBounds (left, 0, side >= 29 ? side - 28 : 0, h);
    detachButton.setBounds (left + 2, 2, 22, 22);
}

void StereoPanel::paint (juce::Graphics& g)
{
    const int h = getHeight();

    if (h - 19 <= 19)
        return;

    const auto palette = paletteFor (*this);
    const auto x = static_cast<float> (meterRight - 14);
    const auto length = static_cast<float> (h - 38);
    const auto cy = static_cast<float> (h) / 2.0f;
    // Written so that NaN lands on 0.
    const auto c =
        correlation >= -1.0f ? (correlation > 1.0f ? 1.0f : correlation) : (correlation < -1.0f ? -1.0f : 0.0f);
    // With h = 238 the track is 200 long and cy is 119, so c = 0.5 gives vy = 69 and the bar fills
    // 69 to 119.
    const auto vy = cy - c * length / 2.0f;
    const auto sign = c < 0.0f ? palette.alert : palette.accent;

    g.setColour (palette.outline);
    g.fillRoundedRectangle (x - 2.0f, 19.0f, 4.0f, length, 2.0f);

    g.setColour (sign);
    g.fillRect (x - 2.0f, juce::jmin (vy, cy), 4.0f, std::abs (vy - cy));

    g.setColour (palette.dimText.withAlpha (0.65f));
    g.drawHorizontalLine (juce::roundToInt (cy), x - 5.0f, x + 5.0f);

    g.setColour (c < 0.0f ? palette.alert : palette.highlight);
    g.fillRoundedRectangle (x - 3.0f, vy - 1.0f, 6.0f, 2.0f, 1.0f);

    g.setColour (palette.dimText);
    g.setFont (korluneui::makeFont (10.0f));
    korluneui::drawText (g, *this, "+1", juce::Rectangle<int> (meterRight - 27, 2, 26, 14).toFloat(),
                         juce::Justification::centred);
    korluneui::drawText (g, *this, "-1", juce::Rectangle<int> (meterRight - 27, h - 16, 26, 14).toFloat(),
                         juce::Justification::centred);
}
} // namespace orvex
