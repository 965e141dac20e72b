#pragma once

#include <juce_graphics/juce_graphics.h>

// The one place that knows how the framework builds fonts. JUCE 8 makes fonts from
// juce::FontOptions and can switch glyph fallback per font; JUCE 7 has neither, so its nearest
// equivalents are the typeface constructor and the renderer's fixed behaviour.
// Every drawing routine of the kit and of the plug-in gets its fonts from here.
namespace korluneui
{
// The interface typeface, compiled into the module (DejaVu Sans, plain or bold), so text takes the
// same space on every system whatever typefaces the machine has.
juce::Typeface::Ptr interfaceTypeface (bool bold);

// The interface typeface at `height`, plain or bold (juce::Font::plain or juce::Font::bold).
// A font made here keeps its face only while its style stays as made: a style change sends the
// framework back to the system's typefaces.
inline juce::Font makeFont (float height, int styleFlags = juce::Font::plain)
{
    return juce::Font (interfaceTypeface ((styleFlags & juce::Font::bold) != 0)).withHeight (height);
}

inline juce::Font makeBoldFont (float height)
{
    return makeFont (height, juce::Font::bold);
}

// Turns glyph fallback to other typefaces on or off where the framework can; JUCE 7 draws
// only from the chosen typeface, so there the font comes back unchanged.
inline juce::Font withFallback (juce::Font font, bool enabled)
{
#if JUCE_MAJOR_VERSION >= 8
    font.setFallbackEnabled (enabled);
#else
    juce::ignoreUnused (enabled);
#endif
    return font;
}
} // namespace korluneui
