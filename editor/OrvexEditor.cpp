/*
 * Builds the analyzer's editor, arranges its four graphs in a compact or an expanded layout, and
 * ties them to the session. setExpanded switches the layout: it sets the limits and the size, and
 * resized() then places everything from appliedExpanded and prefs.mode. Size changes made by the
 * user are recorded per layout, while those made during a switch are held back by applyingLayout.
 * Analysis data comes in through onAnalysisSnapshot and goes only to graphs that are visible. Once
 * destroying is set, visibility and parent changes no longer reach the session.
 */
#include "editor/OrvexEditor.h"

#include "platform/NativeWindows.h"
#include "platform/ProductInfo.h"
#include "ui_kit/FontShim.h"
#include "ui_kit/TextDrawing.h"

// The default and minimum sizes follow the aspect ratio up to rounding: 480 x 190 is exactly
// 48:19, and 1200 x 703 is 70:41 (1200 * 41 / 70 = 702.86). Change them together. The last value
// is the width at which the layout's measures have scale 1, so the expanded default is drawn at
// 1200 / 1400 = 0.857.
const OrvexEditor::LayoutRules OrvexEditor::compactRules { 0, 480, 190, 360, 143, 48.0 / 19.0, 480.0f };
const OrvexEditor::LayoutRules OrvexEditor::expandedRules { 1, 1200, 703, 850, 498, 70.0 / 41.0, 1400.0f };

namespace
{
// The framework's rounding: to the nearest integer, halves to even.
int nearest (float value) noexcept
{
    return juce::roundToInt (value);
}

int clampedTo (int value, int lowest, int highest) noexcept
{
    return juce::jlimit (lowest, highest, value);
}
} // namespace

OrvexEditor::OrvexEditor (juce::AudioProcessor& owner, orvex::OrvexSession& instanceSession,
                          korluneupdates::Checker& updateChecker)
    : juce::AudioProcessorEditor (owner),
      processor (owner),
      session (&instanceSession),
      prefs (instanceSession.getPreferences()),
      checker (updateChecker),
      topBar (prefs),
      sizePreferences ("KorluneOrvexWindow"),
      spectrumPanel (prefs),
      waveformPanel (prefs)
{
    lookAndFeel.setTheme (session->getLookAndFeel().themeIndex);
    lookAndFeel.setColourMap (prefs.colourMap);

    setOpaque (true);
    setLookAndFeel (&lookAndFeel);

    for (auto* child :
         std::initializer_list<juce::Component*> { &topBar, &spectrumPanel, &stereoPanel, &levelMeter, &waveformPanel })
        addAndMakeVisible (child);

    // The top bar changes only when a setting does: kept as an image, so the logo and the
    // controls are not drawn again on every frame.
    topBar.setBufferedToImage (true);

    // The bar follows the layout on screen, not a restored flag that the next tick has yet to apply.
    topBar.layoutIsExpanded = [this] { return appliedExpanded; };

    // Members of the top bar, children of the editor, which places them in its footer.
    addAndMakeVisible (topBar.promoPurchaseButton);
    addAndMakeVisible (topBar.promoHomeButton);

    // Steps through themes 0 to 3 and wraps, since (3 + 1) % 4 is 0.
    topBar.onCycleTheme = [this] { applyTheme ((lookAndFeel.themeIndex + 1) % 4, true); };
    topBar.onToggleExpanded = [this] { setExpanded (! appliedExpanded); };
    topBar.onSettingsChanged = [this] { syncFromState(); };
    topBar.onShowSettingsMenu = [this] { openSettings(); };
    spectrumPanel.onSettingsChanged = [this] { syncFromState(); };
    spectrumPanel.onDetach = [this] { session->openSpectrumWindow (*this); };
    stereoPanel.onDetach = [this] { session->openStereoWindow (*this); };
    waveformPanel.onDetach = [this] { session->openWaveformWindow (*this); };
    topBar.onOpenAllWindows = [this] { openAllDetachedWindows(); };
    topBar.onShowColourMenu = [this] { openColours(); };

    setWantsKeyboardFocus (true);
    setResizable (true, false);
    prefs.fps = 60;

    const auto& stored = sizePreferences.getStore();
    const auto& fallback = rulesFor (prefs.expanded);
    auto width = fallback.defaultWidth, height = fallback.defaultHeight, mode = fallback.mode;

    // A remembered layout wins over the one stored in the host's project.
    if (korluneui::WindowSizePreferences::isValidSize (stored.width, stored.height, stored.mode))
    {
        width = stored.width;
        height = stored.height;
        mode = stored.mode;
    }

    // Must precede the setSize below, because it installs this layout's limits and aspect ratio.
    // It also applies and records a size of its own; width and height are already copied to
    // locals, so they still win.
    setExpanded (mode == 1);

    const auto& rules = rulesFor (appliedExpanded);
    setSize (clampedTo (width, rules.minimumWidth, maximumWidth),
             clampedTo (height, rules.minimumHeight, maximumHeight));
    sizePreferences.startTracking (getWidth(), getHeight(), appliedExpanded ? 1 : 0);

    session->attachEditor (*this);
    session->setVisible (false);
    syncDetachButtons();

    addChildComponent (updateIndicator);
    // Called by hand because setSize with an unchanged size does not trigger a layout.
    resized();

    checker.request (false);
    showUpdateResult();
    startTimer (1000);
}

