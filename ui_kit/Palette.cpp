/*
 * Copies the colours of the component's Theme into a Palette and derives the few that the Theme
 * does not hold.
 */
#include "ui_kit/Palette.h"

#include "ui_kit/Theme.h"

namespace orvex
{
Palette paletteFor (const juce::Component& component)
{
    const auto& t = korluneui::Theme::forComponent (component);
    const bool dark = t.isDark();

    Palette p;
    p.window = t.windowColour;
    p.panel = t.panelColour;
    p.raised = t.raisedColour;
    p.panelShade = t.panelColour.darker (0.035f);
    p.outline = t.outlineColour;
    p.grid = t.outlineColour;
    p.text = t.textColour;
    p.dimText = t.dimTextColour;
    p.accent = t.accentColour;
    // The fixed blue serves only light themes on map 0; with another map the highlight must follow
    // the map's light accent.
    p.highlight = (dark || t.colourMap != 0) ? t.accentLightColour : juce::Colour (0xff0051c7u);
    p.alert = juce::Colour (dark ? 0xffec929du : 0xffa51d39u);
    return p;
}
} // namespace orvex
