#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Every text the kit and the plug-in draw goes through these two calls, so that a test can see
// each one as the framework gets it: text, font, box and how it is fitted.
namespace korluneui
{
struct TextCall
{
    const juce::Component* owner = nullptr; // `area` is in this component's local coordinates
    juce::String text;
    juce::Font font;
    juce::Rectangle<float> area;
    juce::Justification justification { juce::Justification::left };
    bool useEllipsis = true;
    bool fitted = false; // drawFittedText, with the next two
    int maximumLines = 0;
    float minimumHorizontalScale = 0.0f;
};

// Sees every call below while installed (tests only). Message thread only.
class TextObserver
{
public:
    virtual ~TextObserver() = default;
    virtual void textDrawn (juce::Graphics& g, const TextCall& call) = 0;
};

// Installs `observer` (nullptr removes it).
void setTextObserver (TextObserver* observer) noexcept;

// Graphics::drawText with the context's font, for a text of `owner`.
void drawText (juce::Graphics& g, const juce::Component& owner, const juce::String& text, juce::Rectangle<float> area,
               juce::Justification justification, bool useEllipsis = true);

// Graphics::drawFittedText with the context's font, for a text of `owner`.
void drawFittedText (juce::Graphics& g, const juce::Component& owner, const juce::String& text,
                     juce::Rectangle<int> area, juce::Justification justification, int maximumLines,
                     float minimumHorizontalScale);
} // namespace korluneui
