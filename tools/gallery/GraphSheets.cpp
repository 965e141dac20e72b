/*
 * Renders contact sheets of the waveform, stereo and level views into in-memory images and returns
 * them paired with names. Test signals become snapshots, cached per kind; each row of a sheet
 * builds its own set of views with a theme and colour map, feeds it a snapshot, then paints it
 * cell by cell. Feeding has to come before painting, since painting takes no data of its own. Row
 * and column lists decide what appears, while shared spacing constants keep captions, backgrounds
 * and cells aligned.
 */
#include "tools/gallery/GraphSheets.h"

#include "graphs/LevelMeter.h"
#include "graphs/StereoPanel.h"
#include "graphs/WaveformPanel.h"
#include "tools/gallery/GraphSignals.h"
#include "ui_kit/FontShim.h"
#include "ui_kit/KorluneLookAndFeel.h"

#include <iterator>
#include <map>
#include <memory>

namespace orvex::gallery
{
namespace
{
// Indexed directly by theme number with no range check, so themes used in rows must stay within 0
// to 3.
const char* const themeNames[] = { "White", "Light gray", "Dark gray", "Graphite" };

using signals::Kind;

// Builds a snapshot on the first request for a kind and hands back the same object afterwards. The
// reference stays valid as other kinds are added, because each snapshot is held by its own
// pointer. There is no locking around the map.
const AnalysisSnapshot& snapshotFor (Kind kind)
{
    static std::map<int, std::unique_ptr<AnalysisSnapshot>> made;
    auto& slot = made[static_cast<int> (kind)];
    if (slot == nullptr)
        slot = signals::snapshotOf (kind);
    return *slot;
}

// Compact entries are not separate components: Views::paint turns them into the panel's compact
// flag. Stereo has no such flag here, so one entry serves both layouts.
enum class View
{
    waveform,
    waveformCompact,
    stereo,
    levels,
    levelsCompact
};

// The three views of one look-and-feel, fed one snapshot and painted where the sheet says.
struct Views
{
    // Declaration order matters: members are destroyed in reverse, so the look-and-feel outlives
    // the components that use it, and prefs exists before waveform is constructed from it.
    KorluneLookAndFeel lookAndFeel;
    Preferences prefs;
    WaveformPanel waveform { prefs };
    StereoPanel stereo;
    LevelMeter levels;

    Views (int theme, int colourMap)
    {
        lookAndFeel.setTheme (theme);
        lookAndFeel.setColourMap (colourMap);
        for (juce::Component* c : { static_cast<juce::Component*> (&waveform), static_cast<juce::Component*> (&stereo),
                                    static_cast<juce::Component*> (&levels) })
            c->setLookAndFeel (&lookAndFeel);
    }

    ~Views()
    {
        // Detaches the components before any member is destroyed, as JUCE expects no component to
        // still refer to a look-and-feel when that is deleted.
        for (juce::Component* c : { static_cast<juce::Component*> (&waveform), static_cast<juce::Component*> (&stereo),
                                    static_cast<juce::Component*> (&levels) })
            c->setLookAndFeel (nullptr);
    }

    // Can be called again on the same views to replace the data, as the correlation sheet does for
    // each cell. The level meter has its fields filled directly, for two channels, where the other
    // two views take the whole snapshot.
    void show (const AnalysisSnapshot& snapshot)
    {
        waveform.pushSnapshot (snapshot, true);
        stereo.pushSnapshot (snapshot);
        for (int c = 0; c < 2; ++c)
        {
            levels.snapshot.peakDb[c] = snapshot.peakDb[c];
            levels.snapshot.rmsDb[c] = snapshot.rmsDb[c];
        }
        levels.snapshot.clip = snapshot.clip;
    }

