/*
 * Gives each detached graph a window and a content. The content turns its close button, its menu
 * item and Escape into onClose, and drags the window above it. The window hides itself before it
 * reports a close, and reports changes of visibility through a separate callback. The button and
 * the menu keep a pointer to onClose instead of a copy, so a callback assigned after construction
 * is still the one that runs.
 */
#include "editor/GraphWindow.h"

#include "ui_kit/ComponentNames.h"

namespace orvex
{
juce::String sizePreferenceNameForTitle (const juce::String& title)
{
    return title.contains ("Spectrum") ? "KorluneOrvexSpectrumWindow" : "KorluneOrvexWaveformWindow";
}

void paintWindowBackground (juce::Graphics& g, const juce::Component& component)
{
    g.fillAll (paletteFor (component).window);
}

void showCloseMenu (juce::Component& content, const juce::String& text, std::function<void()>* onClose)
{
    juce::PopupMenu menu;
    menu.addItem (1, text, true, false);
    juce::Component::SafePointer<juce::Component> target (&content);

    // The menu returns at once and the choice arrives later; dismissing it gives result 0, which
    // calls nothing.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&content),
                        [target, onClose] (int result)
                        {
                            // The content owns onClose, so it is only read while the content lives.
                            if (result == 1 && target != nullptr && *onClose)
                                (*onClose)();
                        });
}

void setUpCloseButton (juce::TextButton& button, const juce::String& tooltip, std::function<void()>* onClose)
{
    button.setName (korluneui::names::windowClose);
    button.getProperties().set (korluneui::properties::hoverOnly, true);
    button.setTooltip (tooltip);
    button.onClick = [onClose]
    {
        if (*onClose)
            (*onClose)();
    };
}

GraphWindow::GraphWindow (const juce::String& title)
    : juce::ResizableWindow (title, juce::Colour (0xffcbd2da), true),
      sizePreferences (sizePreferenceNameForTitle (title))
{
    setLookAndFeel (&lookAndFeel);
    setUsingNativeTitleBar (false);
    setDropShadowEnabled (false);
    setResizable (true, false);
    setAlwaysOnTop (true);
    setWantsKeyboardFocus (false);
}

GraphWindow::~GraphWindow()
{
    // Both callbacks go first, so that nothing the teardown below sets off can call back into the
    // owner.
    onCloseRequested = nullptr;
    onVisibilityChanged = nullptr;
    clearContentComponent();
    // The look-and-feel is a member and dies before the base class does, so the window must let go
    // of it here.
    setLookAndFeel (nullptr);
}

void GraphWindow::closeByUser()
{
    // Hiding comes first: for a visible window onVisibilityChanged therefore runs before
    // onCloseRequested.
    setVisible (false);

    if (onCloseRequested)
        onCloseRequested();
}

void GraphWindow::visibilityChanged()
{
    juce::ResizableWindow::visibilityChanged();

    if (onVisibilityChanged)
        onVisibilityChanged();
}

void GraphWindow::userTriedToCloseWindow()
{
    closeByUser();
}

void GraphWindow::paint (juce::Graphics& g)
{
    paintWindowBackground (g, *this);
}

void GraphWindow::resized()
{
    juce::ResizableWindow::resized();
    sizePreferences.recordSize (getWidth(), getHeight(), 0);
}

GraphContent::GraphContent()
{
    setOpaque (true);
    addAndMakeVisible (closeButton);
    setUpCloseButton (closeButton, "Close this graph. Escape also closes it.", &onClose);
    setWantsKeyboardFocus (true);
}

GraphContent::~GraphContent() = default;

namespace
{
juce::ResizableWindow* windowAbove (const juce::Component& content)
{
    return content.findParentComponentOfClass<juce::ResizableWindow>();
}
} // namespace

void GraphContent::mouseEnter (const juce::MouseEvent&)
{
    closeButton.repaint();
}

void GraphContent::mouseExit (const juce::MouseEvent&)
{
    closeButton.repaint();
}

void GraphContent::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent == &closeButton)
        return;

    if (e.mods.isRightButtonDown())
    {
        showCloseMenu (*this, "Close graph", &onClose);
        return;
    }

    // Records where the window was grabbed, in the window's own coordinates; mouseDrag relies on
    // this having run. A content with no window above it does not drag.
    if (e.mods.isLeftButtonDown())
        if (auto* window = windowAbove (*this))
            dragger.startDraggingComponent (window, e.getEventRelativeTo (window));
}

void GraphContent::mouseDrag (const juce::MouseEvent& e)
{
    if (e.eventComponent == &closeButton || ! e.mods.isLeftButtonDown())
        return;

    if (auto* window = windowAbove (*this))
        dragger.dragComponent (window, e.getEventRelativeTo (window), window->getConstrainer());
}

void GraphContent::paint (juce::Graphics& g)
{
    paintWindowBackground (g, *this);
}

bool GraphContent::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;

    if (onClose)
        onClose();

    // Escape counts as handled even when no onClose is set, so it does not travel on to a parent.
    return true;
}
} // namespace orvex