OrvexEditor::~OrvexEditor()
{
    stopTimer();
    // Set before detaching, so that visibility or parent changes from here on skip the session.
    destroying = true;
    session->detachEditor (*this);
    setLookAndFeel (nullptr);
}

void OrvexEditor::setExpanded (bool expanded)
{
    const auto& rules = rulesFor (expanded);
    auto width = rules.defaultWidth, height = rules.defaultHeight;
    // Each layout has its own record, indexed by mode, so switching back restores the size last
    // used there; an invalid record leaves the defaults.
    const auto& record = sizePreferences.getStore().sizes[static_cast<std::size_t> (rules.mode)];

    if (korluneui::WindowSizePreferences::isValidSize (record.width, record.height, record.mode))
    {
        width = record.width;
        height = record.height;
    }

    // The calls below can resize the editor several times. While this flag is set, resized() does
    // not record those intermediate sizes under the new mode; the final size is recorded once at
    // the end. The two expanded flags are set before any resize because the layout is chosen from
    // appliedExpanded.
    applyingLayout = true;
    prefs.expanded = expanded;
    appliedExpanded = expanded;

    setResizeLimits (rules.minimumWidth, rules.minimumHeight, maximumWidth, maximumHeight);

    // Comes after setResizeLimits, which installs the default constrainer when the editor has none
    // yet.
    if (auto* limits = getConstrainer())
        limits->setFixedAspectRatio (rules.aspectRatio);

    setSize (clampedTo (width, rules.minimumWidth, maximumWidth),
             clampedTo (height, rules.minimumHeight, maximumHeight));
    syncFromState();

    applyingLayout = false;
    sizePreferences.recordSize (getWidth(), getHeight(), rules.mode);
}

// The index is the same number as prefs.mode. Anything outside 0..3 gives null, so callers that
// dereference the result must clamp first, as resized() does.
juce::Component* OrvexEditor::graph (int index) noexcept
{
    switch (index)
    {
        case 0:
            return &spectrumPanel;
        case 1:
            return &stereoPanel;
        case 2:
            return &levelMeter;
        case 3:
            return &waveformPanel;
        default:
            return nullptr;
    }
}

bool OrvexEditor::isGraphShown (int index) const
{
    // Reads the graph's own visible flag, which can be true while the editor itself is off screen.
    const auto* shown = const_cast<OrvexEditor*> (this)->graph (index);
    return shown != nullptr && shown->isVisible();
}

