/*
 * Draws the contents of the detached windows into one sheet, a row per theme, without opening a
 * window. One analysis run fills a pair of source panels and a last snapshot; each row then builds
 * fresh contents, sizes them and copies that state in before painting. The analysis therefore runs
 * once for all the rows, and they show the same data. Look-and-feels are attached before anything
 * is laid out or painted, and detached before they are destroyed.
 */
#include "tools/gallery/DetachedSheets.h"

#include "editor/DetachedWindows.h"
#include "tools/gallery/AnalyzerFixtures.h"
#include "tools/gallery/SheetBuilder.h"
#include "ui_kit/ComponentNames.h"
#include "ui_kit/KorluneLookAndFeel.h"

#include <memory>

namespace orvex::gallery
{
namespace
{
// What the session holds for its windows: its own never-shown spectrum and waveform panels, fed
// every tick's snapshot of a 1 kHz sine over pink noise (5 s, so the 4 s history is full), and
// the last snapshot.
struct SessionFeed
{
    // Declared before the panels because they are constructed from it; members are destroyed in
    // reverse order, so it also outlives them.
    Preferences prefs;
    KorluneLookAndFeel lookAndFeel;
    SpectrumPanel spectrum { prefs };
    WaveformPanel waveform { prefs };
    std::unique_ptr<AnalysisSnapshot> last = std::make_unique<AnalysisSnapshot>();

    SessionFeed()
    {
        spectrum.setLookAndFeel (&lookAndFeel);
        waveform.setLookAndFeel (&lookAndFeel);
        waveform.windowIndex = prefs.waveformWindow;
        // Called by hand, as nothing here gives this panel a size that would trigger it.
        waveform.resized();

        constexpr float dt = 1.0f / 60.0f;
        // 5 s at 60 Hz make 300 callbacks, all run before analyse returns, so capturing this is
        // enough. Each tick pushes its snapshot first and then advances the display by the same
        // tick length.
        fixtures::analyse (fixtures::makeSineAndPinkNoise (5.0),
                           [this] (const AnalysisSnapshot& snapshot, int)
                           {
                               spectrum.pushSnapshot (snapshot, false);
                               spectrum.advanceDisplay (dt, false);
                               waveform.pushSnapshot (snapshot, false);
                               waveform.advanceDisplay (dt);
                               *last = snapshot;
                           });
    }

    ~SessionFeed()
    {
        // JUCE expects components to let go of a look-and-feel before it is destroyed.
        spectrum.setLookAndFeel (nullptr);
        waveform.setLookAndFeel (nullptr);
    }
};

// The close button as the hover rule draws it while the mouse is over the window (not over the
// button): the rule's property off leaves the look-and-feel's ordinary drawing.
void showAsHovered (juce::Button& closeButton)
{
    closeButton.getProperties().set (korluneui::properties::hoverOnly, false);
}

void drawContent (SheetBuilder& sheet, juce::Component& content, int x, int y)
{
    juce::Graphics::ScopedSaveState saved (*sheet.g);
    // The origin moves first, so that the clip, given in the content's own coordinates, lands on
    // the content. The saved state undoes both on return.
    sheet.g->setOrigin (x, y);
    sheet.g->reduceClipRegion (content.getLocalBounds());
    content.paintEntireComponent (*sheet.g, false);
}

juce::Image detachedWindowsSheet()
{
    constexpr int margin = 12, captionHeight = 18, top = 36;
    const juce::Point<int> sizes[] = { { 720, 340 }, { 210, 170 }, { 600, 200 } };
    const char* const windowNames[] = { "Spectrum", "Stereo", "Waveform" };
    // The first window is the tallest, so it sets the row: 340 + 18 + 12 = 370. The full width is
    // 12 + 720 + 210 + 600 + 36 = 1578.
    const auto rowHeight = sizes[0].y + captionHeight + margin;
    const auto width = margin + sizes[0].x + sizes[1].x + sizes[2].x + 3 * margin;

    SessionFeed feed;
    SheetBuilder sheet (width, top + 4 * rowHeight, 1);
    sheet.title ("Detached windows at their default sizes (spectrum 720 x 340, stereo 210 x 170, waveform 600 x 200), "
                 "the four themes down; 1 kHz sine over pink noise after 5 s, fed as the session feeds them");

    for (int theme = 0; theme < 4; ++theme)
    {
        // Themes 1 and 3 show the close buttons as under the mouse, 0 and 2 without it, so both
        // states appear on two themes each.
        const auto hovered = theme % 2 == 1;
        const auto y = top + theme * rowHeight;
        sheet.backdrop (0, y, width, rowHeight, theme);

        // Each window's own look-and-feel, as a window gives its content.
        KorluneLookAndFeel lookAndFeel;
        lookAndFeel.setTheme (theme);
        lookAndFeel.setColourMap (feed.prefs.colourMap);

        DetachedSpectrumContent spectrum (feed.prefs);
        DetachedStereoContent stereo;
        DetachedWaveformContent waveform (feed.prefs);
        waveform.panel.windowIndex = feed.prefs.waveformWindow;
        juce::Component* const contents[] = { &spectrum, &stereo, &waveform };

        for (int i = 0; i < 3; ++i)
        {
            contents[i]->setLookAndFeel (&lookAndFeel);
            contents[i]->setSize (sizes[i].x, sizes[i].y);
        }

        // Comes after the sizes are set. The spectrum and waveform take over the display built up
        // across all ticks, while the stereo panel gets a single push of the last snapshot.
        spectrum.panel.copyDisplayFrom (feed.spectrum);
        stereo.panel.pushSnapshot (*feed.last);
        waveform.panel.copyDisplayFrom (feed.waveform);

        if (hovered)
        {
            showAsHovered (spectrum.getCloseButton());
            showAsHovered (stereo.closeButton);
            showAsHovered (waveform.getCloseButton());
        }

        int x = margin;
        for (int i = 0; i < 3; ++i)
        {
            sheet.caption (
                x, y, sizes[i].x,
                juce::String (themeNames[theme]) + ", " + windowNames[i] + (hovered ? ", mouse over it" : ""), theme);
            drawContent (sheet, *contents[i], x, y + captionHeight);
            x += sizes[i].x + margin;
        }

        // The look-and-feel lives for one pass of the loop, so the contents release it here.
        for (auto* content : contents)
            content->setLookAndFeel (nullptr);
    }

    return sheet.finish();
}
} // namespace

void appendDetachedSheets (std::vector<std::pair<juce::Image, juce::File>>& outputs, const juce::File& outDir)
{
    outputs.emplace_back (detachedWindowsSheet(), outDir.getChildFile ("detached-windows.png"));
}
} // namespace orvex::gallery
