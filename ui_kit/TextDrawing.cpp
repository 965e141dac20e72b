/*
 * Passes text to the JUCE graphics context, first reporting each call to an observer if one is
 * installed.
 */
#include "ui_kit/TextDrawing.h"

namespace korluneui
{
namespace
{
// Not owned: whoever installs an observer must remove it before destroying it.
TextObserver* observer = nullptr;
} // namespace

void setTextObserver (TextObserver* newObserver) noexcept
{
    observer = newObserver;
}

void drawText (juce::Graphics& g, const juce::Component& owner, const juce::String& text, juce::Rectangle<float> area,
               juce::Justification justification, bool useEllipsis)
{
    // The reported font is the context's current one, so callers set it first. The record is a
    // temporary, so an observer must copy what it keeps.
    if (observer != nullptr)
        observer->textDrawn (g, { &owner, text, g.getCurrentFont(), area, justification, useEllipsis, false, 0, 0.0f });

    g.drawText (text, area, justification, useEllipsis);
}

void drawFittedText (juce::Graphics& g, const juce::Component& owner, const juce::String& text,
                     juce::Rectangle<int> area, juce::Justification justification, int maximumLines,
                     float minimumHorizontalScale)
{
    if (observer != nullptr)
        observer->textDrawn (g,
                             { &owner, text, g.getCurrentFont(), area.toFloat(), justification, true, true,
                               maximumLines, minimumHorizontalScale });

    g.drawFittedText (text, area, justification, maximumLines, minimumHorizontalScale);
}
} // namespace korluneui
