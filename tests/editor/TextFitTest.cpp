// Every text the editor and the detached windows draw, in every layout and at the sizes the
// layouts allow, reads whole: no text is cut or shortened with an ellipsis, none overprints
// another, and none reaches out of the view that draws it. The texts are seen as the painters hand
// them to the framework (korluneui::drawText), the cut and the ink worked out as the framework
// lays them out.
#include "EditorRig.h"

#include "editor/DetachedWindows.h"
#include "graphs/GraphBackgroundCache.h"
#include "graphs/SpectrumGeometry.h"
#include "ui_kit/TextDrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <ostream>
#include <tuple>
#include <type_traits>
#include <vector>

namespace orvex::test
{
namespace
{
// A graphics context that keeps the transform and the clip as a renderer does and draws nothing,
// so a view of any size is painted without a target image of its size.
class NullContext : public juce::LowLevelGraphicsContext
{
public:
    NullContext (juce::Rectangle<int> bounds, float scale)
    {
        state.transform = juce::AffineTransform::scale (scale);
        state.clip = bounds.toFloat().transformedBy (state.transform);
    }

    bool isVectorDevice() const override { return false; }
    void setOrigin (juce::Point<int> o) override
    {
        state.transform = juce::AffineTransform::translation (o.toFloat()).followedBy (state.transform);
    }
    void addTransform (const juce::AffineTransform& t) override { state.transform = t.followedBy (state.transform); }
    float getPhysicalPixelScaleFactor() override { return std::sqrt (std::abs (state.transform.getDeterminant())); }
    bool clipToRectangle (const juce::Rectangle<int>& r) override
    {
        clipTo (r.toFloat().transformedBy (state.transform));
        return ! isClipEmpty();
    }
    bool clipToRectangleList (const juce::RectangleList<int>& list) override
    {
        return clipToRectangle (list.getBounds());
    }
    void excludeClipRectangle (const juce::Rectangle<int>&) override {}
    void clipToPath (const juce::Path& path, const juce::AffineTransform& t) override
    {
        clipTo (path.getBoundsTransformed (t.followedBy (state.transform)));
    }
    void clipToImageAlpha (const juce::Image& image, const juce::AffineTransform& t) override
    {
        clipTo (image.getBounds().toFloat().transformedBy (t.followedBy (state.transform)));
    }
    bool clipRegionIntersects (const juce::Rectangle<int>& r) override
    {
        return state.clip.intersects (r.toFloat().transformedBy (state.transform));
    }
    juce::Rectangle<int> getClipBounds() const override
    {
        return state.clip.transformedBy (state.transform.inverted()).getSmallestIntegerContainer();
    }
    bool isClipEmpty() const override { return state.clip.isEmpty(); }
    void saveState() override { stack.push_back (state); }
    void restoreState() override
    {
        if (! stack.empty())
        {
            state = stack.back();
            stack.pop_back();
        }
    }
    void beginTransparencyLayer (float) override { saveState(); }
    void endTransparencyLayer() override { restoreState(); }
    void setFill (const juce::FillType&) override {}
    void setOpacity (float) override {}
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}
    void fillRect (const juce::Rectangle<int>&, bool) override {}
    void fillRect (const juce::Rectangle<float>&) override {}
    void fillRectList (const juce::RectangleList<float>&) override {}
    void fillPath (const juce::Path&, const juce::AffineTransform&) override {}
    void drawImage (const juce::Image&, const juce::AffineTransform&) override {}
    void drawLine (const juce::Line<float>&) override {}
    void setFont (const juce::Font& f) override { state.font = f; }
    const juce::Font& getFont() override { return state.font; }
    void drawGlyph (int, const juce::AffineTransform&) override {}

private:
    void clipTo (juce::Rectangle<float> deviceArea) { state.clip = state.clip.getIntersection (deviceArea); }

    struct State
    {
        juce::AffineTransform transform;
        juce::Rectangle<float> clip;
        juce::Font font { 12.0f };
    };

    State state;
    std::vector<State> stack;
};

// Every text handed to the framework while it exists, and whether the framework drew it at all
// (it skips a text whose box lies outside the clip).
class TextRecorder : public korluneui::TextObserver
{
public:
    struct Record
    {
        korluneui::TextCall call;
        bool drawn = false;
    };

