#pragma once

#include <juce_graphics/juce_graphics.h>

// The one place that knows how the framework builds fonts. JUCE 8 makes fonts from
// juce::FontOptions and can switch glyph fallback per font; JUCE 7 has neither, so its nearest
// equivalents are the (height, style flags) constructor and the renderer's fixed behaviour.
// Every drawing routine of the kit and of the plug-in gets its fonts from here.
namespace korluneui
{
// The framework's default typeface at `height` with juce::Font style flags (plain, bold, ...).
inline juce::Font makeFont (float height, int styleFlags = juce::Font::plain)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (height, styleFlags));
#else
    return juce::Font (height, styleFlags);
#endif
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
