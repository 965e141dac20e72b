#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>

// The hosted module has its own copy of the framework, so the host tests reach its editor only
// through the screen: where the editor's layout puts things is worked out here from its size.
namespace orvex::test
{
inline int nearest (float v)
{
    return juce::roundToInt (v);
}

// Where the editor's layout puts things, in editor pixels, for its width and height.
struct EditorGeometry
{
    EditorGeometry (int w, int h, bool isExpanded)
        : width (w),
          height (h),
          expanded (isExpanded)
    {
        const auto s = (float)w / (expanded ? 1400.0f : 480.0f);
        topBarHeight = nearest ((expanded ? 80.0f : 31.0f) * s);
        footer = nearest ((expanded ? 25.0f : 19.0f) * s);
        const auto margin = expanded ? nearest (14.0f * s) : 3;
        const juce::Rectangle<int> content (margin, topBarHeight + margin, std::max (0, w - 2 * margin),
                                            std::max (0, h - topBarHeight - footer - 2 * margin));
        auto main = content;

        if (expanded)
        {
            const auto side = std::min (content.getWidth(), nearest ((float)content.getWidth() * 0.265f));
            const auto gap = std::min (margin, content.getWidth() - side);
            main = content.withWidth (content.getWidth() - side - gap);
            const auto p = (float)main.getWidth() / 1000.0f;
            const auto t = nearest (47.0f * p);
            plot = { (float)main.getX() + 50.0f * p, (float)main.getY() + 6.0f + (float)t,
                     (float)main.getWidth() - 60.0f * p, (float)main.getHeight() - (float)t - 50.0f * p };
        }
        else
        {
            plot = { (float)main.getX() + 28.0f, (float)main.getY() + 6.0f, (float)main.getWidth() - 38.0f,
                     (float)main.getHeight() - 26.0f };
        }

        // The top bar's right-hand chain of buttons, from the right edge leftwards.
        const auto scaled = [s] (int k) { return nearest ((float)k * s); };
        const auto buttonHeight = scaled (expanded ? 42 : 22);
        const auto y = (topBarHeight - buttonHeight) / 2;
        const auto gap = scaled (expanded ? 12 : 5);
        auto right = w - scaled (expanded ? 18 : 7);
        const auto chain = [&] (int buttonWidth)
        {
            const juce::Rectangle<int> r (right - buttonWidth, y, buttonWidth, buttonHeight);
            right -= buttonWidth + gap;
            return r.getCentre();
        };
        expandButton = chain (scaled (expanded ? 32 : 24));
        themeButton = chain (scaled (expanded ? 34 : 24));
        chain (scaled (expanded ? 86 : 28));  // colours
        chain (scaled (expanded ? 119 : 24)); // freeze
        chain (scaled (expanded ? 33 : 24));  // settings
        allButton = expanded ? juce::Rectangle<int> (w / 2 + scaled (147), y, scaled (68), buttonHeight).getCentre()
                             : chain (scaled (36));
    }

    // The x of a frequency on the spectrum's logarithmic axis, 20 Hz to 20 kHz.
    float xOf (double hz) const
    {
        return plot.getX() + (float)(std::log (hz / 20.0) / std::log (1000.0)) * plot.getWidth();
    }

    // A point of the footer between its text and its buttons: the editor's window colour.
    juce::Point<int> footerProbe() const { return { (width * 58) / 100, height - footer / 2 }; }

    int width, height;
    bool expanded;
    int topBarHeight = 0, footer = 0;
    juce::Rectangle<float> plot;
    juce::Point<int> expandButton, themeButton, allButton;
};
} // namespace orvex::test