    TextRecorder() { korluneui::setTextObserver (this); }
    ~TextRecorder() override { korluneui::setTextObserver (nullptr); }

    void textDrawn (juce::Graphics& g, const korluneui::TextCall& call) override
    {
        const auto box = call.area.getSmallestIntegerContainer();
        const auto drawn = call.text.isNotEmpty() && ! (call.fitted && box.isEmpty())
            && g.getInternalContext().clipRegionIntersects (box);
        records.push_back ({ call, drawn });
    }

    std::vector<Record> records;
};

// The glyphs the framework lays out for the call, as Graphics::drawText and drawFittedText do.
juce::GlyphArrangement arrange (const korluneui::TextCall& c)
{
    juce::GlyphArrangement glyphs;

    if (c.fitted)
    {
        glyphs.addFittedText (c.font, c.text, c.area.getX(), c.area.getY(), c.area.getWidth(), c.area.getHeight(),
                              c.justification, c.maximumLines, c.minimumHorizontalScale);
    }
    else
    {
        glyphs.addCurtailedLineOfText (c.font, c.text, 0.0f, 0.0f, c.area.getWidth(), c.useEllipsis);
        glyphs.justifyGlyphs (0, glyphs.getNumGlyphs(), c.area.getX(), c.area.getY(), c.area.getWidth(),
                              c.area.getHeight(), c.justification);
    }

    return glyphs;
}

juce::String shownText (juce::GlyphArrangement glyphs)
{
    juce::String s;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        s << juce::String::charToString (glyphs.getGlyph (i).getCharacter());
    return s.removeCharacters (" \t\r\n");
}

bool shownWithin (const juce::Component& root, const juce::Component* c)
{
    for (; c != nullptr; c = c->getParentComponent())
    {
        if (c == &root)
            return true;
        if (! c->isVisible())
            return false;
    }
    return false;
}

std::vector<const juce::Component*> chainUp (const juce::Component* c)
{
    std::vector<const juce::Component*> chain;
    for (; c != nullptr; c = c->getParentComponent())
        chain.push_back (c);
    return chain;
}

// A component whose drawing hides whatever lies behind it.
bool hidesBehind (const juce::Component& c)
{
    return c.isOpaque() || dynamic_cast<const FrequencyMagnifier*> (&c) != nullptr;
}

juce::String describe (juce::Rectangle<float> r)
{
    return "(" + juce::String (r.getX(), 1) + ", " + juce::String (r.getY(), 1) + ", " + juce::String (r.getWidth(), 1)
        + ", " + juce::String (r.getHeight(), 1) + ")";
}

struct Placed
{
    juce::String text;
    const juce::Component* owner = nullptr;
    juce::Rectangle<float> ink; // in root coordinates
};

// Paints `root` (and re-renders every cached background under it) and returns what is wrong with
// its texts; `drawnTexts` receives the texts seen.
std::vector<juce::String> walkTexts (juce::Component& root, float scale, std::vector<Placed>* drawnTexts = nullptr)
{
    GraphBackgroundCache::instance().clear();
    TextRecorder recorder;
    root.sendLookAndFeelChange();
    {
        NullContext context (root.getLocalBounds(), scale);
        juce::Graphics g (context);
        root.paintEntireComponent (g, true);
    }

    std::vector<juce::String> problems;
    std::vector<Placed> placed;

    for (const auto& record : recorder.records)
    {
        const auto& call = record.call;

        if (! record.drawn || ! shownWithin (root, call.owner))
            continue;

        const auto glyphs = arrange (call);
        const auto quoted = "\"" + call.text + "\"";

        if (shownText (glyphs) != call.text.removeCharacters (" \t\r\n"))
            problems.push_back (quoted + " reads \"" + shownText (glyphs) + "\" in " + describe (call.area)
                                + " at font " + juce::String (call.font.getHeight(), 2) + " of "
                                + call.owner->getComponentID() + call.owner->getName());

        const auto ink = root.getLocalArea (call.owner, glyphs.getBoundingBox (0, -1, true));
        auto visible = root.getLocalArea (call.owner, call.owner->getLocalBounds().toFloat());
        for (auto* c = call.owner->getParentComponent(); c != nullptr && c != &root; c = c->getParentComponent())
            visible = visible.getIntersection (root.getLocalArea (c, c->getLocalBounds().toFloat()));

        if (! visible.expanded (0.01f).contains (ink))
            problems.push_back (quoted + " leaves its view: ink " + describe (ink) + ", view " + describe (visible));

        placed.push_back ({ call.text, call.owner, ink });
    }

    for (size_t i = 0; i < placed.size(); ++i)
    {
        for (size_t j = i + 1; j < placed.size(); ++j)
        {
            const auto& a = placed[i];
            const auto& b = placed[j];
            const auto overlap = a.ink.getIntersection (b.ink);

            if (overlap.getWidth() <= 0.01f || overlap.getHeight() <= 0.01f)
                continue;

            // Where one branch lies in front of the other and hides the overlap, nothing overprints.
            bool hidden = false;

            if (a.owner != b.owner)
            {
                const auto up = chainUp (a.owner), other = chainUp (b.owner);
                const auto common = std::find_first_of (up.begin(), up.end(), other.begin(), other.end());
                const auto* ancestor = *common;
                const auto belowA = std::find (up.begin(), up.end(), ancestor) - up.begin();
                const auto belowB = std::find (other.begin(), other.end(), ancestor) - other.begin();
                // The branch drawn later: the one below the other's owner, or the later child of
                // their common ancestor.
                const auto aInFront = belowB == 0
                    || (belowA > 0
                        && ancestor->getIndexOfChildComponent (up[static_cast<size_t> (belowA - 1)])
                            > ancestor->getIndexOfChildComponent (other[static_cast<size_t> (belowB - 1)]));
                const auto* front = aInFront ? &up : &other;
                const auto frontLength = aInFront ? belowA : belowB;

                for (std::ptrdiff_t k = 0; k < frontLength && ! hidden; ++k)
                {
                    const auto* c = (*front)[static_cast<size_t> (k)];
                    hidden =
                        hidesBehind (*c) && root.getLocalArea (c, c->getLocalBounds().toFloat()).contains (overlap);
                }
            }

            if (! hidden)
                problems.push_back ("\"" + a.text + "\" " + describe (a.ink) + " overprints \"" + b.text + "\" "
                                    + describe (b.ink));
        }
    }

    if (drawnTexts != nullptr)
        *drawnTexts = placed;

    return problems;
}

FrequencyMagnifier& magnifierOf (SpectrumPanel& panel)
{
    for (auto* child : panel.getChildren())
        if (auto* magnifier = dynamic_cast<FrequencyMagnifier*> (child))
            return *magnifier;

    throw std::logic_error ("no magnifier");
}

// A flat spectrum at `levelDb` (taken while the display is not frozen; by default on the plot's
// bottom edge), the magnifier shown at `x`.
void showMagnifier (SpectrumPanel& panel, Preferences& prefs, float x, float levelDb = spectrum::bottomDb)
{
    AnalysisSnapshot snapshot;
    std::fill (std::begin (snapshot.spectrum), std::end (snapshot.spectrum), levelDb);
    std::fill (std::begin (snapshot.spectrumDelayed), std::end (snapshot.spectrumDelayed), levelDb);
    const bool frozen = prefs.frozen;
    prefs.frozen = false;
    panel.pushSnapshot (snapshot, true);
    prefs.frozen = frozen;
    panel.setMagnifierPosition (x);
}

// The magnifier's own texts at every frequency of the axis, and whether it hides the marker it
// reads out, for a curve from the plot's bottom edge up to near its top. A panel less than twice
// as wide as the magnifier (a side graph, the smallest detached window) has no room beside every
// marker: there it keeps clear of a quiet curve only.
void checkMagnifier (SpectrumPanel& panel, Preferences& prefs, float scale, std::vector<juce::String>& problems)
{
    auto& magnifier = magnifierOf (panel);
    showMagnifier (panel, prefs, 0.5f);
    const auto roomBeside = panel.getWidth() >= 2 * (magnifier.getWidth() + 20);
    const auto levels = roomBeside ? std::vector<float> { spectrum::bottomDb, -48.0f, -12.0f, 20.0f }
                                   : std::vector<float> { spectrum::bottomDb };

    for (const auto level : levels)
        for (int k = 0; k <= 200; ++k)
        {
            const auto x = static_cast<float> (k) / 200.0f;
            showMagnifier (panel, prefs, x, level);

            for (const auto& problem : walkTexts (magnifier, scale))
                problems.push_back ("magnifier " + juce::String (magnifier.getWidth()) + " wide at " + juce::String (x)
                                    + ": " + problem);

            const auto plot = panel.getPlotArea();
            const juce::Point<float> marker (plot.getX() + plot.getWidth() * x,
                                             spectrum::levelToY (plot, panel.levelAt (x)));
            const auto ring = juce::Rectangle<float> (10.0f, 10.0f).withCentre (marker);

            if (magnifier.getBounds().toFloat().intersects (ring))
                problems.push_back ("the magnifier " + describe (magnifier.getBounds().toFloat())
                                    + " hides the marker at " + describe (ring));

            if (! panel.getLocalBounds().contains (magnifier.getBounds()))
                problems.push_back ("the magnifier " + describe (magnifier.getBounds().toFloat())
                                    + " leaves the panel");
        }
}

// The editor in one layout at one size with graph `mode` chosen, everything showing its widest
// texts: frozen, the longest smoothing name, the one-second waveform history, level readouts of
// five characters, the magnifier over the spectrum near 10 kHz.
std::vector<juce::String> walkEditor (bool expanded, int width, int height, int mode, float scale)
{
    SessionRig rig;
    auto& prefs = rig.prefs();
    prefs.expanded = expanded;
    prefs.mode = mode;
    prefs.frozen = true;
    prefs.displayedSmoothing = 1;
    prefs.waveformWindow = 0;

    // The layout as asked, whatever layout an earlier editor of the process left in the size file.
    auto editor = rig.makeEditor();
    editor->setVisible (true);
    editor->setExpanded (expanded);
    editor->setSize (width, height);

    auto& meter = editor->getLevelMeter();
    for (int c = 0; c < 2; ++c)
    {
        meter.snapshot.peakDb[c] = -88.8f;
        meter.snapshot.rmsDb[c] = -88.8f;
    }

    auto& panel = editor->getSpectrumPanel();
    std::vector<juce::String> problems;

    if (panel.isVisible())
    {
        checkMagnifier (panel, prefs, scale, problems);
        showMagnifier (panel, prefs, 0.9f);
    }

    std::vector<Placed> texts;
    for (const auto& problem : walkTexts (*editor, scale, &texts))
        problems.push_back (problem);

    // Each graph shown drew its texts in the walk, its cached background's included.
    for (const juce::Component* graph :
         { static_cast<juce::Component*> (&panel), static_cast<juce::Component*> (&editor->getStereoPanel()),
           static_cast<juce::Component*> (&meter), static_cast<juce::Component*> (&editor->getWaveformPanel()) })
        if (graph->isVisible()
            && std::none_of (texts.begin(), texts.end(),
                             [graph] (const Placed& t) { return graph->isParentOf (t.owner) || t.owner == graph; }))
            problems.push_back ("a graph shown drew no text: " + graph->getName());

    // The expanded top bar's large buttons show their words.
    auto& bar = editor->getTopBar();
    for (const auto& [button, word] : { std::pair<juce::Component*, const char*> { &bar.coloursButton, "COLORS" },
                                        std::pair<juce::Component*, const char*> { &bar.freezeButton, "Freeze" } })
        if (expanded && button->getHeight() >= KorluneLookAndFeel::largeButtonHeight
            && std::none_of (texts.begin(), texts.end(), [word = word] (const Placed& t) { return t.text == word; }))
            problems.push_back (juce::String ("the top bar leaves out \"") + word + "\"");

    return problems;
}

template <typename Window>
std::vector<juce::String> walkWindow (Window& window, Preferences& prefs, int width, int height, float scale)
{
    juce::ignoreUnused (prefs);

    if (width > 0)
        window.setSize (width, height);

    std::vector<juce::String> problems;

    if constexpr (std::is_same_v<Window, DetachedSpectrumWindow>)
    {
        checkMagnifier (window.getPanel(), prefs, scale, problems);
        showMagnifier (window.getPanel(), prefs, 0.9f);
    }

    for (const auto& problem : walkTexts (window, scale))
        problems.push_back (problem);

    return problems;
}

} // namespace

