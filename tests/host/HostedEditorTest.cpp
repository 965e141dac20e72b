// The built module's editor as a Windows host shows it: embedded as a child window of a host's
// top-level window while audio plays, and the three detached windows opened from it by a click on
// the screen. Screenshots of both go to the folder ORVEX_SCREENSHOT_DIR names.
#include "tests/host/BuiltPlugin.h"
#include "tests/host/EditorGeometry.h"
#include "tests/support/HostWindow.h"
#include "tests/support/TonePlayer.h"
#include "tests/ui_kit/DrawingHelpers.h"
#include "tests/support/ScreenCapture.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace
{
bool hasDetail (const juce::Image& image)
{
    if (! image.isValid())
        return false;

    const auto first = image.getPixelAt (0, 0);

    for (int y = 0; y < image.getHeight(); y += 3)
        for (int x = 0; x < image.getWidth(); x += 3)
            if (image.getPixelAt (x, y) != first)
                return true;

    return false;
}

void saveShot (const juce::Image& image, const char* name)
{
    EXPECT_TRUE (orvex::test::saveScreenshot (image, name).existsAsFile()) << name;
}

// A left click at a screen point, as the user's mouse makes it: the pointer moves there and the
// window under it takes that in before the button goes down and up.
void clickAt (orvex::test::HostWindow& host, juce::Point<int> point)
{
    ASSERT_TRUE (orvex::test::movePointerTo (point));
    host.pollUntil ([] { return false; }, 100.0);
    ASSERT_TRUE (orvex::test::clickAt (point));
    host.pollUntil ([] { return false; }, 100.0);
}

const char* const detachedTitles[] = { "KORLUNE ORVEX \xe2\x80\x94 Spectrum", "KORLUNE ORVEX \xe2\x80\x94 Stereo",
                                       "KORLUNE ORVEX \xe2\x80\x94 Waveform" };
} // namespace

TEST (HostedEditor, ShowsLiveAndOpensTheDetachedWindowsFromAClick)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, orvex::test::pluginPath());
    ASSERT_EQ (types.size(), 1) << orvex::test::pluginPath();
    juce::String error;
    auto instance = format.createInstanceFromDescription (*types[0], 48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;
    instance->prepareToPlay (48000.0, 512);

    orvex::test::TonePlayer audio (*instance, 48000.0, 512);
    audio.play (440.0, 0.4f, 0.1f);
    audio.start();
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    ASSERT_GT (editor->getWidth(), 100);

    orvex::test::HostWindow host ({ 80, 80, editor->getWidth(), editor->getHeight() });
    ASSERT_TRUE (host.show()) << "the host window never appeared";
    ASSERT_TRUE (host.embed (*editor)) << "the editor never appeared";

    // Live audio moves the graphs: a later look differs.
    host.pollUntil ([] { return false; }, 1000.0);
    const auto area = editor->getScreenBounds();
    const auto shot = orvex::test::captureScreen (area);
    ASSERT_TRUE (shot.isValid());
    EXPECT_EQ (shot.getBounds(), area.withZeroOrigin());
    EXPECT_TRUE (hasDetail (shot)) << "the editor's area is one colour";
    EXPECT_TRUE (
        host.pollUntil ([&] { return ! orvex::test::sameImage (shot, orvex::test::captureScreen (area)); }, 2000.0))
        << "the editor does not move with the audio";
    saveShot (shot, "hosted-editor");

    for (const auto* title : detachedTitles)
        ASSERT_TRUE (orvex::test::findTopLevelWindow (juce::String::fromUTF8 (title)).isEmpty()) << title;

    const auto opened = [&]
    {
        for (const auto* title : detachedTitles)
            if (orvex::test::findTopLevelWindow (juce::String::fromUTF8 (title)).isEmpty())
                return false;
        return true;
    };

    // The layout the module chose, by its shape: compact is 48:19, expanded 70:41.
    const auto expanded = editor->getWidth() * 10 < editor->getHeight() * 21;
    const orvex::test::EditorGeometry layout (editor->getWidth(), editor->getHeight(), expanded);

    // Frozen by the space bar after a click on the editor, with the magnifier read out at 15 kHz: the
    // level labels, the frozen note, the frequency labels and the magnifier's texts all whole.
    clickAt (host, area.getPosition() + layout.footerProbe());
    ASSERT_TRUE (orvex::test::pressKey (orvex::test::Key::space));
    const auto at15k = juce::Point<float> (layout.xOf (15000.0), layout.plot.getCentreY()).roundToInt();
    ASSERT_TRUE (orvex::test::movePointerTo (area.getPosition() + at15k));
    host.pollUntil ([] { return false; }, 600.0);
    saveShot (orvex::test::captureScreen (area), "hosted-editor-frozen-magnifier-15khz");
    ASSERT_TRUE (orvex::test::pressKey (orvex::test::Key::space));
    ASSERT_TRUE (orvex::test::movePointerTo ({ 2, 2 }));

    // The other layout and back, by its own button; the host window follows the editor's size, as a
    // host's does when the plug-in asks to be resized.
    const auto switchLayout = [&] (const orvex::test::EditorGeometry& from, const char* shotName)
    {
        const auto before = editor->getBounds();
        clickAt (host, area.getPosition() + from.expandButton);
        ASSERT_TRUE (host.pollUntil ([&] { return editor->getBounds() != before; }, 5000.0))
            << "the editor kept its size after a click on its layout button";
        host.window().setSize (editor->getWidth(), editor->getHeight());
        ASSERT_TRUE (orvex::test::movePointerTo ({ 2, 2 }));
        host.pollUntil ([] { return false; }, 800.0);

        if (shotName != nullptr)
            saveShot (orvex::test::captureScreen (editor->getScreenBounds()), shotName);
    };
    switchLayout (layout, expanded ? "hosted-editor-compact" : "hosted-editor-expanded");
    switchLayout ({ editor->getWidth(), editor->getHeight(), ! expanded }, nullptr);
    ASSERT_EQ (editor->getScreenBounds(), area) << "the first layout did not come back at its size";

    const auto button = area.getPosition() + layout.allButton;
    clickAt (host, button);
    ASSERT_TRUE (host.pollUntil (opened, 5000.0)) << "no detached windows after a click at " << button.toString();

    auto everything = host.window().getScreenBounds();

    for (const auto* title : detachedTitles)
    {
        const auto bounds = orvex::test::findTopLevelWindow (juce::String::fromUTF8 (title));
        everything = everything.getUnion (bounds);
        EXPECT_TRUE (host.pollUntil ([&] { return hasDetail (orvex::test::captureScreen (bounds)); }, 2000.0)) << title;
    }

    // A moment of history for the waveform window.
    host.pollUntil ([] { return false; }, 700.0);
    saveShot (orvex::test::captureScreen (everything), "hosted-editor-detached-windows");

    editor.reset();
    instance->releaseResources();
}
