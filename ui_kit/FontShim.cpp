#include "ui_kit/FontShim.h"

#include <OrvexFonts.h>

namespace korluneui
{
juce::Typeface::Ptr interfaceTypeface (bool bold)
{
    // Made once per process and kept for its life: fonts hold the faces by pointer, and the
    // system loads a face's glyph tables only once.
    static const juce::Typeface::Ptr plainFace = juce::Typeface::createSystemTypefaceFor (
        OrvexFonts::DejaVuSans_ttf, static_cast<size_t> (OrvexFonts::DejaVuSans_ttfSize));
    static const juce::Typeface::Ptr boldFace = juce::Typeface::createSystemTypefaceFor (
        OrvexFonts::DejaVuSansBold_ttf, static_cast<size_t> (OrvexFonts::DejaVuSansBold_ttfSize));
    return bold ? boldFace : plainFace;
}
} // namespace korluneui