// One layout at one size and scale: the default, smallest and largest size of each layout (the
// largest at its fixed ratio), and sizes where fonts step up: the top bar's buttons turn large from
// 884 expanded (590 compact), the spectrum's combo boxes take the larger font from 1310. A case
// each, so that the run spreads over the cores.
namespace
{
struct EditorSize
{
    int expanded; // 0 or 1
    int width, height;
    int scale;
    int mode; // the graph chosen
};

const char* const modeNames[] = { "spectrum", "stereo", "levels", "waveform" };

std::vector<EditorSize> editorSizes()
{
    const std::tuple<int, int, int> layouts[] = { { 0, 480, 190 },  { 0, 360, 143 },  { 0, 16384, 6485 },
                                                  { 1, 1200, 703 }, { 1, 850, 498 },  { 1, 16384, 9596 },
                                                  { 1, 884, 518 },  { 1, 1310, 767 }, { 0, 720, 285 } };
    std::vector<EditorSize> sizes;
    for (const auto scale : { 1, 2 })
        for (const auto& [expanded, width, height] : layouts)
            for (int mode = 0; mode < 4; ++mode)
                sizes.push_back ({ expanded, width, height, scale, mode });
    return sizes;
}

std::string caseName (const EditorSize& size)
{
    return (size.expanded != 0 ? "expanded_" : "compact_") + std::to_string (size.width) + "x"
        + std::to_string (size.height) + "_" + std::to_string (size.scale) + "x_" + modeNames[size.mode];
}

// How the test runner shows a case's value.
[[maybe_unused]] void PrintTo (const EditorSize& size, std::ostream* out)
{
    *out << caseName (size);
}

void expectNoProblems (const std::vector<juce::String>& problems)
{
    EXPECT_TRUE (problems.empty())
        << juce::StringArray (problems.data(), static_cast<int> (problems.size())).joinIntoString ("\n");
}

class TextFitEditor : public ::testing::TestWithParam<EditorSize>
{};

// Each detached window at its default size (as it opens) and at its smallest.
class TextFitWindows : public ::testing::TestWithParam<float>
{};
} // namespace