void OrvexEditor::resized()
{
    const auto expanded = appliedExpanded;
    const auto& rules = rulesFor (expanded);
    const auto W = getWidth(), H = getHeight();
    // Bar, footer and expanded margin scale with the width. At 480 compact the scale is 1, giving
    // a top bar of 31, a footer of 19 and a margin of 3; at 1200 expanded they are 69, 21 and 12.
    const auto s = static_cast<float> (W) / rules.referenceWidth;
    const auto topHeight = nearest ((expanded ? 80.0f : 31.0f) * s);
    const auto footer = nearest ((expanded ? 25.0f : 19.0f) * s);
    const auto margin = expanded ? nearest (14.0f * s) : 3;

    updateIndicator.setBounds (expanded ? juce::Rectangle<int> (206, H - 23, 20, 18)
                                        : juce::Rectangle<int> (170, H - 19, 20, 18));

    if (! applyingLayout)
        sizePreferences.recordSize (W, H, rules.mode);

    topBar.setBounds (0, 0, W, topHeight);
    topBar.promoPurchaseButton.setBounds (W - nearest (154.0f * s), H - footer, nearest (91.0f * s), footer - 2);
    topBar.promoHomeButton.setBounds (W - nearest (58.0f * s), H - footer, nearest (52.0f * s), footer - 2);

    // The nested lower bounds keep the height from going negative when the bars and margins need
    // more room than there is. A 480 x 190 compact editor leaves 474 x 134 at (3, 34).
    const auto area =
        juce::Rectangle<int> (margin, topHeight + margin, juce::jmax (0, W - 2 * margin),
                              juce::jmax (0, juce::jmax (0, juce::jmax (0, H - topHeight) - footer) - 2 * margin));

    const auto mode = juce::jlimit (0, 3, prefs.mode.load());
    spectrumPanel.setLayoutFlags (! expanded, expanded && prefs.mode > 0);
    levelMeter.compact = ! expanded;

    // The compact flag can change while the panel's bounds stay the same, and then the framework
    // would not lay it out again; hence the direct call.
    if (waveformPanel.compact != ! expanded)
    {
        waveformPanel.compact = ! expanded;
        waveformPanel.resized();
    }

    // Starts from all hidden, so the compact layout can return early with just the main graph
    // showing.
    for (int g = 0; g < 4; ++g)
        graph (g)->setVisible (false);

    auto* main = graph (mode);
    main->setVisible (true);

    if (! expanded)
    {
        main->setBounds (area);
        return;
    }

    // At 1200 x 703 the area is 1176 x 589: the side column takes 312, the gap 12 and the main
    // graph 852. The column then splits into 377, a gap of 12, and 200. Each gap shrinks before a
    // size could become negative.
    const auto side = juce::jmin (area.getWidth(), nearest (static_cast<float> (area.getWidth()) * 0.265f));
    const auto gap = juce::jmin (margin, area.getWidth() - side);
    main->setBounds (area.getX(), area.getY(), area.getWidth() - side - gap, area.getHeight());

    const auto upperHeight = juce::jmin (area.getHeight(), nearest (static_cast<float> (area.getHeight()) * 0.64f));
    const auto rowGap = juce::jmin (margin, area.getHeight() - upperHeight);
    const auto sideX = area.getX() + area.getWidth() - side;

    // The waveform never stands in the side column; with it as the main graph the spectrum is hidden.
    const auto upper = mode == 3 ? 1 : (mode + 1) % 3;
    // The other two graphs follow the main one in rotation: main 0 gives 1 over 2, main 1 gives 2
    // over 0, main 2 gives 0 over 1. Main 3 uses 1 over 2.
    const auto lower = mode == 3 ? 2 : (mode + 2) % 3;
    graph (upper)->setBounds (sideX, area.getY(), side, upperHeight);
    graph (lower)->setBounds (sideX, area.getY() + upperHeight + rowGap, side, area.getHeight() - upperHeight - rowGap);
    graph (upper)->setVisible (true);
    graph (lower)->setVisible (true);
}

