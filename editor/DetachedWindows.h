#pragma once

#include "editor/GraphWindow.h"
#include "graphs/SpectrumPanel.h"
#include "graphs/StereoPanel.h"
#include "graphs/WaveformPanel.h"

namespace orvex
{
// UTF-8 (the dash is not ASCII): read them with juce::String::fromUTF8.
inline constexpr const char* spectrumWindowTitle = "KORLUNE ORVEX \xe2\x80\x94 Spectrum";
inline constexpr const char* stereoWindowTitle = "KORLUNE ORVEX \xe2\x80\x94 Stereo";
inline constexpr const char* waveformWindowTitle = "KORLUNE ORVEX \xe2\x80\x94 Waveform";

class DetachedSpectrumContent : public GraphContent
{
public:
    explicit DetachedSpectrumContent (Preferences& preferences);
    ~DetachedSpectrumContent() override;
    void resized() override;

    SpectrumPanel panel;
};

class DetachedWaveformContent : public GraphContent
{
public:
    explicit DetachedWaveformContent (Preferences& preferences);
    ~DetachedWaveformContent() override;
    void resized() override;

    WaveformPanel panel;
};

// The spectrum in a window of its own; its panel copies the session's on every tick.
class DetachedSpectrumWindow : public GraphWindow
{
public:
    explicit DetachedSpectrumWindow (Preferences& preferences);
    ~DetachedSpectrumWindow() override;

    SpectrumPanel& getPanel() noexcept { return content.panel; }

    DetachedSpectrumContent content;
};

// The waveform history in a window of its own; its panel copies the session's on every tick.
class DetachedWaveformWindow : public GraphWindow
{
public:
    explicit DetachedWaveformWindow (Preferences& preferences);
    ~DetachedWaveformWindow() override;

    WaveformPanel& getPanel() noexcept { return content.panel; }

    DetachedWaveformContent content;
};

// The stereo view's content: the panel lets clicks through, so any press on the graph drags the
// window and a right click opens the close menu.
class DetachedStereoContent : public juce::Component
{
public:
    DetachedStereoContent();
    ~DetachedStereoContent() override;

    StereoPanel panel;
    std::function<void()> onClose;
    juce::TextButton closeButton;
    juce::ComponentDragger dragger;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DetachedStereoContent)
};

// The stereo view in a window of its own, with a fixed aspect ratio.
class DetachedStereoWindow : public juce::ResizableWindow
{
public:
    DetachedStereoWindow();
    ~DetachedStereoWindow() override;

    std::function<void()> onCloseRequested;
    std::function<void()> onVisibilityChanged;

    KorluneLookAndFeel& getKorluneLookAndFeel() noexcept { return lookAndFeel; }
    korluneui::WindowSizePreferences& getSizePreferences() noexcept { return sizePreferences; }
    StereoPanel& getPanel() noexcept { return content.panel; }

    // Hides the window and reports the close, as every close road does.
    void closeByUser();

    void visibilityChanged() override;
    void userTriedToCloseWindow() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    KorluneLookAndFeel lookAndFeel;

public:
    DetachedStereoContent content;

private:
    korluneui::WindowSizePreferences sizePreferences;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DetachedStereoWindow)
};

// Gives a detached window a theme: nothing when it already has it, else the theme, the window's
// background colour and a look-and-feel change for its content.
void applyWindowTheme (juce::ResizableWindow& window, KorluneLookAndFeel& windowLookAndFeel, int themeIndex);

template <typename Window>
void applyWindowTheme (Window& window, int themeIndex)
{
    applyWindowTheme (window, window.getKorluneLookAndFeel(), themeIndex);
}

// Pins a detached window on top of others, or not. Where the window system takes the pin only when
// a window is made, the window is made again: its size, position, content, theme and visibility
// stay as they were.
void setWindowAlwaysOnTop (juce::ResizableWindow& window, bool pinned);

// The corner and size a window takes in a display's user area: the size no larger than the area,
// the corner moved in so that the window ends inside it, and never before the area's start.
juce::Rectangle<int> clampedToUserArea (juce::Rectangle<int> proposed, juce::Rectangle<int> userArea);

// Shows a hidden window beside `anchor`, within the user area of the anchor's display; raises any
// window and focuses its content.
void placeWindowBeside (juce::ResizableWindow& window, juce::Component& anchor);
// Where the command that opens all three detached windows puts them: the spectrum window at its
// corner (pulled up and left so that all three fit the user area when `pullIntoArea`), the stereo
// window 8 pixels to its right, the waveform window 8 pixels below it, each kept inside the area.
struct DetachedTiles
{
    juce::Rectangle<int> spectrum, stereo, waveform;
};

DetachedTiles tileDetachedWindows (juce::Rectangle<int> userArea, juce::Rectangle<int> spectrum,
                                   juce::Rectangle<int> stereo, juce::Rectangle<int> waveform, bool pullIntoArea);
} // namespace orvex
