#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korluneui
{
// Display name of colour map `index`; the index is clamped to 0..6.
const char* colourMapName (int index) noexcept;

// The kit's look-and-feel: four themes of ten colours, seven colour maps, fonts scaled by
// uiScale, the framework colour ids derived from the theme, and the widget drawing of buttons,
// menus, combo boxes and sliders. Painters read the colour members directly on every paint.
// Defined in three files: Theme.cpp (colours, colour maps, colour ids, fonts, panel background),
// ThemeButtons.cpp (button drawing, number badge, up/down handle) and ThemeMenus.cpp (menu,
// combo-box and slider drawing).
class Theme : public juce::LookAndFeel_V4
{
public:
    static constexpr int numThemes = 4;
    static constexpr int numColourMaps = 7;

    Theme();
    ~Theme() override;

    juce::Colour windowColour, panelColour, raisedColour, highlightColour, outlineColour, textColour, dimTextColour,
        accentColour, accentLightColour, strongTextColour;
    float uiScale = 1.0f;
    int themeIndex = 1; // as last given to setTheme, not clamped
    int colourMap = 0;  // always 0..6
    juce::Image gradientImage;

    // Installs theme `index`: 3 Graphite, 2 Dark gray, 0 White, anything else Light gray.
    void setTheme (int index);
    // Selects colour map `map`, clamped to 0..6; the accents follow the map.
    void setColourMap (int map);

    // The current colour map at x (clamped to 0..1); maps 0..5 come darker on light themes.
    juce::Colour colourMapColour (float x) const noexcept;

    bool isDark() const noexcept { return themeIndex == 2 || themeIndex == 3; }

    // The component's look-and-feel when it is a Theme, else a process-wide default Theme.
    static Theme& forComponent (const juce::Component&);

    // The gradient body and faint outline of every graph and bar panel.
    void paintPanelBackground (juce::Graphics&, juce::Rectangle<float> bounds) const;

    juce::Font scaledFont (float size, bool bold) const;

    // Kit helpers beside the widget drawing.
    void paintPanel (juce::Graphics& g, juce::Rectangle<float> bounds) const { paintPanelBackground (g, bounds); }
    void drawNumberBadge (juce::Graphics&, juce::Point<float> centre, juce::Colour colour, int number, bool selected,
                          bool hovered) const;
    void drawUpDownHandle (juce::Graphics&, juce::Point<float> centre, juce::Colour colour, bool active) const;
    juce::Colour seriesColour (int index) const noexcept;
    static juce::Colour defaultSeriesColour (int index) noexcept;
    static void strokeGlow (juce::Graphics&, const juce::Path&, juce::Colour colour, float amount);

    // Buttons.
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    // Popup menus.
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;

    // Combo boxes.
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    // Labels.
    juce::Font getLabelFont (juce::Label&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;

    // Tooltips: the framework's layout, in the interface typeface.
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    // Sliders.
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

private:
    void applyColourIds();
    void renderGradientImage();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Theme)
};
} // namespace korluneui