void OrvexEditor::paint (juce::Graphics& g)
{
    const auto& theme = korluneui::Theme::forComponent (*this);
    g.fillAll (theme.windowColour);

    const auto bounds = getLocalBounds().toFloat();
    // The 0.6 inset keeps the whole 0.7-wide stroke inside the bounds, as half of it, 0.35, falls
    // outside the path.
    const auto outline =
        juce::Rectangle<float> (bounds.getX() + 0.6f, bounds.getY() + 0.6f, juce::jmax (0.0f, bounds.getWidth() - 1.2f),
                                juce::jmax (0.0f, bounds.getHeight() - 1.2f));
    g.setColour (theme.outlineColour.withAlpha (0.52f));
    g.drawRoundedRectangle (outline, 4.0f, 0.7f);

    g.setColour (theme.dimTextColour);
    g.setFont (korluneui::makeBoldFont (appliedExpanded ? 11.0f : 9.0f));
    korluneui::drawText (
        g, *this, juce::String ("FREE ANALYZER  /  ") + korlune::product::version,
        juce::Rectangle<int> (7, getHeight() - (appliedExpanded ? 22 : 19), getWidth() / 2, 18).toFloat(),
        juce::Justification::centredLeft);
}

void OrvexEditor::visibilityChanged()
{
    if (! destroying)
        session->updateActivity();
}

void OrvexEditor::parentHierarchyChanged()
{
    if (destroying)
        return;

    session->updateActivity();
    korlune::platform::applyRendererRule (*this);

    if (hostSizeSyncPending || getParentComponent() == nullptr)
        return;

    // One queued call serves any number of parent changes until it runs. It is deferred so that
    // the parent is examined after the change has finished, and the safe pointer covers an editor
    // deleted in between.
    hostSizeSyncPending = true;
    juce::Component::SafePointer<OrvexEditor> self (this);
    juce::MessageManager::callAsync (
        [self]
        {
            if (self != nullptr)
                self->syncHostSize();
        });
}

void OrvexEditor::syncHostSize()
{
    // Cleared before the early return, so that a later parent change can queue another sync.
    hostSizeSyncPending = false;

    if (destroying)
        return;

    auto* parent = getParentComponent();

    // The wrapper component that embeds the editor in the host's window adopts the editor's size.
    if (parent != nullptr && parent->isOnDesktop() && parent->getNumChildComponents() == 1)
    {
        // getLocalArea includes the editor's transform: 480 x 190 at a scale of 1.5 makes the
        // parent 720 x 285.
        parent->setSize (parent->getLocalArea (this, getLocalBounds()).getWidth(),
                         parent->getLocalArea (this, getLocalBounds()).getHeight());
        // The editor's own bounds have not changed, so the framework would not send this notice
        // itself.
        parent->childBoundsChanged (this);
    }
}

void OrvexEditor::onAnalysisSnapshot (const orvex::AnalysisSnapshot& snapshot,
                                      const orvex::SpectrumPanel& sessionSpectrum,
                                      const orvex::WaveformPanel& sessionWaveform, double, bool onScreen)
{
    if (! onScreen)
        return;

    // The spectrum and the waveform copy what the session's panels already hold, whereas the
    // stereo panel and the meter take the raw snapshot. A hidden graph is skipped and keeps its
    // old data until a snapshot arrives while it is visible.
    if (spectrumPanel.isVisible())
        spectrumPanel.copyDisplayFrom (sessionSpectrum);

    if (stereoPanel.isVisible())
        stereoPanel.pushSnapshot (snapshot);

    if (levelMeter.isVisible())
    {
        auto& held = levelMeter.snapshot;
        held.peakDb[0] = snapshot.peakDb[0];
        held.peakDb[1] = snapshot.peakDb[1];
        held.rmsDb[0] = snapshot.rmsDb[0];
        held.rmsDb[1] = snapshot.rmsDb[1];
        held.clip = snapshot.clip;

        // The expanded meter's header never changes.
        const auto top = levelMeter.compact ? 0 : 48;
        levelMeter.repaint (0, top, levelMeter.getWidth(), levelMeter.getHeight() - top);
    }

    if (waveformPanel.isVisible())
        waveformPanel.copyDisplayFrom (sessionWaveform);
}

void OrvexEditor::showStaticSnapshot (const orvex::AnalysisSnapshot& snapshot)
{
    // Goes through the session instead of filling this editor's panels directly.
    session->showStaticSnapshot (snapshot);
}

void OrvexEditor::setMagnifierPosition (float x)
{
    spectrumPanel.setMagnifierPosition (x);
}
