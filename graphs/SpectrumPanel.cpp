/*
 * Eases two rows of 512 band levels towards the last pushed snapshot and draws them as curves over
 * a pre-rendered grid, with a magnifier that follows the mouse. Levels go from pushSnapshot into
 * `target`, through advanceDisplay into `display`, and from there into the paths, the fill and the
 * magnifier. Painting is layered: renderBackground prepares the grid, composeFrame puts the traces
 * over a copy of it, and paint blits the result. Code that changes `display` or `plotArea` has to
 * call markPathsDirty, because the version it raises is how the cached frame and the repaint check
 * learn of new data.
 */
#include "graphs/SpectrumPanel.h"

#include "graphs/ColourMapGradient.h"
#include "ui_kit/ComponentNames.h"
#include "ui_kit/FontShim.h"
#include "ui_kit/TextDrawing.h"
#include "ui_kit/Palette.h"
#include "ui_kit/Theme.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orvex
{
namespace
{
// Row 0 holds the snapshot's `spectrum`, which feeds the main line, the fill and the magnifier;
// row 1 holds `spectrumDelayed`, drawn as a thin line beneath them.
constexpr int rows = 2;
constexpr float floorDb = AnalysisSnapshot::floorDb;

// Differs, counting a NaN on either side as a difference.
bool differs (float a, float b) noexcept
{
    return ! (a == b);
}

// Stops at the first band that differs. Both pointers must lead to numBands floats.
bool rowsDiffer (const float* a, const float* b) noexcept
{
    for (int k = 0; k < spectrum::numBands; ++k)
        if (differs (a[k], b[k]))
            return true;
    return false;
}

// Appends an open run of 512 points, one per band. The clamp keeps the curve on the plot: a band
// at -100 dB is drawn on the bottom edge, as if it were at -84 dB.
void addCurve (juce::Path& path, juce::Rectangle<float> plot, const float* levels)
{
    for (int k = 0; k < spectrum::numBands; ++k)
    {
        const juce::Point<float> point (
            spectrum::columnToX (plot, k),
            spectrum::levelToY (plot, juce::jlimit (spectrum::bottomDb, spectrum::topDb, levels[k])));

        if (k == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }
}

// The narrowest combo box that shows its longest item whole: the item in the box's font as far
// as the framework squeezes a label's text before it cuts it, the borders of the label and the
// arrow beside it.
int widthForItems (juce::ComboBox& box)
{
    // A look-and-feel without the combo box methods gives null here; the width of 0 returned then
    // leaves the box's own width standing in resized, which takes the larger of the two.
    auto* methods = dynamic_cast<juce::ComboBox::LookAndFeelMethods*> (&box.getLookAndFeel());

    if (methods == nullptr)
        return 0;

    const auto font = methods->getComboBoxFont (box);
    auto widest = 0.0f;

    for (int i = 0; i < box.getNumItems(); ++i)
        widest = juce::jmax (widest, font.getStringWidthFloat (box.getItemText (i)));

    // With a text 101 wide and a squeeze factor of 0.7 this is ceil (70.7) + 40 = 111.
    return static_cast<int> (std::ceil (widest * juce::Font::getDefaultMinimumHorizontalScaleFactor())) + 40;
}

// The division is a whole-number one, so from 1000 up only whole thousands give an exact label:
// 2000 becomes "2k". The grid passes no others.
juce::String frequencyLabel (int hz)
{
    return hz >= 1000 ? juce::String (hz / 1000) + "k" : juce::String (hz);
}
} // namespace

SpectrumPanel::SpectrumPanel (Preferences& preferences)
    : prefs (preferences)
{
    // Both rows lie in one block, so a single run of rows * numBands floats covers them. Starting
    // at the floor gives the first paint defined levels and the easing a place to start from.
    std::fill (&display[0][0], &display[0][0] + rows * numBands, floorDb);
    std::fill (&target[0][0], &target[0][0] + rows * numBands, floorDb);

    // Item ids start at 1 because JUCE keeps 0 for "nothing selected". The preferences count from
    // 0, hence the - 1 in the handlers below and the + 1 in syncControls.
    modeBox.addItemList ({ "Spectrum", "Stereo", "Levels", "Waveform" }, 1);
    styleBox.addItemList ({ "Line", "Fill", "Line + Fill" }, 1);
    smoothingBox.addItemList ({ "Fast", "Medium", "Slow" }, 1);
    modeBox.setName (korluneui::names::spectrumMode);
    styleBox.setName (korluneui::names::spectrumStyle);
    smoothingBox.setName (korluneui::names::spectrumSmoothing);

    addAndMakeVisible (modeBox);
    addAndMakeVisible (styleBox);
    addAndMakeVisible (smoothingBox);
    // Added hidden: it appears only once mouseMove or setMagnifierPosition has given it a place
    // and data.
    addChildComponent (magnifier);
    addAndMakeVisible (detachButton);

    detachButton.setName (korluneui::names::detach);
    detachButton.setTooltip ("Open Spectrum Window");

    detachButton.onClick = [this]
    {
        // Tested at the click, so the callback may be set or cleared at any time after
        // construction.
        if (onDetach)
            onDetach();
    };
    // The mode is not part of what this panel draws, so no repaint follows here, unlike for the
    // style.
    modeBox.onChange = [this]
    {
        prefs.mode = modeBox.getSelectedId() - 1;
        if (onSettingsChanged)
            onSettingsChanged();
    };
    styleBox.onChange = [this]
    {
        prefs.style = styleBox.getSelectedId() - 1;
        if (onSettingsChanged)
            onSettingsChanged();
        repaint();
    };
    smoothingBox.onChange = [this]
    {
        prefs.smoothing = smoothingBox.getSelectedId() - 1;
        prefs.displayedSmoothing = prefs.smoothing.load();
        if (onSettingsChanged)
            onSettingsChanged();
    };

    syncControls();

    // Every pixel of the bounds is drawn (see paint), so nothing behind needs painting first.
    setOpaque (true);
}

SpectrumPanel::~SpectrumPanel() = default;

// Normally changes only `target`, leaving the visible curves to advanceDisplay, so nothing is
// marked dirty. With `immediate` the curves jump to the new levels at once. While frozen the
// snapshot is dropped, and `target` keeps the last one accepted.
void SpectrumPanel::pushSnapshot (const AnalysisSnapshot& snapshot, bool immediate)
{
    if (prefs.frozen)
        return;

    std::copy (snapshot.spectrum, snapshot.spectrum + numBands, target[0]);
    std::copy (snapshot.spectrumDelayed, snapshot.spectrumDelayed + numBands, target[1]);

    if (immediate)
    {
        std::copy (&target[0][0], &target[0][0] + rows * numBands, &display[0][0]);
        markPathsDirty();
    }
}

// Makes one easing step of `dt` seconds. The levels move on even when the panel is hidden or
// `repaintNow` is false; the raised data version then makes a later call see that a repaint is
// due.
void SpectrumPanel::advanceDisplay (float dt, bool repaintNow)
{
    if (prefs.frozen)
    {
        // Held at its full value for as long as the freeze lasts; it only counts down, in seconds,
        // once the panel runs again.
        unfreezeBoost = 0.25f;
    }
    else
    {
        // Right after a freeze the time constant is 0.045 + 0.25 * 0.6 = 0.195 s, so the curves
        // set off gently; it is back to 0.045 s a quarter of a second later.
        const auto tau = 0.045f + unfreezeBoost * 0.15f * 4.0f;
        // The exponential makes the speed independent of the tick rate. At dt = 1/60 s a band
        // covers about 31 % of its remaining distance per step, or about 8 % with the full boost.
        const auto a = 1.0f - std::exp (-dt / tau);
        bool changed = false;

        for (int r = 0; r < rows; ++r)
        {
            for (int k = 0; k < numBands; ++k)
            {
                const auto old = display[r][k];
                const auto eased = old + (target[r][k] - old) * a;
                // Once a band has settled, the step no longer alters its float. When that holds
                // for every band the version stays put, and a steady or silent spectrum costs no
                // repaint.
                changed = changed || differs (eased, old);
                display[r][k] = eased;
            }
        }

        if (changed)
            markPathsDirty();

        unfreezeBoost = juce::jmax (unfreezeBoost - dt, 0.0f);
    }

    if (repaintNow && isShowing())
    {
        if (magnifierShown)
        {
            // Done on every tick, not just on mouse moves, because the magnifier rides on the
            // curve's level and covers only part of the way to its place in each call.
            placeMagnifier();
            magnifier.setData (display[0], magnifierX);
        }

        repaintPlot();
    }
}

// Takes over levels that the source has already eased. `target` is left alone, so calling
// advanceDisplay on this panel as well would pull the curves back towards its own last snapshot.
void SpectrumPanel::copyDisplayFrom (const SpectrumPanel& source)
{
    // The comparison has to come before the copy, after which the rows would be equal.
    if (rowsDiffer (source.display[0], display[0]) || rowsDiffer (source.display[1], display[1]))
        markPathsDirty();

    std::copy (&source.display[0][0], &source.display[0][0] + rows * numBands, &display[0][0]);

    if (magnifierShown)
    {
        placeMagnifier();
        magnifier.setData (display[0], magnifierX);
    }

    repaintPlot();
}

// Interpolates row 0 linearly at `x`, a fraction of the plot's width. At x = 0.5 the position is
// 255.5, so the result is halfway between bands 255 and 256.
float SpectrumPanel::levelAt (float x) const noexcept
{
    const auto position = x * static_cast<float> (spectrum::lastBand);
    const auto i = juce::jlimit (0, spectrum::lastBand, static_cast<int> (position));
    // Keeps j + 1 within the row. At x = 1, i is 511 and j is 510, the remaining fraction is 0,
    // and the result is band 511 itself.
    const auto j = juce::jmin (i, spectrum::lastBand - 1);
    return display[0][i] + (display[0][j + 1] - display[0][i]) * (position - static_cast<float> (i));
}

// Sends no notification, so that showing the stored choice does not run the handlers, which would
// write the preferences again and report a change.
void SpectrumPanel::syncControls()
{
    modeBox.setSelectedId (prefs.mode + 1, juce::dontSendNotification);
    styleBox.setSelectedId (prefs.style + 1, juce::dontSendNotification);
    smoothingBox.setSelectedId (prefs.smoothing + 1, juce::dontSendNotification);
}

void SpectrumPanel::hideMagnifier()
{
    magnifierShown = false;
    // The next time it is shown it jumps straight to its place instead of gliding over from where
    // it was hidden.
    snapMagnifier = true;
    magnifier.setVisible (false);
}

// Does not clear `detached`: on a detached panel the boxes and the detach button stay hidden
// whatever flags are passed.
void SpectrumPanel::setLayoutFlags (bool newCompact, bool newSmall)
{
    if (newCompact == compact && newSmall == small && ! detached)
        return;

    hideMagnifier();
    compact = newCompact;
    small = newSmall;

    const auto boxes = ! (compact || small || detached);
    modeBox.setVisible (boxes);
    styleBox.setVisible (boxes);
    smoothingBox.setVisible (boxes);
    detachButton.setVisible (! detached);
    // Called by hand because the bounds may well be unchanged, while the plot area and the
    // background depend on the flags too.
    resized();
}

void SpectrumPanel::setDetachedMode()
{
    detached = true;
    hideMagnifier();
    // `small` would otherwise win over `detached` when resized chooses the plot area.
    compact = small = false;

    modeBox.setVisible (false);
    styleBox.setVisible (false);
    smoothingBox.setVisible (false);
    detachButton.setVisible (false);
    resized();
}

// `x` is a fraction of the plot's width, 0 at the left edge and 1 at the right, not a pixel
// position. The magnifier lands on its final place within this call, and `hoverHz` is left as it
// was.
void SpectrumPanel::setMagnifierPosition (float x)
{
    magnifierShown = true;
    magnifierX = x;
    snapMagnifier = true;
    placeMagnifier();
    magnifier.setData (display[0], magnifierX);
    magnifier.setVisible (true);
}

// Part of what the background is rendered for, so that layouts of equal size are told apart. The
// sum is unambiguous only while the flag constants are distinct bits.
int SpectrumPanel::layoutFlags() const noexcept
{
    return (compact ? compactFlag : 0) + (small ? smallFlag : 0) + (detached ? detachedFlag : 0);
}

void SpectrumPanel::resized()
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const auto main = ! (compact || small || detached);
    // The main layout is laid out for a width of 1000 and scaled from there; the others use fixed
    // pixels. At a width of 800, s is 0.8, the control row takes t = 38, and the plot starts at
    // (40, 44).
    const auto s = main ? width / 1000.0f : 1.0f;
    const auto t = main ? static_cast<float> (juce::roundToInt (47.0f * s)) : 0.0f;

    const auto place = [s] (juce::Component& c, float x, float y, float w, float h)
    {
        c.setBounds (static_cast<int> (x * s), static_cast<int> (y * s), static_cast<int> (w * s),
                     static_cast<int> (h * s));
    };
    place (modeBox, 14.0f, 11.0f, 185.0f, 30.0f);
    place (styleBox, 211.0f, 13.0f, 104.0f, 27.0f);
    place (smoothingBox, 327.0f, 13.0f, 91.0f, 27.0f);

    if (main)
    {
        // The boxes scale and their font steps: a box too narrow for its longest item grows to
        // hold it, and the boxes after it keep their gap.
        const auto gap = static_cast<int> (12.0f * s);
        auto right = 0;

        for (auto* box : { &modeBox, &styleBox, &smoothingBox })
        {
            auto bounds = box->getBounds();
            // At s = 1 the first two boxes end at 199 and 315, so the gap of 12 leads to exactly
            // the 211 and 327 set above. A box therefore moves only when one before it has grown.
            bounds.setX (juce::jmax (bounds.getX(), right + gap));
            bounds.setWidth (juce::jmax (bounds.getWidth(), widthForItems (*box)));
            box->setBounds (bounds);
            right = bounds.getRight();
        }
    }

    if (compact || small)
    {
        detachButton.setBounds (getWidth() - 29, 2, 22, 22);
    }
    else
    {
        const auto b = juce::roundToInt (27.0f * s);
        detachButton.setBounds (getWidth() - b - 7, juce::roundToInt (12.0f * s), b, b);
    }

    // The small layout gives 26 pixels at the top to its title and runs the plot down to the
    // bottom edge. The compact and detached one ends the plot at 6 + height - 26, leaving 20
    // pixels below it for the frequency labels.
    if (small)
        plotArea = { 28.0f, 26.0f, width - 38.0f, height - 26.0f };
    else if (compact || detached)
        plotArea = { 28.0f, 6.0f, width - 38.0f, height - 26.0f };
    else
        plotArea = { 50.0f * s, 6.0f + t, width - 60.0f * s, height - t - 50.0f * s };

    // The curves are stored in panel coordinates, so a new plot area invalidates them even though
    // no level has changed.
    markPathsDirty();
    renderBackground();

    if (magnifierShown)
        placeMagnifier();
}

void SpectrumPanel::lookAndFeelChanged()
{
    // A new look can change the combo box font, and with it the widths the boxes need, as well as
    // the background's colours; resized renews both.
    resized();
    repaint();
}

void SpectrumPanel::renderBackground()
{
    background.setUnderlay (korluneui::Theme::forComponent (*this).windowColour);
    background.render (*this, graphKinds::spectrum, layoutFlags(), [this] (juce::Graphics& g) { paintBackground (g); });
}

// Runs when the background is rendered, not on every repaint. Whatever follows the levels or the
// mouse belongs in paintTraces.
void SpectrumPanel::paintBackground (juce::Graphics& g) const
{
    const auto p = paletteFor (*this);
    const auto width = static_cast<float> (getWidth());
    const auto plot = plotArea;
    const auto bottom = plot.getBottom();

    if (! (compact || detached))
        korluneui::Theme::forComponent (*this).paintPanelBackground (g, getLocalBounds().toFloat());

    if (small)
    {
        g.setColour (p.text);
        g.setFont (korluneui::makeBoldFont (12.0f));
        korluneui::drawText (g, *this, "Spectrum", juce::Rectangle<float> (14.0f, 3.0f, width - 28.0f, 23.0f),
                             juce::Justification::centredLeft, true);
    }

    g.setGradientFill (juce::ColourGradient (p.panelShade.withAlpha (0.22f), plot.getTopLeft(),
                                             p.panelShade.withAlpha (0.65f), plot.getBottomRight(), false));
    g.fillRect (plot);

    const auto fixedLabels = compact || small || detached;
    const auto labelFont =
        korluneui::withFallback (korluneui::makeFont (fixedLabels ? 12.0f : width / 1000.0f * 16.0f), false);
    g.setFont (labelFont);

    // The fixed 12-point labels need 2 more pixels than the 20 left of the plot's 28 for "+12".
    const auto levelLabelWidth = plot.getX() - (fixedLabels ? 6.0f : 8.0f);
    // Lines closer than a label's height get a label only every so many, always at 0 dB.
    const auto lineStep = plot.getHeight() * 12.0f / 108.0f;
    const auto every =
        lineStep > 0.0f ? juce::jmax (1, static_cast<int> (std::ceil (labelFont.getHeight() / lineStep))) : 1;

    for (const auto level : { 12, 0, -12, -24, -36, -48, -60, -72 })
    {
        const auto y = spectrum::levelToY (plot, static_cast<float> (level));
        g.setColour (p.grid.withAlpha (level == 0 ? 0.75f : 0.46f));
        g.drawHorizontalLine (static_cast<int> (y), plot.getX(), plot.getRight());

        if ((-level / 12) % every != 0)
            continue;

        g.setColour (p.dimText.withAlpha (0.86f));
        korluneui::drawText (g, *this, level > 0 ? "+" + juce::String (level) : juce::String (level),
                             juce::Rectangle<float> (1.0f, y - 9.0f, levelLabelWidth, 18.0f),
                             juce::Justification::centredRight, true);
    }

    // The inverse of spectrum::frequencyAt, which keeps the grid in step with the curve: 200 Hz
    // lands at log 10 / log 1000, a third of the width.
    const auto xOf = [plot] (double hz)
    { return plot.getX() + static_cast<float> (std::log (hz / 20.0) / std::log (1000.0)) * plot.getWidth(); };
    const auto allLabels = ! (compact || small);
    // The main graph's label font grows with its width; beyond the reference width its label
    // boxes grow with it, so that the texts stay whole.
    const auto k = fixedLabels ? 1.0f : juce::jmax (1.0f, width / 1000.0f);

    for (const auto hz : { 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000 })
    {
        const auto x = xOf (hz);
        g.setColour (p.grid.withAlpha (0.48f));
        g.drawVerticalLine (static_cast<int> (x), plot.getY(), bottom);

        if (! allLabels && ! (hz == 20 || hz == 100 || hz == 1000 || hz == 20000))
            continue;

        g.setColour (p.dimText);
        const auto labelY = bottom + 3.0f * k;

        // "20k" ends 3 right of its line, in a box as wide as the others'.
        if (hz == 20)
            korluneui::drawText (g, *this, frequencyLabel (hz),
                                 juce::Rectangle<float> (x, labelY, 44.0f * k, 18.0f * k),
                                 juce::Justification::centredLeft, true);
        else if (hz == 20000)
            korluneui::drawText (g, *this, frequencyLabel (hz),
                                 juce::Rectangle<float> (x - 41.0f * k, labelY, 44.0f * k, 18.0f * k),
                                 juce::Justification::centredRight, true);
        else
            korluneui::drawText (g, *this, frequencyLabel (hz),
                                 juce::Rectangle<float> (x - 22.0f * k, labelY, 44.0f * k, 18.0f * k),
                                 juce::Justification::centred, true);
    }

    if (compact || small)
        return;

    g.setColour (p.grid.withAlpha (0.18f));

    // Faint lines at a quarter, a half and three quarters of each octave above 40 Hz, from about
    // 47.6 Hz to about 17.2 kHz.
    for (int u = 1; u <= 9; ++u)
    {
        for (int i = 1; i <= 3; ++i)
        {
            const auto hz = 20.0 * std::pow (2.0, u + i / 4.0);

            if (hz <= 20000.0)
                g.drawVerticalLine (static_cast<int> (xOf (hz)), plot.getY(), bottom);
        }
    }

    if (! detached)
    {
        g.setColour (p.dimText);
        korluneui::drawText (g, *this, "dB", juce::Rectangle<float> (10.0f * k, 51.0f * k, 29.0f * k, 20.0f * k),
                             juce::Justification::centred, true);
    }
}

// The flag is cleared by the next rebuildPaths. The version is compared with two separate records,
// the look in the frame and the look last painted, which can fall behind independently.
void SpectrumPanel::markPathsDirty() noexcept
{
    pathsDirty = true;
    ++dataVersion;
}

void SpectrumPanel::rebuildPaths()
{
    linePath.clear();
    linePath.preallocateSpace (1548);
    addCurve (linePath, plotArea, display[0]);

    delayedPath.clear();
    delayedPath.preallocateSpace (1548);
    addCurve (delayedPath, plotArea, display[1]);

    // Built afresh rather than copied, so that its storage is reused.
    fillPath.clear();
    fillPath.preallocateSpace (1548);
    addCurve (fillPath, plotArea, display[0]);
    fillPath.lineTo (plotArea.getRight(), plotArea.getBottom());
    fillPath.lineTo (plotArea.getX(), plotArea.getBottom());
    fillPath.closeSubPath();

    pathsDirty = false;
}

juce::Rectangle<float> SpectrumPanel::frozenStrip() const noexcept
{
    const auto height = static_cast<float> (getHeight());
    auto bottom = height;

    // Where the frequency labels below the plot reach into the strip at the bottom edge, the
    // strip stands on top of them instead, over the plot's lower edge.
    const auto labelsTop = plotArea.getBottom() + 3.0f;

    // In a compact panel 200 high the plot ends at 180 and the labels start at 183, reaching into
    // the strip at 182..200, so the strip moves up to 165..183. In a main panel 1000 by 400 the
    // labels end at 377, and the strip stays at 382..400.
    if (labelsTop < height && labelsTop + 18.0f > height - 18.0f)
        bottom = labelsTop;

    return { 9.0f, bottom - 18.0f, static_cast<float> (getWidth() - 18), 18.0f };
}

juce::Rectangle<int> SpectrumPanel::plotClip() const noexcept
{
    return { juce::roundToInt (plotArea.getX()), juce::roundToInt (plotArea.getY()),
             juce::roundToInt (plotArea.getWidth()), juce::roundToInt (plotArea.getHeight()) };
}

// Wider than plotClip, so that its rounding cannot leave a changed pixel outside. paint uses the
// same area to decide whether a repaint showed the whole plot.
juce::Rectangle<int> SpectrumPanel::plotRepaintArea() const noexcept
{
    return plotArea.getSmallestIntegerContainer().expanded (2);
}

// Collects what the traces are drawn from, in the order of Look's fields. Anything new that
// paintTraces reads has to be added here too, or composeFrame keeps showing the old frame.
SpectrumPanel::Look SpectrumPanel::currentLook() const
{
    const auto& theme = korluneui::Theme::forComponent (*this);
    const auto p = paletteFor (*this);
    return { dataVersion,
             prefs.style,
             magnifierShown,
             magnifierX,
             prefs.frozen && ! detached,
             theme.themeIndex,
             theme.colourMap,
             p.accent.getARGB(),
             p.highlight.getARGB(),
             p.text.getARGB() };
}

// Also true before the first paint and after one that covered only part of the plot, since
// `lastPainted` is empty then.
bool SpectrumPanel::needsRepaint() const
{
    return ! lastPainted || ! (*lastPainted == currentLook());
}

void SpectrumPanel::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto& copy = background.prepareDeviceCopy (g, bounds);

    if (! copy.isValid())
    {
        // The panel is declared opaque, so it has to fill its area even without a background
        // image.
        g.fillAll (korluneui::Theme::forComponent (*this).windowColour);
        return;
    }

    // The panel always stands on its theme's window colour (the editor and the detached window
    // fill it behind every graph), so its background is an opaque copy over that colour at the
    // screen's scale. The traces are drawn into a copy of that, which is redrawn only when what
    // it shows changed; a repaint is then one plain blit.
    const auto look = currentLook();
    composeFrame (copy, look);
    background.drawAtDeviceScale (g, frame, bounds);

    // Drawn after the blit rather than into the frame, because the strip can lie below the plot,
    // where composeFrame restores nothing.
    if (look.frozenNote)
    {
        g.setColour (paletteFor (*this).highlight.withAlpha (0.9f));
        g.setFont (korluneui::makeFont (10.0f));
        korluneui::drawText (g, *this, "FROZEN", frozenStrip(), juce::Justification::centredRight, true);
    }

    // Only a repaint that covered the whole plot shows what the look says.
    if (g.getClipBounds().contains (plotRepaintArea().getIntersection (getLocalBounds())))
        lastPainted = look;
    else
        lastPainted.reset();
}

