/*
 * Renders the spectrum panel off screen into contact sheets and hands them back as images paired
 * with their target PNG files; nothing is written to disk here. appendSpectrumSheets runs the
 * sheet functions, which work out a grid, describe each panel as a Cell and pass it to drawPanel.
 * That builds a short-lived SpectrumPanel and paints it into the sheet. The analysis snapshots
 * come from one shared set, made on first use and only borrowed by the cells. Panel sizes come
 * from infoOf, so the grids follow a change made there.
 */
#include "tools/gallery/SpectrumSheets.h"

#include "graphs/SpectrumPanel.h"
#include "tools/gallery/AnalyzerFixtures.h"
#include "tools/gallery/SheetBuilder.h"
#include "ui_kit/KorluneLookAndFeel.h"

#include <functional>
#include <memory>

namespace orvex::gallery
{
namespace
{
// The index is the value that goes into Preferences::style, so the order matters; Cell's default
// of 2 is "Line + Fill".
const char* const styleNames[] = { "Line", "Fill", "Line + Fill" };

enum class Layout
{
    main,
    compact,
    side,
    detached
};

struct LayoutInfo
{
    const char* name;
    // Goes into the file name: "side" gives spectrum-side.png.
    const char* slug;
    juce::Point<int> size; // the editor's and the detached window's default sizes
};

LayoutInfo infoOf (Layout layout)
{
    switch (layout)
    {
        case Layout::compact:
            return { "compact", "compact", { 474, 134 } };
        case Layout::side:
            return { "side graph", "side", { 420, 262 } };
        case Layout::detached:
            return { "detached", "detached", { 720, 340 } };
        case Layout::main:
            // Leaves the switch for the return below it, so a value outside the enumeration would
            // get the main graph's entry too.
            break;
    }
    return { "main graph", "main", { 852, 589 } };
}

juce::Point<int> defaultSize (Layout layout)
{
    return infoOf (layout).size;
}

// What the sheets draw: a 1 kHz sine over pink noise after two seconds, and a sweep from
// 20 Hz to 20 kHz over eight seconds caught at 3.2 s (near 320 Hz, its delayed trace behind).
struct Fixtures
{
    std::unique_ptr<AnalysisSnapshot> sineAndNoise = fixtures::finalSnapshot (fixtures::makeSineAndPinkNoise (2.0));
    // The sweep is cut before it is analysed, so its last snapshot is the moment at 3.2 s. That is
    // 3.2 / 8 = 0.4 of the way through three decades: 20 Hz * 1000^0.4 is about 317 Hz.
    std::unique_ptr<AnalysisSnapshot> sweep =
        fixtures::finalSnapshot (fixtures::firstSeconds (fixtures::makeSweep (8.0), 3.2));
};

const Fixtures& fixtureSet()
{
    // Built on the first call and kept until the program ends, so the raw snapshot pointers held
    // by cells stay valid.
    static const Fixtures set;
    return set;
}

// One panel to draw. The defaults describe the main graph in Light gray with colour map 0, and the
// sheets override only what they vary.
struct Cell
{
    Layout layout = Layout::main;
    // Not tied to `layout`: code that changes the layout has to set the matching size as well.
    juce::Point<int> size = defaultSize (Layout::main);
    int theme = 1, colourMap = 0, style = 2;
    bool frozen = false;
    float magnifierAt = -1.0f; // below 0: no magnifier
    // Borrowed from the shared set, never owned. Creating the first Cell therefore runs the
    // analysis, even if the pointer is replaced afterwards.
    const AnalysisSnapshot* snapshot = fixtureSet().sineAndNoise.get();
};

// One panel drawn as it shows on screen, children included, with its top-left at (x, y).
void drawPanel (juce::Graphics& g, int x, int y, const Cell& cell)
{
    // Look-and-feel and preferences are locals declared before the panel, so they outlive it, and
    // no state carries over from one cell to the next.
    KorluneLookAndFeel lookAndFeel;
    lookAndFeel.setTheme (cell.theme);
    lookAndFeel.setColourMap (cell.colourMap);

    Preferences prefs;
    prefs.style = cell.style;
    // The preferences have to agree with the layout: main and side count as expanded, and side
    // alone uses mode 1.
    prefs.expanded = cell.layout == Layout::main || cell.layout == Layout::side;
    prefs.mode = cell.layout == Layout::side ? 1 : 0;

    SpectrumPanel panel (prefs);
    panel.setLookAndFeel (&lookAndFeel);
    panel.setSize (cell.size.x, cell.size.y);

    // Detached has a call of its own; the others are told apart by two flags, both false for the
    // main graph.
    if (cell.layout == Layout::detached)
        panel.setDetachedMode();
    else
        panel.setLayoutFlags (cell.layout == Layout::compact, cell.layout == Layout::side);

    // The snapshot goes in while prefs.frozen is still false, and the flag is raised only
    // afterwards, so a frozen cell has received its data before it counts as frozen.
    panel.pushSnapshot (*cell.snapshot, true);
    prefs.frozen = cell.frozen;

    // Zero is a real position, the left limit, so only negative values mean that there is no
    // magnifier.
    if (cell.magnifierAt >= 0.0f)
        panel.setMagnifierPosition (cell.magnifierAt);

    {
        // Origin and clip are restored at the end of this block; otherwise the next cell would be
        // placed relative to this one. The clip keeps the panel from painting over its neighbours.
        juce::Graphics::ScopedSaveState saved (g);
        g.setOrigin (x, y);
        g.reduceClipRegion (0, 0, cell.size.x, cell.size.y);
        panel.paintEntireComponent (g, false);
    }

    // The component does not own its look-and-feel, so it lets go of it before both are destroyed.
    panel.setLookAndFeel (nullptr);
}

// `top` clears the title, which SheetBuilder draws from y = 8 to 28, and `captionHeight` clears
// the 16 units of a caption.
constexpr int margin = 12, captionHeight = 18, top = 36;

// Themes down, styles across, for one layout.
juce::Image layoutSheet (Layout layout)
{
    const auto size = defaultSize (layout);
    // For the main graph a cell is 852 + 12 = 864 wide and 589 + 18 + 12 = 619 high, which makes
    // the sheet 2604 x 2512.
    const auto cellW = size.x + margin, cellH = size.y + captionHeight + margin;
    SheetBuilder sheet (margin + 3 * cellW, top + 4 * cellH, 1);
    sheet.title (juce::String ("Spectrum, ") + infoOf (layout).name + " " + juce::String (size.x) + " x "
                 + juce::String (size.y) + ": the four themes down, the three styles across; 1 kHz sine over "
                 + "pink noise; colour map 0");

    for (int theme = 0; theme < 4; ++theme)
    {
        for (int style = 0; style < 3; ++style)
        {
            const auto x = margin + style * cellW, y = top + theme * cellH;
            // Starting half a margin to the left makes neighbouring backdrops meet without a gap:
            // with 864 wide cells the first covers 6 to 870 and the second begins at 870.
            sheet.backdrop (x - margin / 2, y, cellW, cellH, theme);
            sheet.caption (x, y, size.x, juce::String (themeNames[theme]) + ", " + styleNames[style], theme);
            Cell cell;
            cell.layout = layout;
            cell.size = size;
            cell.theme = theme;
            cell.style = style;
            drawPanel (*sheet.g, x, y + captionHeight, cell);
        }
    }

    return sheet.finish();
}

// The seven colour maps on a light and a dark theme, in the detached layout (its labels keep
// their size at any width).
juce::Image colourMapSheet()
{
    const auto size = defaultSize (Layout::detached);
    const auto cellW = size.x + margin, cellH = size.y + captionHeight + margin;
    // Theme numbers, used both for drawing and as indices into themeNames. The title below spells
    // out these themes and the panel size, so it has to change with them.
    const int themes[] = { 1, 3 };
    SheetBuilder sheet (margin + 2 * cellW, top + 7 * cellH, 1);
    sheet.title ("Spectrum, detached 720 x 340: the seven colour maps down, Light gray and Graphite across; "
                 "Line + Fill");

    for (int map = 0; map < 7; ++map)
    {
        for (int column = 0; column < 2; ++column)
        {
            const auto x = margin + column * cellW, y = top + map * cellH;
            sheet.backdrop (x - margin / 2, y, cellW, cellH, themes[column]);
            sheet.caption (x, y, size.x,
                           juce::String (themeNames[themes[column]]) + ", colour map " + juce::String (map) + " \""
                               + korluneui::colourMapName (map) + "\"",
                           themes[column]);
            // `style` keeps its default of 2, the "Line + Fill" that the title promises.
            Cell cell;
            cell.layout = Layout::detached;
            cell.size = size;
            cell.theme = themes[column];
            cell.colourMap = map;
            drawPanel (*sheet.g, x, y + captionHeight, cell);
        }
    }

    return sheet.finish();
}

// Frozen, the magnifier at the edges and on the peak, the sweep: one theme per sheet.
juce::Image statesSheet (int theme, float scale)
{
    struct StateCell
    {
        const char* caption;
        Cell cell;
    };

    const auto& set = fixtureSet();
    std::vector<StateCell> cells;
    // `adjust` runs last, so it can override any of the defaults, the snapshot included.
    const auto add = [&] (const char* caption, Layout layout, const std::function<void (Cell&)>& adjust)
    {
        Cell cell;
        cell.layout = layout;
        cell.size = defaultSize (layout);
        cell.theme = theme;
        adjust (cell);
        cells.push_back ({ caption, cell });
    };

    add ("main, frozen", Layout::main, [] (Cell& c) { c.frozen = true; });
    // Positions run from 0 at 20 Hz to 1 at 20 kHz on a logarithmic scale: log (1000 / 20) / log
    // (20000 / 20) = 0.5663.
    add ("main, magnifier on the 1 kHz peak", Layout::main, [] (Cell& c) { c.magnifierAt = 0.5663f; });
    add ("main, magnifier at 20 Hz (left limit)", Layout::main, [] (Cell& c) { c.magnifierAt = 0.0f; });
    add ("main, magnifier at 20 kHz (right limit)", Layout::main, [] (Cell& c) { c.magnifierAt = 1.0f; });
    add ("main, sweep at 3.2 s, magnifier on it", Layout::main,
         [&set] (Cell& c)
         {
             c.snapshot = set.sweep.get();
             c.magnifierAt = 0.414f;
         });
    add ("detached, frozen (no note), magnifier", Layout::detached,
         [] (Cell& c)
         {
             c.frozen = true;
             c.magnifierAt = 0.3f;
         });
    add ("compact, frozen, magnifier", Layout::compact,
         [] (Cell& c)
         {
             c.frozen = true;
             c.magnifierAt = 0.5f;
         });
    add ("side graph, frozen, magnifier", Layout::side,
         [] (Cell& c)
         {
             c.frozen = true;
             c.magnifierAt = 0.62f;
         });

    const int columns = 2;
    // The main graph is the widest layout, so its width suits both columns.
    const auto cellW = defaultSize (Layout::main).x + margin;
    int y = top, rowHeight = 0, column = 0;
    std::vector<juce::Point<int>> positions;

    // Positions are worked out before the sheet exists, because its height depends on them. A row
    // is as high as its tallest cell: three rows of 619 put the fourth at y = 1893, and there the
    // side graph's 262 + 18 + 12 = 292 wins over the compact graph.
    for (const auto& c : cells)
    {
        if (column == columns)
        {
            column = 0;
            y += rowHeight;
            rowHeight = 0;
        }

        positions.push_back ({ margin + column * cellW, y });
        rowHeight = std::max (rowHeight, c.cell.size.y + captionHeight + margin);
        ++column;
    }

    // The last row is never closed by the loop, so its height is added here: 1893 + 292 = 2185
    // units, times `scale` in pixels.
    SheetBuilder sheet (margin + columns * cellW, y + rowHeight, theme, scale);
    sheet.title (juce::String ("Spectrum states, ") + themeNames[theme] + ", drawn at " + juce::String (scale, 0)
                 + "x");

    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        // No backdrop is needed, since the sheet itself has the theme of its cells.
        sheet.caption (positions[i].x, positions[i].y, cellW - margin, cells[i].caption, theme);
        drawPanel (*sheet.g, positions[i].x, positions[i].y + captionHeight, cells[i].cell);
    }

    return sheet.finish();
}
} // namespace

void appendSpectrumSheets (std::vector<std::pair<juce::Image, juce::File>>& outputs, const juce::File& outDir)
{
    for (const auto layout : { Layout::main, Layout::compact, Layout::side, Layout::detached })
        outputs.emplace_back (layoutSheet (layout),
                              outDir.getChildFile (juce::String ("spectrum-") + infoOf (layout).slug + ".png"));

    outputs.emplace_back (colourMapSheet(), outDir.getChildFile ("spectrum-colour-maps.png"));

    for (const auto theme : { 1, 3 })
        for (const auto scale : { 1.0f, 2.0f })
            outputs.emplace_back (statesSheet (theme, scale),
                                  outDir.getChildFile ("spectrum-states-theme-" + juce::String (theme) + "-"
                                                       + juce::String (juce::roundToInt (scale)) + "x.png"));
}
} // namespace orvex::gallery
