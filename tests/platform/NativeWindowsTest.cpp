/*
 * Tables for the two steps that pick a window's renderer. chooseRenderer turns the variable's text
 * and the compatibility layer flag into a Renderer, and engineFor turns that Renderer into an
 * index into the engine names a peer lists. Both take plain values, so no window is created and
 * either side of the layer rule can be checked on any system.
 */
#include "platform/NativeWindows.h"

#include <gtest/gtest.h>

namespace korlune::platform
{
TEST (RendererRule, VariableAndCompatibilityLayer)
{
    struct Case
    {
        const char* variable;
        bool inCompatibilityLayer;
        Renderer expected;
    };

    // Only the exact "1" keeps the accelerated renderer under the layer; outside it, nothing changes it.
    for (const auto& c : { Case { "", true, Renderer::software }, Case { "1", true, Renderer::accelerated },
                           Case { "0", true, Renderer::software }, Case { "true", true, Renderer::software },
                           Case { "yes", true, Renderer::software }, Case { " 1", true, Renderer::software },
                           Case { "1 ", true, Renderer::software }, Case { "01", true, Renderer::software },
                           Case { "", false, Renderer::accelerated }, Case { "1", false, Renderer::accelerated },
                           Case { "0", false, Renderer::accelerated } })
        EXPECT_EQ (chooseRenderer (c.variable, c.inCompatibilityLayer), c.expected)
            << "\"" << c.variable << "\", layer " << c.inCompatibilityLayer;

    // The same spellings appear in the engine lists of the next test, where the match is by text.
    EXPECT_STREQ (rendererName (Renderer::software), "Software Renderer");
    EXPECT_STREQ (rendererName (Renderer::accelerated), "Direct2D");
}

TEST (RendererRule, MapsOntoTheEnginesAPeerOffers)
{
    const juce::StringArray softwareOnly { "Software Renderer" };
    const juce::StringArray both { "Software Renderer", "Direct2D" };
    const juce::StringArray reversed { "Direct2D", "Software Renderer" };
    const juce::StringArray acceleratedOnly { "Direct2D" };
    const juce::StringArray other { "OpenGL" };

    struct Case
    {
        const juce::StringArray* offered;
        Renderer renderer;
        int expected;
    };

    // The result is a position in the given list, so software is 0 in "both" and 1 in "reversed".
    // Accelerated falls back to software when that is the sole engine, but software does not fall
    // back to Direct2D: that gives -1.
    for (const auto& c :
         { Case { &softwareOnly, Renderer::software, 0 }, Case { &softwareOnly, Renderer::accelerated, 0 },
           Case { &both, Renderer::software, 0 }, Case { &both, Renderer::accelerated, 1 },
           Case { &reversed, Renderer::software, 1 }, Case { &reversed, Renderer::accelerated, 0 },
           Case { &acceleratedOnly, Renderer::accelerated, 0 }, Case { &acceleratedOnly, Renderer::software, -1 },
           Case { &other, Renderer::accelerated, -1 } })
        EXPECT_EQ (engineFor (*c.offered, c.renderer), c.expected)
            << c.offered->joinIntoString (",") << " for " << rendererName (c.renderer);

    // An empty list also gives -1, so a caller must check the result before using it as an index.
    EXPECT_EQ (engineFor ({}, Renderer::software), -1);
}
} // namespace korlune::platform
