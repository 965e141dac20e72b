/*
 * Lays out, paints and handles the editor's control strip in a compact and an expanded
 * arrangement. The mode, smoothing and freeze controls write to the shared preferences and then
 * fire onSettingsChanged; the other buttons fire a callback or open a web page and leave the
 * record to the owner. After a change made elsewhere refresh must be called, which updates the
 * controls without setting off their handlers. The layout and the painting work from the same
 * scale factor, and some coordinates appear in both, so they have to be changed together.
 */
#include "editor/TopBar.h"

#include "editor/Logo.h"
#include "platform/UrlLauncher.h"
#include "ui_kit/ComponentNames.h"
#include "ui_kit/KorluneLookAndFeel.h"
#include "ui_kit/FontShim.h"
#include "ui_kit/TextDrawing.h"
#include "ui_kit/Theme.h"

namespace orvex
{
namespace
{
constexpr int tooltipDelayMs = 650;

void fire (const std::function<void()>& callback)
{
    // Calling an empty std::function is an error, so this test lets an owner leave callbacks
    // unset.
    if (callback)
        callback();
}

// The layout's scale: the width against the reference width of the layout.
float scaleFor (const juce::Component& c, bool expanded)
{
    // An expanded bar 700 wide gives 0.5, a compact one 720 wide gives 1.5.
    return static_cast<float> (c.getWidth()) / (expanded ? 1400.0f : 480.0f);
}
} // namespace

TopBar::TopBar (Preferences& preferencesToUse)
    : preferences (preferencesToUse),
      tooltipWindow (this, tooltipDelayMs),
      launcher (korlune::platform::launchInBrowser)
{
    namespace names = korluneui::names;
    namespace ids = korluneui::ids;

    for (auto* button : { &previousButton, &nextButton, &freezeButton, &promoPurchaseButton, &promoHomeButton,
                          &themeButton, &expandButton, &settingsButton, &allWindowsButton, &coloursButton })
        addAndMakeVisible (button);

    previousButton.setName (names::previous);
    // Two steps forward in a cycle of three is one step back, and the sum never goes negative: 0
    // becomes 2, and 1 becomes 0.
    previousButton.onClick = [this] { stepSmoothing (2); };

    nextButton.setName (names::next);
    nextButton.onClick = [this] { stepSmoothing (1); };

    freezeButton.setName (names::freeze);
    freezeButton.setTooltip ("Freeze Spectrum and Waveform. Space toggles freeze.");
    freezeButton.setClickingTogglesState (true);
    freezeButton.onClick = [this]
    {
        // The button toggles itself before onClick runs, so this reads the new state.
        preferences.frozen = freezeButton.getToggleState();
        fire (onSettingsChanged);
    };

    promoPurchaseButton.setComponentID (ids::trialBuy);
    promoPurchaseButton.setTooltip ("Explore KORLUNE DUNMERE");
    promoPurchaseButton.onClick = [this] { openSitePage (korluneupdates::site::purchasePage()); };

    promoHomeButton.setComponentID (ids::trialBuy);
    promoHomeButton.setTooltip ("Explore KORLUNE VEXA on the Korlune Plugins website");
    promoHomeButton.onClick = [this] { openSitePage (korluneupdates::site::homePage()); };

    themeButton.setComponentID (ids::themeSwitch);
    themeButton.setTooltip ("Change theme: White / Light gray / Dark gray / Graphite");
    themeButton.onClick = [this] { fire (onCycleTheme); };

    expandButton.setName (names::expand);
    expandButton.onClick = [this] { fire (onToggleExpanded); };

    settingsButton.setName (names::settings);
    settingsButton.setTooltip ("Analysis settings");
    settingsButton.onClick = [this] { fire (onShowSettingsMenu); };

    allWindowsButton.setName (names::detachAll);
    allWindowsButton.setTooltip ("Open all graph windows: Spectrum, Stereo and Waveform");
    allWindowsButton.onClick = [this] { fire (onOpenAllWindows); };

    coloursButton.setName (names::colours);
    coloursButton.setTooltip ("Change colormap for all graphs and meters");
    coloursButton.onClick = [this] { fire (onShowColourMenu); };

    // JUCE reserves item id 0 for no selection, so ids are the mode plus one.
    modeBox.addItem ("Spectrum", 1);
    modeBox.addItem ("Stereo", 2);
    modeBox.addItem ("Levels", 3);
    modeBox.addItem ("Waveform", 4);
    modeBox.onChange = [this]
    {
        const auto id = modeBox.getSelectedId();

        // Without a selection the id is 0, which would store mode -1.
        if (id < 1)
            return;

        preferences.mode = id - 1;
        fire (onSettingsChanged);
    };
    addAndMakeVisible (modeBox);

    // Comes last because it also lays out the children, which need their names by then.
    refresh();
}

TopBar::~TopBar() = default;

const char* TopBar::smoothingName (int index) noexcept
{
    static const char* const names[] = { "Fast", "Default", "Smooth" };
    // Out-of-range values still give a name: -1 reads as Fast and 9 as Smooth.
    return names[juce::jlimit (0, 2, index)];
}

void TopBar::setLauncher (korluneupdates::BrowserLauncher launcherToUse)
{
    // Takes effect from the next click, as the buttons reach the launcher through openSitePage.
    launcher = std::move (launcherToUse);
}

void TopBar::openSitePage (const juce::String& url)
{
    korluneupdates::openInBrowser (url, launcher);
}

void TopBar::stepSmoothing (int step)
{
    // The record is written only modulo 3 here; a value from elsewhere is taken into range first.
    const auto next = (juce::jlimit (0, 2, static_cast<int> (preferences.displayedSmoothing)) + step) % 3;
    // One value selects the word painted in the bar, the other is what the session hands to the
    // analysis; a step sets both alike. From 2, a step of 1 gives 3 % 3, which is 0.
    preferences.displayedSmoothing = next;
    preferences.smoothing = next;
    fire (onSettingsChanged);
    // The smoothing name is drawn by paint and not by a child component, so it changes only with a
    // repaint.
    repaint();
}

bool TopBar::expandedLayout() const
{
    // The owner's answer comes first, because the preference flag can run ahead of the layout on
    // screen when a state is restored.
    return layoutIsExpanded ? layoutIsExpanded() : static_cast<bool> (preferences.expanded);
}

void TopBar::refresh()
{
    // With a notification, onChange would write the mode back and report a change nobody made.
    modeBox.setSelectedId (preferences.mode + 1, juce::dontSendNotification);
    freezeButton.setToggleState (preferences.frozen, juce::dontSendNotification);
    freezeButton.setButtonText ("Freeze");
    promoPurchaseButton.setButtonText ("DUNMERE");
    promoPurchaseButton.setName (korluneui::names::discover);
    expandButton.setTooltip (expandedLayout() ? "Collapse" : "Expand");
    // A new mode or layout moves and hides children even when the bar's own size stays the same,
    // so this cannot wait for JUCE to call it.
    resized();
    repaint();
}

void TopBar::resized()
{
    const bool expanded = expandedLayout();
    const auto d = scaleFor (*this, expanded);
    const auto scaled = [d] (int k) { return juce::roundToInt (static_cast<float> (k) * d); };

    const auto h = scaled (expanded ? 42 : 22);
    const auto y = (getHeight() - h) / 2;
    const auto gap = scaled (expanded ? 12 : 5);
    auto right = getWidth() - scaled (expanded ? 18 : 7);

    // The right-hand chain, from the right edge leftwards.
    const auto chain = [&] (juce::Component& c, int width)
    {
        c.setBounds (right - width, y, width, h);
        right -= width + gap;
    };
    // Call order is screen order from the right. At 1400 wide the expand button spans 1350 to
    // 1382, and after the gap of 12 the theme button ends at 1338.
    chain (expandButton, scaled (expanded ? 32 : 24));
    chain (themeButton, scaled (expanded ? 34 : 24));
    // The expanded row has room for the words of its large buttons, whose fonts do not scale:
    // such a button is never narrower than its word.
    const auto wordWidth = [h, expanded] (const juce::Component& c, int width)
    {
        // In a small expanded window, below the large button height, the scaled width stands. A
        // button widened for its word pushes the rest of the chain further left.
        return expanded && h >= KorluneLookAndFeel::largeButtonHeight
            ? juce::jmax (width, KorluneLookAndFeel::widthForWord (c.getName()))
            : width;
    };
    chain (coloursButton, wordWidth (coloursButton, scaled (expanded ? 86 : 28)));
    chain (freezeButton, wordWidth (freezeButton, scaled (expanded ? 119 : 24)));
    chain (settingsButton, scaled (expanded ? 33 : 24));

    const bool spectrum = preferences.mode == 0;

    if (expanded)
    {
        // The centre group is placed from the middle and not by the chain. The two arrows sit at
        // the ends of the box's span, c - 135 to c + 135, and the box and arrows are never visible
        // together.
        const auto c = getWidth() / 2;
        previousButton.setBounds (c - scaled (135), y, scaled (32), h);
        nextButton.setBounds (c + scaled (103), y, scaled (32), h);
        modeBox.setBounds (c - scaled (135), y, scaled (270), h);
        allWindowsButton.setBounds (c + scaled (147), y, scaled (68), h);
    }
    else
    {
        // In the compact layout these two continue the chain, so the mode box ends up leftmost.
        chain (allWindowsButton, scaled (36));
        chain (modeBox, scaled (104));
    }

    // Only the expanded spectrum view swaps the box for the arrows; the compact layout keeps the
    // box in each mode.
    modeBox.setVisible (! expanded || ! spectrum);
    previousButton.setVisible (expanded && spectrum);
    nextButton.setVisible (expanded && spectrum);
}

void TopBar::paint (juce::Graphics& g)
{
    const auto& theme = korluneui::Theme::forComponent (*this);
    const bool expanded = expandedLayout();
    const auto d = scaleFor (*this, expanded);
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());

