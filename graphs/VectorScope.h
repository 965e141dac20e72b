#pragma once

#include "graphs/GraphBackground.h"
#include "plugin/AnalysisTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvex
{
// The stereo view's vector display: recent left/right pairs as dots rotated by 45 degrees (mid
// up, side across) over a circle with axes, diagonals and the letters M, S, L and R. Older dots
// are fainter. The dots are blended pixel by pixel into an image at the screen's resolution,
// rendered again only when the points, the size or the screen's scale changed. Message thread
// only; it never takes mouse clicks.
class VectorScope : public juce::Component
{
public:
    VectorScope();
    ~VectorScope() override;

    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // Written by the stereo panel: the three stereo fields of the snapshot, and `dirty` when the
    // points changed.
    AnalysisSnapshot snapshot;
    bool dirty = true;

    // The circle's radius for the current size.
    float radius() const noexcept;
    // Image pixels per component unit at which the points are rendered: the screen's real
    // resolution (the native window's scale and every transform above the component), 2 when
    // the component has no native window.
    float screenScale() const;

    // Renders the points now when they are out of date (paint does it otherwise).
    void renderPoints();

    // The plain drawing the paint stands for: the cached background and the points stretched
    // over the bounds through the renderer, then the centre dot. The reference of the tests.
    void paintStretched (juce::Graphics&);

    const juce::Image& getPoints() const noexcept { return points; }
    float getPixelScale() const noexcept { return pixelScale; }
    const GraphBackground& getBackground() const noexcept { return background; }
    int getPointRenderCount() const noexcept { return pointRenders; }

    // Blends a dot of `size` units at (x, y), its top-left corner, into pixels at `scale` per unit
    // (exposed for tests).
    static void plotDot (juce::Image::BitmapData& pixels, float scale, float x, float y, float size,
                         juce::Colour colour, juce::Rectangle<int>& touched) noexcept;

private:
    void paintBackground (juce::Graphics&);
    void composeScreenImage (const juce::Image& deviceCopy, float scale);

    GraphBackground background;
    juce::Image points; // ARGB, cleared to transparent, at pixelScale
    float pixelScale = 2.0f;
    juce::Rectangle<int> touched; // the pixels of `points` the last render wrote

    // The background's screen copy with the points and the centre dot blended in.
    juce::Image screen;
    struct ScreenKey
    {
        int renders = -1;
        juce::Image source;
        float scale = 0.0f;
        juce::Colour centre;

        bool operator== (const ScreenKey& o) const
        {
            return renders == o.renders && source == o.source && scale == o.scale && centre == o.centre;
        }
    };
    ScreenKey screenKey;
    int pointRenders = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VectorScope)
};
} // namespace orvex
