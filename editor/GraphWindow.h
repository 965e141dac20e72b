#pragma once

#include "ui_kit/KorluneLookAndFeel.h"
#include "ui_kit/WindowSizePreferences.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orvex
{
// The size file a detached window's title selects: the spectrum's when the title contains
// "Spectrum" (case-sensitive), else the waveform's.
juce::String sizePreferenceNameForTitle (const juce::String& title);

// Fills a detached window or its content with the window colour of its theme: the one paint of
// every detached window and content.
void paintWindowBackground (juce::Graphics& g, const juce::Component& component);

// The close menu of a detached window's content: one item, `text`; choosing it calls `onClose`
// if the content still exists by then.
void showCloseMenu (juce::Component& content, const juce::String& text, std::function<void()>* onClose);

// Makes a hover-only close button of `button` ("windowClose" icon) that calls `onClose`.
void setUpCloseButton (juce::TextButton& button, const juce::String& tooltip, std::function<void()>* onClose);

// A top-level window showing one graph outside the editor: borderless, resizable by its border,
// always on top at first, never focused itself (its content takes the keys). Hidden when the user
// closes it; the session that owns it destroys it later. Message thread only.
class GraphWindow : public juce::ResizableWindow
{
public:
    ~GraphWindow() override;

    // After the window hid itself because the user closed it.
    std::function<void()> onCloseRequested;
    // After every change of the window's visibility.
    std::function<void()> onVisibilityChanged;

    KorluneLookAndFeel& getKorluneLookAndFeel() noexcept { return lookAndFeel; }
    korluneui::WindowSizePreferences& getSizePreferences() noexcept { return sizePreferences; }

    // Hides the window and reports the close, as every close road does.
    void closeByUser();

    void visibilityChanged() override;
    void userTriedToCloseWindow() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    explicit GraphWindow (const juce::String& title);

    KorluneLookAndFeel lookAndFeel;
    korluneui::WindowSizePreferences sizePreferences;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphWindow)
};

// The content of a graph window: a close button shown on hover, a one-item menu on a right
// click, dragging of the whole window, and Escape to close.
class GraphContent : public juce::Component
{
public:
    GraphContent();
    ~GraphContent() override;

    // Fired by the close button, the menu item and Escape.
    std::function<void()> onClose;

    juce::TextButton& getCloseButton() noexcept { return closeButton; }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;

protected:
    juce::TextButton closeButton;
    juce::ComponentDragger dragger;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphContent)
};
} // namespace orvex
