/*
 * Renders the whole editor, fed with live analysis, into images. Each picture comes from its own
 * LiveEditor, which is built for a layout, graph and theme, run for a fixed number of ticks and
 * then captured. The run has to come before the snapshot, or the graphs would have no signal to
 * show.
 */
#include "tools/gallery/EditorSheets.h"

#include "tools/gallery/LiveEditor.h"
#include "ui_kit/FontShim.h"

namespace orvex::gallery
{
namespace
{
// Two seconds of the signal: the spectrum has eased in and the history shows its shape.
constexpr int warmUpTicks = 120;

juce::Image expandedEditor (int theme, int mode)
{
    // The first argument picks the expanded layout; the compact sheet passes false.
    LiveEditor live (true, mode, theme);
    live.run (warmUpTicks);
    return live.snapshot (1.0f);
}

juce::Image compactSheet()
{
    constexpr int cellWidth = 480, cellHeight = 190, gap = 8, caption = 16;
    // Graphs run across and themes down, with a gap around every cell: 4 * 480 + 5 * 8 = 1960 wide
    // and 4 * (190 + 16 + 8) + 8 = 864 high.
    juce::Image sheet (juce::Image::RGB, 4 * cellWidth + 5 * gap, 4 * (cellHeight + caption + gap) + gap, true,
                       juce::SoftwareImageType());
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff8a929c));
    const char* const themes[] = { "White", "Light gray", "Dark gray", "Graphite" };
    const char* const modes[] = { "Spectrum", "Stereo", "Levels", "Waveform" };

    for (int theme = 0; theme < 4; ++theme)
        for (int mode = 0; mode < 4; ++mode)
        {
            // A new editor per cell, so no graph history or setting carries over from the cell
            // before.
            LiveEditor live (false, mode, theme);
            live.run (warmUpTicks);
            const auto x = gap + mode * (cellWidth + gap);
            const auto y = gap + theme * (cellHeight + caption + gap);
            g.setColour (juce::Colours::white);
            g.setFont (korluneui::makeFont (12.0f));
            g.drawText (juce::String (themes[theme]) + ", " + modes[mode], x, y, cellWidth, caption,
                        juce::Justification::centredLeft);
            g.drawImageAt (live.snapshot (1.0f), x, y + caption);
        }

    return sheet;
}
} // namespace

void appendEditorSheets (std::vector<std::pair<juce::Image, juce::File>>& outputs, const juce::File& outDir)
{
    outputs.emplace_back (expandedEditor (1, 0), outDir.getChildFile ("editor-expanded-light-gray-spectrum.png"));
    outputs.emplace_back (expandedEditor (3, 3), outDir.getChildFile ("editor-expanded-graphite-waveform.png"));
    outputs.emplace_back (compactSheet(), outDir.getChildFile ("editor-compact.png"));
}
} // namespace orvex::gallery
