#pragma once

#include "ui_kit/Palette.h"
#include "ui_kit/Theme.h"

namespace orvex
{
// The plug-in's look-and-feel: the kit's Theme plus the icon buttons chosen by component name,
// the "hoverOnly" rule (such a button shows only while the mouse is over its parent) and
// unscaled combo-box fonts.
class KorluneLookAndFeel : public korluneui::Theme
{
public:
    KorluneLookAndFeel() = default;
    ~KorluneLookAndFeel() override = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;

    // Buttons this high or higher draw their large icons, and the colours and freeze buttons their
    // word beside the icon where the button is wide enough for it.
    static constexpr int largeButtonHeight = 27;

    // The narrowest large button named `name` whose word reads whole; 0 for a button without one.
    static int widthForWord (const juce::String& name);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KorluneLookAndFeel)
};
} // namespace orvex