void SpectrumPanel::composeFrame (const juce::Image& copy, const Look& look)
{
    // Comparing JUCE images compares which pixel data they refer to, not the pixels, so this is
    // cheap. Holding `frameSource` keeps that data alive, so a new background cannot turn up at
    // the same address and pass for the old one.
    if (frame.getBounds() != copy.getBounds() || frameSource != copy)
    {
        frame = copy.createCopy();
        frameSource = copy;
        framed.reset();
    }

    if (framed && *framed == look)
        return;

    const auto scale = background.getDeviceScale();
    const auto clip = plotClip();
    // Rounded outwards, so that at a fractional scale the partly covered edge pixels are restored
    // as well: at 1.25 a left edge of 50 becomes 62.5 and starts at pixel 62. The intersection
    // keeps the pixel access inside the image.
    const auto deviceClip = (clip.toFloat() * scale).getSmallestIntegerContainer().getIntersection (frame.getBounds());

    if (! deviceClip.isEmpty())
    {
        // Back to the bare background inside the plot, then the traces over it.
        auto source = copy;
        // `source` is a second handle on the same pixels, needed because this constructor takes a
        // non-const image.
        const juce::Image::BitmapData from (source, deviceClip.getX(), deviceClip.getY(), deviceClip.getWidth(),
                                            deviceClip.getHeight(), juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData to (frame, deviceClip.getX(), deviceClip.getY(), deviceClip.getWidth(),
                                    deviceClip.getHeight(), juce::Image::BitmapData::writeOnly);

        // The traces are translucent and would build up over the previous ones without this. The
        // frame is a copy of the background, so both have the same pixel format and whole rows can
        // be copied.
        for (int y = 0; y < deviceClip.getHeight(); ++y)
            std::memcpy (to.getLinePointer (y), from.getLinePointer (y),
                         static_cast<std::size_t> (deviceClip.getWidth())
                             * static_cast<std::size_t> (from.pixelStride));

        juce::Graphics g (frame);
        // The scale goes in before the clip because the clip, like the traces, is in panel units.
        g.addTransform (juce::AffineTransform::scale (scale));
        g.reduceClipRegion (clip);
        paintTraces (g, scale, deviceClip);
    }

    framed = look;
}

// Draws from back to front: delayed curve, fill, line, marker. `g` works in panel units, while the
// fill writes device pixels directly into the frame; that is why it needs `scale` and
// `deviceClip`, as the transform and clip of `g` do not reach it.
void SpectrumPanel::paintTraces (juce::Graphics& g, float scale, juce::Rectangle<int> deviceClip)
{
    if (pathsDirty)
        rebuildPaths();

    const auto p = paletteFor (*this);
    const auto plot = plotArea;
    const auto bottom = plot.getBottom();
    const auto style = prefs.style.load();

    // Strokes outlined into paths the panel keeps, so that their storage is reused: the same
    // pixels as stroking the paths.
    g.setColour (p.accent.withAlpha (0.26f));
    juce::PathStrokeType (0.85f).createStrokedPath (strokeOutline, delayedPath);
    g.fillPath (strokeOutline);

    // The styles follow the order of the style box: 0 is the line, 1 the fill and 2 both, so the
    // fill is left out only for 0 and the line only for 1.
    if (style != 0)
    {
        // The area under the line, straight into the frame's pixels: the same coverage and colours
        // as filling fillPath with the gradient, without the renderer's edge table.
        for (int k = 0; k < numBands; ++k)
            fillPoints[k] = {
                spectrum::columnToX (plot, k) * scale,
                spectrum::levelToY (plot, juce::jlimit (spectrum::bottomDb, spectrum::topDb, display[0][k])) * scale
            };

        const auto& theme = korluneui::Theme::forComponent (*this);
        const FillColours colours { plot.getX() * scale, plot.getRight() * scale, frame.getWidth(), theme.colourMap,
                                    theme.isDark() };

        // The gradient is turned into colours again only when its ends, the frame's width or the
        // theme's colours change, not for each new set of levels.
        if (! (colours == fillColours))
        {
            curveFill.setColours (makeColourMapGradient (*this, { colours.left, 0.0f }, { colours.right, 0.0f }, 0.28f),
                                  frame.getWidth());
            fillColours = colours;
        }

        curveFill.fill (frame, deviceClip, fillPoints, numBands, bottom * scale);
    }

    if (style != 1)
    {
        g.setGradientFill (makeColourMapGradient (*this, plot.getTopLeft(), plot.getTopRight(), 0.95f));
        juce::PathStrokeType (1.25f).createStrokedPath (strokeOutline, linePath);
        g.fillPath (strokeOutline);
    }

    if (magnifierShown)
    {
        const auto xm = plot.getX() + plot.getWidth() * magnifierX;
        // Not clamped as the curve is: for a level below -84 dB the marker lies under the plot and
        // is cut off by the clip.
        const auto ym = spectrum::levelToY (plot, levelAt (magnifierX));

        // Dashes 2 on, 4 off, 0.7 wide, from the top: plain rectangles, as a dashed line of them.
        g.setColour (p.accent.withAlpha (0.48f));
        const auto length = static_cast<double> (plot.getHeight());

        // The last dash is cut to what is left of the plot: at a height of 97 it starts at 96 and
        // is 1 high.
        for (double on = 0.0; on < length; on += 6.0)
            g.fillRect (juce::Rectangle<float> (xm - 0.35f, plot.getY() + static_cast<float> (on), 0.7f,
                                                static_cast<float> (std::min (2.0, length - on))));

        // The halo's radius of 9 is repeated in placeMagnifier's clearance; the two have to change
        // together.
        g.setColour (p.accent.withAlpha (0.12f));
        g.fillEllipse (xm - 9.0f, ym - 9.0f, 18.0f, 18.0f);
        g.setColour (p.highlight);
        g.drawEllipse (xm - 5.0f, ym - 5.0f, 10.0f, 10.0f, 1.0f);
        g.setColour (p.text);
        g.fillEllipse (xm - 2.5f, ym - 2.5f, 5.0f, 5.0f);
    }
}

void SpectrumPanel::repaintPlot()
{
    // A repaint that would draw the same pixels again is skipped.
    if (needsRepaint())
        repaint (plotRepaintArea());
}

void SpectrumPanel::mouseMove (const juce::MouseEvent& event)
{
    const auto position = event.position;
    // The right and bottom edges do not count as inside, so a plot without width is never entered
    // and the division below has a divisor above 0.
    const auto inside = plotArea.getX() <= position.x && position.x < plotArea.getRight()
        && plotArea.getY() <= position.y && position.y < plotArea.getBottom();

    if (inside)
    {
        magnifierShown = true;
        magnifierX = juce::jlimit (0.0f, 1.0f, (position.x - plotArea.getX()) / plotArea.getWidth());
        // The middle of the plot gives 20 * sqrt (1000), about 632 Hz. Leaving the plot does not
        // reset the value.
        prefs.hoverHz = static_cast<float> (spectrum::frequencyAt (static_cast<double> (magnifierX)));
        placeMagnifier();
        magnifier.setData (display[0], magnifierX);
        magnifier.setVisible (true);
    }
    else
    {
        hideMagnifier();
    }

    repaint();
}

void SpectrumPanel::mouseExit (const juce::MouseEvent&)
{
    hideMagnifier();
    repaint();
}

// Works out the size, the wanted spot, its limits and the way round the marker, then moves there.
// It reads `magnifierX` and row 0 of `display`, so both must be up to date before the call.
void SpectrumPanel::placeMagnifier()
{
    const auto width = getWidth();
    const auto height = getHeight();
    const auto minY = static_cast<float> ((compact || detached) ? 2 : 46);
    auto w = (compact || small) ? 184 : juce::jlimit (210, 300, juce::roundToInt (width * 0.28));

    // A magnifier too high to stand between its top limit and 20 above a curve on the plot's
    // bottom edge would cover the marker wherever the curve is: it is made as much smaller as
    // that needs.
    const auto room = plotArea.getBottom() - 20.0f - minY;
    // In a compact panel 120 high the plot ends at 100 and the room is 78, so the width shrinks
    // from 184 to 128, whose height is 78. With no room at all the loop ends at a width of 1.
    while (w > 1 && static_cast<float> (juce::roundToInt (w * 0.61)) > room)
        --w;

    const auto h = juce::roundToInt (w * 0.61);

    const auto cx = plotArea.getX() + plotArea.getWidth() * magnifierX;
    const auto ym = spectrum::levelToY (plotArea, levelAt (magnifierX));

    // The inner 6 keeps this limit at 3 or more, so a panel narrower than the magnifier still gets
    // the left margin.
    const auto maxX = static_cast<float> (juce::jmax (width - w, 6) - 3);
    const auto maxY = juce::jmax (static_cast<float> (height - h - 3), minY);

    // The wanted spot has the marker a quarter of the way along the magnifier and 20 below its
    // lower edge.
    auto left = cx - static_cast<float> (w) / 4.0f;
    left = left < 3.0f ? 3.0f : juce::jmin (left, maxX);
    auto top = ym - static_cast<float> (h) - 20.0f;
    top = top < minY ? minY : juce::jmin (top, maxY);

    // A curve too high for the magnifier to float above it would put the marker under the
    // magnifier: then it stands beside the marker, to the right where it fits, else to the left.
    const auto fw = static_cast<float> (w);
    const auto clearance = 9.0f + 8.0f; // the marker's halo and a gap
    // At its wanted height the magnifier ends 20 above the curve, outside the clearance of 17, so
    // only one pushed down by minY gets here. With cx = 300 and w = 252 it moves to 317, or to 31
    // where 317 is beyond maxX.
    if (ym + clearance > top && ym - clearance < top + static_cast<float> (h) && cx + clearance > left
        && cx - clearance < left + fw)
        left = cx + clearance <= maxX ? cx + clearance : juce::jmax (3.0f, cx - clearance - fw);

    if (snapMagnifier)
    {
        magnifierPos = { left, top };
        snapMagnifier = false;
    }
    else
    {
        // Covers 30 % of the remaining way per call: 100 pixels off becomes 70, then 49. Only the
        // position glides; the size is applied at once.
        magnifierPos += (juce::Point<float> (left, top) - magnifierPos) * 0.3f;
    }

    magnifier.setBounds (juce::roundToInt (magnifierPos.x), juce::roundToInt (magnifierPos.y), w, h);
    // Above the other child components, without taking the keyboard focus.
    magnifier.toFront (false);
}
} // namespace orvex
