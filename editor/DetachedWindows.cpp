/*
 * Builds the spectrum, waveform and stereo windows around their panels, and holds the helpers that
 * theme, pin and place them. A window sets its default size first, then the remembered one clamped
 * to its limits, and only then starts tracking sizes and prepares its native window. Every close
 * goes through closeByUser, reached from the content's onClose or from the window itself. Since
 * contents are members that the window does not own as a component, each destructor cuts the
 * callbacks and the look-and-feel before the members go. The placing functions work on plain
 * rectangles in the display's user area.
 */
#include "editor/DetachedWindows.h"

#include "platform/NativeWindows.h"

namespace orvex
{
namespace
{
// The remembered size of a detached window when it is usable, else its own, within its limits.
juce::Point<int> chooseSize (juce::Point<int> current, const korluneui::WindowSizePreferences& preferences,
                             juce::Point<int> minimum, juce::Point<int> maximum)
{
    // The limits also apply to a remembered size, each axis on its own. With limits of 360 x 180
    // to 4096 x 2160, a stored 5000 x 100 becomes 4096 x 180.
    const auto& store = preferences.getStore();

    if (korluneui::WindowSizePreferences::isValidSize (store.width, store.height, store.mode))
        current = { store.width, store.height };

    const auto clamp = [] (int value, int lowest, int highest)
    { return value < lowest ? lowest : juce::jmin (value, highest); };

    return { clamp (current.x, minimum.x, maximum.x), clamp (current.y, minimum.y, maximum.y) };
}

// Sets up one of the two graph windows that hold a panel: limits, content size, the close
// callback, then the remembered size.
// What every native window of a detached view needs from the system when it is made (anew).
void prepareNativeWindow (juce::Component& window)
{
    korlune::platform::applyRendererRule (window);
    korlune::platform::publishTitle (window);
}

// Shared by the two GraphWindow types. onClose is the content's own callback; the lambda stored in
// it refers to the window, so tearDownGraphWindow has to clear it before the window goes.
template <typename Window>
void setUpGraphWindow (Window& window, juce::Component& content, juce::Point<int> minimum, juce::Point<int> contentSize,
                       std::function<void()>& onClose)
{
    content.setLookAndFeel (&window.getKorluneLookAndFeel());
    // false: the window does not take its size from the content. The size is set two lines below,
    // once the limits are in place.
    window.setContentNonOwned (&content, false);
    window.setResizeLimits (minimum.x, minimum.y, 4096, 2160);
    window.setContentComponentSize (contentSize.x, contentSize.y);
    onClose = [&window] { window.closeByUser(); };

    const auto size =
        chooseSize ({ window.getWidth(), window.getHeight() }, window.getSizePreferences(), minimum, { 4096, 2160 });
    window.setSize (size.x, size.y);
    // Tracking starts from the size just applied, so this has to stay after setSize. The last
    // argument is the layout mode, which is 0 for every detached window.
    window.getSizePreferences().startTracking (window.getWidth(), window.getHeight(), 0);
    prepareNativeWindow (window);
}

// Runs in the derived window's destructor, while the content is still alive. The content is a
// member and dies before the GraphWindow base that shows it, so the base has to let go of it
// first.
template <typename Window, typename Content>
void tearDownGraphWindow (Window& window, Content& content)
{
    content.onClose = nullptr;
    window.clearContentComponent();
    content.setLookAndFeel (nullptr);
}

void layOutGraphContent (juce::Component& content, juce::Component& panel, juce::Button& closeButton)
{
    panel.setBounds (content.getLocalBounds());
    // A 20 pixel button with 2 pixels to its right: in a content 720 wide it covers x = 698 to
    // 718. It overlaps the panel, hence the call to bring it to the front, which leaves the
    // keyboard focus alone.
    closeButton.setBounds (content.getWidth() - 22, 0, 20, 20);
    closeButton.toFront (false);
}
} // namespace

DetachedSpectrumContent::DetachedSpectrumContent (Preferences& preferences)
    : panel (preferences)
{
    addAndMakeVisible (panel);
    panel.setDetachedMode();
    // Right clicks and drags on the graph reach the content; the panel keeps its magnifier.
    panel.addMouseListener (this, true);
    closeButton.toFront (false);
}

DetachedSpectrumContent::~DetachedSpectrumContent()
{
    // The panel is still alive here, as members are destroyed after this body. Without the removal
    // it would keep a pointer to a content that is being destroyed.
    panel.removeMouseListener (this);
}

void DetachedSpectrumContent::resized()
{
    layOutGraphContent (*this, panel, closeButton);
}

DetachedWaveformContent::DetachedWaveformContent (Preferences& preferences)
    : panel (preferences)
{
    addAndMakeVisible (panel);
    panel.detached = true;
    panel.getDetachButton().setVisible (false);
    // Neither the flag nor the hidden button changes the panel's bounds, so its layout has to be
    // run by hand.
    panel.resized();
    panel.addMouseListener (this, true);
    closeButton.toFront (false);
}

DetachedWaveformContent::~DetachedWaveformContent()
{
    panel.removeMouseListener (this);
}

void DetachedWaveformContent::resized()
{
    layOutGraphContent (*this, panel, closeButton);
}

DetachedSpectrumWindow::DetachedSpectrumWindow (Preferences& preferences)
    : GraphWindow (juce::String::fromUTF8 (spectrumWindowTitle)),
      content (preferences)
{
    // Smallest size first, then the content size used when no valid size is remembered.
    setUpGraphWindow (*this, content, { 360, 180 }, { 720, 340 }, content.onClose);
}

DetachedSpectrumWindow::~DetachedSpectrumWindow()
{
    tearDownGraphWindow (*this, content);
}

DetachedWaveformWindow::DetachedWaveformWindow (Preferences& preferences)
    : GraphWindow (juce::String::fromUTF8 (waveformWindowTitle)),
      content (preferences)
{
    setUpGraphWindow (*this, content, { 280, 130 }, { 600, 200 }, content.onClose);
}

DetachedWaveformWindow::~DetachedWaveformWindow()
{
    tearDownGraphWindow (*this, content);
}

DetachedStereoContent::DetachedStereoContent()
{
    setOpaque (true);
    addAndMakeVisible (panel);
    panel.setDetachedMode();
    addAndMakeVisible (closeButton);
    // onClose goes by address because it is still empty: the window assigns it after this
    // constructor has run.
    setUpCloseButton (closeButton, "Close Stereo Window. Escape also closes it.", &onClose);
    setWantsKeyboardFocus (true);
}

DetachedStereoContent::~DetachedStereoContent() = default;

void DetachedStereoContent::mouseEnter (const juce::MouseEvent&)
{
    closeButton.repaint();
}

void DetachedStereoContent::mouseExit (const juce::MouseEvent&)
{
    closeButton.repaint();
}

void DetachedStereoContent::mouseDown (const juce::MouseEvent& e)
{
    // Returns before the dragger is started, so a right press never moves the window; mouseDrag in
    // turn ignores moves without the left button.
    if (e.mods.isRightButtonDown())
    {
        showCloseMenu (*this, "Close Stereo Window", &onClose);
        return;
    }

    if (auto* window = findParentComponentOfClass<DetachedStereoWindow>())
        dragger.startDraggingComponent (window, e);
}

void DetachedStereoContent::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;

