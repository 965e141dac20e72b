#pragma once

#include "graphs/VectorScope.h"
#include "plugin/AnalysisTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orvex
{
// The stereo view: the vector display with a vertical correlation meter (-1 at the bottom, +1 at
// the top) to its right and a detach button shown only while the mouse is over the panel. It
// paints no background of its own: the meter is drawn straight over what the owner painted
// behind it. Message thread only.
class StereoPanel : public juce::Component
{
public:
    StereoPanel();
    ~StereoPanel() override;

    // Takes the correlation and, when it differs from the one shown, the point cloud.
    void pushSnapshot (const AnalysisSnapshot& snapshot);

    // For the detached window: no detach button, and clicks pass through to the window.
    void setDetachedMode();

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    std::function<void()> onDetach;
    VectorScope vectorDisplay;
    juce::TextButton detachButton;

    juce::TextButton& getDetachButton() noexcept { return detachButton; }
    float getCorrelation() const noexcept { return correlation; }
    int getMeterRight() const noexcept { return meterRight; }

private:
    float correlation = 0.0f;
    int meterRight = 0; // right edge of the square area and of the meter strip

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StereoPanel)
};
} // namespace orvex