TEST_P (TextFitEditor, EveryTextReadsWhole)
{
    const auto& size = GetParam();
    expectNoProblems (
        walkEditor (size.expanded != 0, size.width, size.height, size.mode, static_cast<float> (size.scale)));
}

INSTANTIATE_TEST_SUITE_P (TextFit, TextFitEditor, ::testing::ValuesIn (editorSizes()),
                          [] (const ::testing::TestParamInfo<EditorSize>& size) { return caseName (size.param); });

TEST_P (TextFitWindows, EveryTextReadsWholeAtTheDefaultAndSmallestSizes)
{
    const auto scale = GetParam();
    Preferences prefs;
    prefs.frozen = true;
    prefs.waveformWindow = 0;

    const auto check = [] (const char* name, const std::vector<juce::String>& problems)
    {
        SCOPED_TRACE (name);
        expectNoProblems (problems);
    };

    {
        DetachedSpectrumWindow window (prefs);
        check ("spectrum window, default", walkWindow (window, prefs, 0, 0, scale));
        check ("spectrum window, smallest", walkWindow (window, prefs, 360, 180, scale));
    }
    {
        DetachedWaveformWindow window (prefs);
        check ("waveform window, default", walkWindow (window, prefs, 0, 0, scale));
        check ("waveform window, smallest", walkWindow (window, prefs, 280, 130, scale));
    }
    {
        DetachedStereoWindow window;
        check ("stereo window, default", walkWindow (window, prefs, 0, 0, scale));
        check ("stereo window, smallest", walkWindow (window, prefs, 178, 144, scale));
    }
}

INSTANTIATE_TEST_SUITE_P (TextFit, TextFitWindows, ::testing::Values (1.0f, 2.0f),
                          [] (const ::testing::TestParamInfo<float>& scale)
                          { return std::to_string (static_cast<int> (scale.param)) + "x"; });
} // namespace orvex::test