    // Passing the window's constrainer makes the drag obey its limits. Outside a
    // DetachedStereoWindow the search gives null and nothing moves.
    if (auto* window = findParentComponentOfClass<DetachedStereoWindow>())
        dragger.dragComponent (window, e, window->getConstrainer());
}

void DetachedStereoContent::paint (juce::Graphics& g)
{
    paintWindowBackground (g, *this);
}

bool DetachedStereoContent::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;

    if (onClose)
        onClose();

    // Escape counts as handled even with no callback set, so it does not travel on to the parent
    // components.
    return true;
}

void DetachedStereoContent::resized()
{
    panel.setBounds (getLocalBounds());
    closeButton.setBounds (0, 0, 20, 20);
}

DetachedStereoWindow::DetachedStereoWindow()
    : juce::ResizableWindow (juce::String::fromUTF8 (stereoWindowTitle), juce::Colour (0xffcbd2da), true),
      sizePreferences ("KorluneOrvexStereoWindow")
{
    setLookAndFeel (&lookAndFeel);
    content.setLookAndFeel (&lookAndFeel);
    setUsingNativeTitleBar (false);
    setDropShadowEnabled (false);
    setContentNonOwned (&content, false);
    // Resizable by its border, without a corner grip.
    setResizable (true, false);
    setResizeLimits (178, 144, 2180, 1780);
    getConstrainer()->setFixedAspectRatio (2180.0 / 1780.0);
    setContentComponentSize (210, 170);
    content.onClose = [this] { closeByUser(); };
    setAlwaysOnTop (true);
    setWantsKeyboardFocus (false);

    // A remembered size keeps its own proportions until the user next resizes the window.
    const auto size = chooseSize ({ getWidth(), getHeight() }, sizePreferences, { 178, 144 }, { 2180, 1780 });
    // Component::setSize does not consult the constrainer, so chooseSize has to have applied the
    // limits already.
    setSize (size.x, size.y);
    sizePreferences.startTracking (getWidth(), getHeight(), 0);
    prepareNativeWindow (*this);
}