    // Paints the view in `area` over the window colour its owners paint behind it.
    void paint (juce::Graphics& g, View view, juce::Rectangle<int> area)
    {
        juce::Component* component = &levels;

        switch (view)
        {
            case View::waveform:
            case View::waveformCompact:
                // Set on every waveform paint, so a compact cell leaves nothing behind for a later
                // full-size one.
                waveform.compact = view == View::waveformCompact;
                component = &waveform;
                break;
            case View::stereo:
                component = &stereo;
                break;
            case View::levels:
            case View::levelsCompact:
                levels.compact = view == View::levelsCompact;
                break;
        }

        component->setSize (area.getWidth(), area.getHeight());
        // setSize only triggers a layout when the size really changes. Calling resized() as well
        // lays the component out even if just the compact flag differs from the last paint.
        component->resized();
        // Restores the origin and clip on return, so the next cell's position is again measured
        // from the sheet's corner. The clip below is in the moved coordinates, hence it starts at
        // 0, 0, and it also confines fillAll to this cell.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (area.getPosition());
        g.reduceClipRegion (0, 0, area.getWidth(), area.getHeight());
        g.fillAll (lookAndFeel.windowColour);
        component->paintEntireComponent (g, false);
    }
};

struct Column
{
    View view;
    int width;
    const char* title;
};

constexpr int labelWidth = 120, gap = 10, headerHeight = 28;

// Label column plus a gap, then each column with a gap after it. Widths 400, 300 and 312 give 130
// + 410 + 310 + 322 = 1172. The drawing loops advance x by the same steps, so the two must change
// together.
int sheetWidth (const std::vector<Column>& columns)
{
    int w = labelWidth + gap;
    for (const auto& c : columns)
        w += c.width + gap;
    return w;
}

void caption (juce::Graphics& g, const korluneui::Theme& theme, juce::Rectangle<int> area, const juce::String& text,
              bool strong = false)
{
    g.setColour (strong ? theme.textColour : theme.dimTextColour);
    g.setFont (strong ? korluneui::makeBoldFont (13.0f) : korluneui::makeFont (12.0f));
    g.drawFittedText (text, area, juce::Justification::centredLeft, 3);
}

// Rows of the given themes, colour maps and signals, each with the given columns, at `scale`.
struct Row
{
    int theme, colourMap;
    Kind signal;
};

// Sizes are in unscaled units; only the image dimensions are multiplied by scale. Six rows of
// height 200 need 28 + 6 * 210 + 10 = 1298 units. An empty row list still yields a header strip.
juce::Image drawSheet (const std::vector<Row>& rows, const std::vector<Column>& columns, int rowHeight, float scale)
{
    const int width = sheetWidth (columns);
    const int height = headerHeight + static_cast<int> (rows.size()) * (rowHeight + gap) + gap;
    juce::Image image (juce::Image::RGB, juce::roundToInt (static_cast<float> (width) * scale),
                       juce::roundToInt (static_cast<float> (height) * scale), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    // Everything after this draws in unscaled units, so text and lines are rendered at the higher
    // resolution instead of being enlarged afterwards.
    g.addTransform (juce::AffineTransform::scale (scale));

    {
        korluneui::Theme header;
        g.fillAll (header.windowColour);
        int x = labelWidth + gap;
        for (const auto& c : columns)
        {
            caption (g, header, { x, 4, c.width, headerHeight - 6 }, c.title, true);
            x += c.width + gap;
        }
    }

    int y = headerHeight;
    for (const auto& row : rows)
    {
        // Fresh views for each row, so no theme, colour map or signal state carries over from the
        // row above.
        Views views (row.theme, row.colourMap);
        views.show (snapshotFor (row.signal));
        g.setColour (views.lookAndFeel.windowColour);
        // Extends half a gap above and below the row so neighbouring bands meet: with height 200
        // the first covers 23 to 233 and the second starts at 233.
        g.fillRect (0, y - gap / 2, width, rowHeight + gap);
        caption (g, views.lookAndFeel, { 8, y, labelWidth - 8, juce::jmin (rowHeight, 100) },
                 juce::String (signals::nameOf (row.signal)) + "\n" + themeNames[row.theme] + ", map "
                     + juce::String (row.colourMap) + " " + korluneui::colourMapName (row.colourMap));

        int x = labelWidth + gap;
        for (const auto& c : columns)
        {
            views.paint (g, c.view, { x, y, c.width, rowHeight });
            x += c.width + gap;
        }
        y += rowHeight + gap;
    }

    return image;
}
// The stereo view with the correlation meter at values across its range, every negative one in
// the alert colour, on a light and a dark theme.
juce::Image drawCorrelationSheet()
{
    const float correlations[] = { -1.0f, -0.9f, -0.5f, -0.3f, -0.1f, 0.0f, 0.5f, 1.0f };
    constexpr int cellWidth = 170, rowHeight = 200;
    // These columns serve only to get the width from sheetWidth, 130 + 8 * 180 = 1570; their
    // titles are never drawn, as the header below writes the correlation values itself.
    std::vector<Column> columns;
    for (size_t i = 0; i < std::size (correlations); ++i)
        columns.push_back ({ View::stereo, cellWidth, "" });

    const int width = sheetWidth (columns);
    // The factor 2 is the number of themes in the loop further down; adding a theme there needs a
    // taller image here.
    juce::Image image (juce::Image::RGB, width, headerHeight + 2 * (rowHeight + gap) + gap, true,
                       juce::SoftwareImageType());
    juce::Graphics g (image);

    {
        korluneui::Theme header;
        g.fillAll (header.windowColour);
        int x = labelWidth + gap;
        for (const auto c : correlations)
        {
            caption (g, header, { x, 4, cellWidth, headerHeight - 6 }, "correlation " + juce::String (c), true);
            x += cellWidth + gap;
        }
    }

    // A private copy, because the loop overwrites the correlation and the cached snapshot is
    // shared with the other sheets.
    auto snapshot = std::make_unique<AnalysisSnapshot> (snapshotFor (Kind::stereoMix));
    int y = headerHeight;

    for (const auto theme : { 1, 3 })
    {
        Views views (theme, 0);
        g.setColour (views.lookAndFeel.windowColour);
        g.fillRect (0, y - gap / 2, width, rowHeight + gap);
        caption (g, views.lookAndFeel, { 8, y, labelWidth - 8, 100 },
                 juce::String (signals::nameOf (Kind::stereoMix)) + "\n" + themeNames[theme]);

        int x = labelWidth + gap;
        for (const auto c : correlations)
        {
            snapshot->correlation = c;
            // Pushes the altered snapshot before each paint, since one set of views draws the
            // whole row.
            views.show (*snapshot);
            views.paint (g, View::stereo, { x, y, cellWidth, rowHeight });
            x += cellWidth + gap;
        }
        y += rowHeight + gap;
    }

    return image;
}
} // namespace

// Each call draws all the sheets anew, though snapshots come from the cache. The first item of
// each pair is a plain name without a file extension.
std::vector<std::pair<juce::String, juce::Image>> drawGraphSheets()
{
    const std::vector<Column> expanded = { { View::waveform, 400, "Waveform" },
                                           { View::stereo, 300, "Stereo" },
                                           { View::levels, 312, "Levels" } };
    // The compact editor's content area.
    const std::vector<Column> compact = { { View::waveformCompact, 474, "Waveform, compact" },
                                          { View::stereo, 474, "Stereo, compact" },
                                          { View::levelsCompact, 474, "Levels, compact" } };

    // Every signal in the default theme and colour map.
    std::vector<Row> signalRows;
    for (const auto kind :
         { Kind::stereoMix, Kind::outOfPhase, Kind::mono, Kind::oneChannel, Kind::clippingSquare, Kind::silence })
        signalRows.push_back ({ 1, 0, kind });

    // Every theme in the first colour map (whose dots take the theme's own accents), compact.
    std::vector<Row> themeRows;
    themeRows.reserve (4);
    // Even themes get the stereo mix and odd ones the clipping square, so both signals appear on
    // two themes.
    for (int theme = 0; theme < 4; ++theme)
        themeRows.push_back ({ theme, 0, theme % 2 == 0 ? Kind::stereoMix : Kind::clippingSquare });

    // Every colour map, on light and dark themes in turn.
    std::vector<Row> mapRows;
    mapRows.reserve (7);
    for (int map = 0; map < 7; ++map)
        mapRows.push_back ({ map % 2 == 0 ? 3 - (map / 2) % 2 : (map / 2) % 2, map,
                             map % 3 == 2 ? Kind::outOfPhase : Kind::stereoMix });

    return {
        { "graphs-signals", drawSheet (signalRows, expanded, 200, 1.0f) },
        { "graphs-themes-compact", drawSheet (themeRows, compact, 134, 1.0f) },
        { "graphs-colour-maps", drawSheet (mapRows, expanded, 200, 1.0f) },
        { "graphs-2x", drawSheet ({ { 3, 4, Kind::stereoMix }, { 0, 0, Kind::clippingSquare } }, expanded, 200, 2.0f) },
        { "graphs-correlations", drawCorrelationSheet() },
    };
}
} // namespace orvex::gallery
