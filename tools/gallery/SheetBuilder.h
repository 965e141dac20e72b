#pragma once

#include "ui_kit/FontShim.h"
#include "ui_kit/Theme.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace orvex::gallery
{
inline constexpr const char* themeNames[] = { "White", "Light gray", "Dark gray", "Graphite" };

// A sheet of cells on one theme's window colour, at `pixelScale` pixels per unit: a title at the
// top, cells with captions, each cell on the window colour of its own theme.
struct SheetBuilder
{
    float scale;
    int width, height;
    int theme; // of the sheet's own background and captions

    juce::Image image;
    std::unique_ptr<juce::Graphics> g;
    korluneui::Theme colours;

    SheetBuilder (int w, int h, int sheetTheme, float pixelScale = 1.0f)
        : scale (pixelScale),
          width (w),
          height (h),
          theme (sheetTheme),
          image (juce::Image::RGB, juce::roundToInt (static_cast<float> (w) * pixelScale),
                 juce::roundToInt (static_cast<float> (h) * pixelScale), true, juce::SoftwareImageType())
    {
        colours.setTheme (theme);
        g = std::make_unique<juce::Graphics> (image);
        g->addTransform (juce::AffineTransform::scale (scale));
        g->fillAll (colours.windowColour);
    }

    // The window colour of another theme behind a cell, as the editor paints it.
    void backdrop (int x, int y, int w, int h, int cellTheme)
    {
        korluneui::Theme t;
        t.setTheme (cellTheme);
        g->setColour (t.windowColour);
        g->fillRect (x, y, w, h);
    }

    void caption (int x, int y, int w, const juce::String& text, int captionTheme)
    {
        korluneui::Theme t;
        t.setTheme (captionTheme);
        g->setColour (t.dimTextColour);
        g->setFont (korluneui::makeFont (12.0f));
        g->drawText (text, x, y, w, 16, juce::Justification::centredLeft, true);
    }

    void title (const juce::String& text)
    {
        g->setColour (colours.textColour);
        g->setFont (korluneui::makeBoldFont (15.0f));
        g->drawText (text, 12, 8, width - 24, 20, juce::Justification::centredLeft, true);
    }

    juce::Image finish()
    {
        g.reset();
        return image;
    }
};
} // namespace orvex::gallery
