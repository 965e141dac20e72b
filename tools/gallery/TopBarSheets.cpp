/*
 * Draws the top bar off screen, compact and expanded, into a single image with one block for each
 * theme, and hands it back with the file it belongs to. topBarSheet walks down the blocks and
 * calls caption and drawBar for the entries of the two bar tables. The image height comes from
 * blockHeight, which has to add up to the same steps that topBarSheet takes.
 */
#include "tools/gallery/TopBarSheets.h"

#include "editor/TopBar.h"
#include "ui_kit/FontShim.h"
#include "ui_kit/KorluneLookAndFeel.h"

namespace orvex::gallery
{
namespace
{
// Indexed by the number given to setTheme.
const char* const themeNames[] = { "White", "Light gray", "Dark gray", "Graphite" };

// The width is that of an expanded bar plus both margins: 1400 + 2 * 20 = 1440.
constexpr int sheetWidth = 1440, margin = 20, captionHeight = 18, rowGap = 10;
constexpr int footerHeight = 19; // the compact editor's footer band at its reference width

struct Bar
{
    bool expanded;
    int mode, displayedSmoothing;
    bool frozen;
    const char* caption;
};

const Bar compactBars[] = {
    { false, 0, 1, false, "compact 480 x 31: Spectrum" },
    { false, 2, 1, true, "compact: Levels, frozen" },
};

const Bar expandedBars[] = {
    { true, 0, 1, false, "expanded 1400 x 80: Spectrum, smoothing stepper" },
    { true, 3, 1, true, "expanded: Waveform, frozen" },
};

juce::Point<int> sizeOf (const Bar& bar)
{
    // The row steps in blockHeight and topBarSheet repeat these numbers, so a new size has to be
    // entered there too.
    return bar.expanded ? juce::Point<int> (1400, 80) : juce::Point<int> (480, 31);
}

int blockHeight()
{
    const auto compactRow = captionHeight + 31 + 2 + footerHeight;
    const auto expandedRow = captionHeight + 80;
    // Compact bars share one row, expanded bars get one each, hence the 2, which must match the
    // length of expandedBars. The sum is 10 + 18 + 4 + 70 + 10 + 2 * 108 = 328.
    return margin / 2 + captionHeight + 4 + compactRow + rowGap + 2 * (expandedRow + rowGap);
}

void caption (juce::Graphics& g, const KorluneLookAndFeel& theme, int x, int y, const juce::String& text, bool bold)
{
    g.setColour (bold ? theme.textColour : theme.dimTextColour);
    g.setFont (bold ? korluneui::makeBoldFont (13.0f) : korluneui::makeFont (11.0f));
    g.drawText (text, x, y, sheetWidth - x - margin, captionHeight, juce::Justification::centredLeft, true);
}

// One top bar as the editor shows it, its top-left at (x, y); the promotion buttons below a
// compact bar as the footer places them at the reference width.
void drawBar (juce::Graphics& g, KorluneLookAndFeel& lookAndFeel, const Bar& bar, int x, int y)
{
    Preferences prefs;
    prefs.expanded = bar.expanded;
    prefs.mode = bar.mode;
    prefs.displayedSmoothing = bar.displayedSmoothing;
    prefs.frozen = bar.frozen;

    // A plain component takes the editor's place as parent. The children inherit its
    // look-and-feel, and it is higher than a compact bar to make room for the footer: 31 + 2 + 19
    // = 52.
    juce::Component editor;
    editor.setLookAndFeel (&lookAndFeel);
    const auto size = sizeOf (bar);
    editor.setSize (size.x, size.y + (bar.expanded ? 0 : 2 + footerHeight));

    TopBar topBar (prefs);
    editor.addAndMakeVisible (topBar);
    // The buttons belong to the top bar object but lie below its bounds, so they become children
    // of the parent, where the bar's own area does not clip them.
    editor.addAndMakeVisible (topBar.promoPurchaseButton);
    editor.addAndMakeVisible (topBar.promoHomeButton);
    topBar.setBounds (0, 0, size.x, size.y);

    if (bar.expanded)
    {
        topBar.promoPurchaseButton.setVisible (false);
        topBar.promoHomeButton.setVisible (false);
    }
    else
    {
        // Here 52 - 19 = 33, so the buttons start 2 units below the bar. They span x = 326 to 417
        // and 422 to 474.
        const auto footerTop = editor.getHeight() - footerHeight;
        topBar.promoPurchaseButton.setBounds (size.x - 154, footerTop, 91, footerHeight - 2);
        topBar.promoHomeButton.setBounds (size.x - 58, footerTop, 52, footerHeight - 2);
    }

    {
        const juce::Graphics::ScopedSaveState saved (g);
        g.setOrigin (x, y);
        g.reduceClipRegion (editor.getLocalBounds());
        editor.paintEntireComponent (g, false);
    }

    // This detaches the children without deleting them: the bar is a local and the buttons are its
    // members.
    editor.removeAllChildren();
    editor.setLookAndFeel (nullptr);
}

juce::Image topBarSheet()
{
    juce::Image image (juce::Image::RGB, sheetWidth, 4 * blockHeight(), true, juce::SoftwareImageType());
    juce::Graphics g (image);

    for (int theme = 0; theme < 4; ++theme)
    {
        KorluneLookAndFeel lookAndFeel;
        lookAndFeel.setTheme (theme);
        const auto top = theme * blockHeight();
        g.setColour (lookAndFeel.windowColour);
        g.fillRect (0, top, sheetWidth, blockHeight());

        auto y = top + margin / 2;
        caption (g, lookAndFeel, margin, y, themeNames[theme], true);
        y += captionHeight + 4;

        auto x = margin;
        for (const auto& bar : compactBars)
        {
            caption (g, lookAndFeel, x, y, bar.caption, false);
            drawBar (g, lookAndFeel, bar, x, y + captionHeight);
            // The second compact bar starts at 20 + 480 + 40 = 540 and ends at 1020, well inside
            // the sheet.
            x += 480 + 2 * margin;
        }
        // One step for the whole compact row. After the two expanded rows, y has moved 328 from
        // `top`, exactly to the next block.
        y += captionHeight + 31 + 2 + footerHeight + rowGap;

        for (const auto& bar : expandedBars)
        {
            caption (g, lookAndFeel, margin, y, bar.caption, false);
            drawBar (g, lookAndFeel, bar, margin, y + captionHeight);
            y += captionHeight + 80 + rowGap;
        }
    }
    return image;
}
} // namespace

void appendTopBarSheets (std::vector<std::pair<juce::Image, juce::File>>& outputs, const juce::File& outDir)
{
    outputs.emplace_back (topBarSheet(), outDir.getChildFile ("top-bar.png"));
}
} // namespace orvex::gallery