    g.setColour (theme.outlineColour.withAlpha (0.5f));
    g.drawHorizontalLine (getHeight() - 1, 0.0f, width);

    // The limits keep the width and height from going negative while the bar has no size.
    theme.paintPanelBackground (g, { 0.5f, 0.5f, juce::jmax (0.0f, width - 1.0f), juce::jmax (0.0f, height - 1.0f) });

    const auto logoLeft = expanded ? 20.0f : 8.0f;
    const auto logoWidth = expanded ? 136.0f : 76.0f;
    const auto logoHeight = expanded ? 54.0f : 30.0f;
    drawLogo (g, { logoLeft * d, (height - logoHeight * d) / 2.0f, logoWidth * d, logoHeight * d }, theme.textColour);

    g.setColour (theme.textColour);
    g.setFont (korluneui::makeBoldFont ((expanded ? 20.0f : 11.0f) * d));
    // At 480 wide the title ends at 143, and the chain in resized puts the mode box at 179; a
    // wider title or another button uses up that space.
    const auto titleArea = expanded ? juce::Rectangle<float> (174.0f * d, 0.0f, 130.0f * d, height)
                                    : juce::Rectangle<float> (91.0f * d, 0.0f, 52.0f * d, height);
    korluneui::drawText (g, *this, "ORVEX", titleArea, juce::Justification::centredLeft, true);

    // The same condition that shows the arrows in resized, so the frame and name fill the place of
    // the hidden mode box.
    if (expanded && preferences.mode == 0)
    {
        // Repeats the mode box's 135, 270 and 42 from resized, unrounded; changing one place alone
        // would shift the frame against the arrows.
        const juce::Rectangle<float> box (width * 0.5f - 135.0f * d, (height - 42.0f * d) / 2.0f, 270.0f * d,
                                          42.0f * d);
        g.setColour (theme.outlineColour.withAlpha (0.6f));
        g.drawRoundedRectangle (box, 4.0f, 0.8f);
        g.setColour (theme.dimTextColour);
        g.setFont (korluneui::makeFont (18.0f * d));
        korluneui::drawText (g, *this, smoothingName (preferences.displayedSmoothing), box,
                             juce::Justification::centred, true);
    }
}
} // namespace orvex