DetachedStereoWindow::~DetachedStereoWindow()
{
    // The outward callbacks go first, so that nothing below can call into their owner. The
    // look-and-feel is a member and dies before the Component base, so both the content and the
    // window must drop it here.
    onCloseRequested = nullptr;
    onVisibilityChanged = nullptr;
    content.onClose = nullptr;
    clearContentComponent();
    content.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

void DetachedStereoWindow::closeByUser()
{
    // Hiding comes first, so onVisibilityChanged runs before onCloseRequested. On a window already
    // hidden, only the close request is reported.
    setVisible (false);

    if (onCloseRequested)
        onCloseRequested();
}

void DetachedStereoWindow::visibilityChanged()
{
    juce::ResizableWindow::visibilityChanged();

    if (onVisibilityChanged)
        onVisibilityChanged();
}

void DetachedStereoWindow::userTriedToCloseWindow()
{
    closeByUser();
}

void DetachedStereoWindow::paint (juce::Graphics& g)
{
    paintWindowBackground (g, *this);
}

void DetachedStereoWindow::resized()
{
    juce::ResizableWindow::resized();
    // Also reached from the constructor's size calls, before startTracking has run.
    sizePreferences.recordSize (getWidth(), getHeight(), 0);
}

void applyWindowTheme (juce::ResizableWindow& window, KorluneLookAndFeel& windowLookAndFeel, int themeIndex)
{
    if (windowLookAndFeel.themeIndex == themeIndex)
        return;

    windowLookAndFeel.setTheme (themeIndex);
    // Looked up after setTheme, so that the palette is the new theme's.
    window.setBackgroundColour (paletteFor (window).window);
    // The look-and-feel object stays the same and only its contents change, so the components have
    // to be told explicitly.
    window.sendLookAndFeelChange();
    window.repaint();
}

void setWindowAlwaysOnTop (juce::ResizableWindow& window, bool pinned)
{
    if (window.isAlwaysOnTop() == pinned)
        return;

    // Read before the pin changes, since a window made anew may lose both its place and its
    // minimised state.
    const auto bounds = window.getBounds();
    const auto wasMinimised = window.isVisible() && window.isMinimised();
    // A new peer may be given the old one's address: only its id tells them apart.
    const auto* peerBefore = window.getPeer();
    // Peer ids are never 0, so a window that had no peer before and has one now also counts as
    // made anew.
    const auto idBefore = peerBefore != nullptr ? peerBefore->getUniqueID() : 0;
    window.setAlwaysOnTop (pinned);

    auto* peer = window.getPeer();

    // A window made anew gets the renderer rule, its title, its size limits and its place back (the
    // window manager may have placed the new native window by its own rule), and stays minimised.
    if (peer != nullptr && peer->getUniqueID() != idBefore)
    {
        prepareNativeWindow (window);
        peer->setConstrainer (window.getConstrainer());
        window.setBounds (bounds);

        if (wasMinimised)
            window.setMinimised (true);
    }
}

juce::Rectangle<int> clampedToUserArea (juce::Rectangle<int> proposed, juce::Rectangle<int> userArea)
{
    // Works on one axis. In an area from 0 to 1920, a window of 400 at 1800 moves to 1520; one of
    // 2500 starts at 0 and shrinks to 1920. The jmax keeps the limit from falling before the start
    // when the window is larger than the area.
    const auto clampAxis = [] (int corner, int size, int start, int length, int& newCorner, int& newSize)
    {
        const auto largest = start + juce::jmax (0, length - size);
        newCorner = corner < start ? start : juce::jmin (corner, largest);
        newSize = juce::jmin (size, length);
    };

    int x = 0, y = 0, w = 0, h = 0;
    clampAxis (proposed.getX(), proposed.getWidth(), userArea.getX(), userArea.getWidth(), x, w);
    clampAxis (proposed.getY(), proposed.getHeight(), userArea.getY(), userArea.getHeight(), y, h);
    return { x, y, w, h };
}

DetachedTiles tileDetachedWindows (juce::Rectangle<int> userArea, juce::Rectangle<int> spectrum,
                                   juce::Rectangle<int> stereo, juce::Rectangle<int> waveform, bool pullIntoArea)
{
    // Take an area of 1920 x 1080, a spectrum of 720 x 340 at (1500, 900), a stereo of 210 x 170
    // and a waveform of 600 x 200. Pulling in limits x to 1920 - 938 = 982 and y to 1080 - 548 =
    // 532. The stereo window then lands at (1710, 532) and the waveform window at (982, 880), both
    // ending exactly at the area's edge.
    auto corner = spectrum.getPosition();
    const auto w = spectrum.getWidth(), h = spectrum.getHeight();

    if (pullIntoArea)
    {
        // The lower limit wins when the three do not fit at all.
        const auto limit = [] (int value, int lowest, int highest)
        { return juce::jmax (lowest, juce::jmin (value, highest)); };
        corner.x = limit (corner.x, userArea.getX(),
                          juce::jmax (userArea.getX(), userArea.getRight() - (w + 8 + stereo.getWidth())));
        corner.y = limit (corner.y, userArea.getY(),
                          juce::jmax (userArea.getY(), userArea.getBottom() - (h + 8 + waveform.getHeight())));
    }

    // constrainedWithin still matters after the pull: it covers the case without one, and sizes
    // the limits above do not count, such as a waveform window wider than the other two together.
    // It also shrinks what is larger than the area.
    return { juce::Rectangle<int> (corner.x, corner.y, w, h).constrainedWithin (userArea),
             stereo.withPosition (corner.x + w + 8, corner.y).constrainedWithin (userArea),
             waveform.withPosition (corner.x, corner.y + h + 8).constrainedWithin (userArea) };
}

void placeWindowBeside (juce::ResizableWindow& window, juce::Component& anchor)
{
    // A visible window keeps its place and is only raised. A hidden one is placed before it is
    // shown, so that it does not appear at its old position first.
    if (! window.isVisible())
    {
        const auto anchorArea = anchor.getScreenBounds();
        auto bounds =
            juce::Rectangle<int> (anchorArea.getRight() + 6, anchorArea.getY(), window.getWidth(), window.getHeight());

        // With no display found, the bounds are used unclamped. With one, an anchor near the right
        // edge makes the window move back over it.
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (anchorArea, false))
            bounds = clampedToUserArea (bounds, display->userArea.toNearestInt());

        window.setBounds (bounds);
        window.setVisible (true);
    }

    window.toFront (true);

    // The content takes the focus, not the window: the stereo window itself refuses keyboard
    // focus, and its content is what handles Escape.
    if (auto* content = window.getContentComponent())
        content->grabKeyboardFocus();
}
} // namespace orvex
