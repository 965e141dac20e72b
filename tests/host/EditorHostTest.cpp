// The built module's editor as a host shows it: in a real top-level window of the test program, with
// audio played at real time from a thread of the test. The module has its own copy of the framework,
// so the test reaches its windows only as a user does: through the screen (pixels, windows found
// by title) and real clicks at the places where the editor's layout puts its buttons.
#include "tests/host/BuiltPlugin.h"
#include "tests/host/EditorGeometry.h"
#include "tests/support/ScreenCapture.h"
#include "tests/support/TonePlayer.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
using orvex::test::EditorGeometry;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
const char* const hostTitle = "Orvex test host";

const juce::String windowTitles[] = { juce::String::fromUTF8 ("KORLUNE ORVEX \xe2\x80\x94 Spectrum"),
                                      juce::String::fromUTF8 ("KORLUNE ORVEX \xe2\x80\x94 Stereo"),
                                      juce::String::fromUTF8 ("KORLUNE ORVEX \xe2\x80\x94 Waveform") };

// The four themes' window colours and names, in the order the theme button steps through them.
const juce::uint32 themeWindowColours[] = { 0xfff1f3f6, 0xffcbd2da, 0xff25282d, 0xff17191d };
const char* const themeNames[] = { "white", "lightgray", "darkgray", "graphite" };

// The host's window: a plain desktop window with the system's title bar, sized to the editor.
struct TestHostWindow : juce::DocumentWindow
{
    TestHostWindow()
        : DocumentWindow (hostTitle, juce::Colours::black, 0)
    {
        setUsingNativeTitleBar (true);
    }
    void closeButtonPressed() override {}
};

int difference (juce::Colour a, juce::Colour b)
{
    return std::abs ((int)a.getRed() - (int)b.getRed()) + std::abs ((int)a.getGreen() - (int)b.getGreen())
        + std::abs ((int)a.getBlue() - (int)b.getBlue());
}

// The share of pixels that differ clearly between two captures of one size.
double changedShare (const juce::Image& a, const juce::Image& b)
{
    if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
        return 0.0;

    int changed = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            changed += difference (a.getPixelAt (x, y), b.getPixelAt (x, y)) > 48 ? 1 : 0;

    return (double)changed / (double)(a.getWidth() * a.getHeight());
}

// What a played signal adds to a spectrum plot, from a capture of it playing and one of silence:
// the highest row the drawing reaches in each column.
struct SpectrumTrace
{
    SpectrumTrace (const juce::Image& silent, const juce::Image& playing, juce::Rectangle<int> plot)
    {
        top.assign ((size_t)plot.getWidth(), plot.getBottom());

        for (int x = plot.getX(); x < plot.getRight(); ++x)
            for (int y = plot.getY(); y < plot.getBottom(); ++y)
                if (difference (silent.getPixelAt (x, y), playing.getPixelAt (x, y)) > 60)
                {
                    top[(size_t)(x - plot.getX())] = y;
                    ++drawnColumns;
                    break;
                }

        const auto highest = std::min_element (top.begin(), top.end());
        peakRow = *highest;

        // The middle of the columns that reach the top, as a peak may be a few pixels wide.
        std::vector<int> atTop;
        for (size_t i = 0; i < top.size(); ++i)
            if (top[i] <= peakRow + 1)
                atTop.push_back ((int)i);
        peakX = plot.getX() + atTop[atTop.size() / 2];
    }

    std::vector<int> top;
    int drawnColumns = 0, peakRow = 0, peakX = 0;
};

class EditorInAHost : public testing::Test
{
protected:
    void SetUp() override
    {
#if JUCE_LINUX
        ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
            << "needs an X display: scripts/test.sh runs the tests under Xvfb with a window manager";
#endif
        // The first theme, as an earlier session of the user's left it in the preference file.
        const juce::File prefs (juce::SystemStats::getEnvironmentVariable ("KORLUNE_UI_PREFS_DIR", {}));
        ASSERT_TRUE (prefs.isDirectory());
        ASSERT_TRUE (
            prefs.getChildFile ("KorluneOrvexUI.settings").replaceWithText (R"(<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="theme" val="0"/>
</PROPERTIES>
)"));

        format.findAllTypesForFile (types, orvex::test::pluginPath());
        ASSERT_EQ (types.size(), 1) << orvex::test::pluginPath();
        juce::String error;
        instance = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
        ASSERT_NE (instance, nullptr) << error;
        instance->prepareToPlay (sampleRate, blockSize);
        player = std::make_unique<orvex::test::TonePlayer> (*instance, sampleRate, blockSize);
        player->start();
        orvex::test::movePointerTo ({ 2, 2 });
    }

    void TearDown() override
    {
        closeEditor();
        player.reset();
        instance.reset();
    }

    void openEditor()
    {
        editor.reset (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        window = std::make_unique<TestHostWindow>();
        window->setContentNonOwned (editor.get(), true);
        window->setTopLeftPosition (40, 40);
        window->setVisible (true);
        const auto appeared = pumpUntil ([this] { return ! editorArea().isEmpty() && themeShown() >= 0; });
        if (! appeared)
            orvex::test::saveScreenshot (orvex::test::captureScreen ({ 0, 0, 1920, 1080 }), "failed-open");
        ASSERT_TRUE (appeared) << "the editor never appeared: " << editorArea().toString() << " editor "
                               << editor->getBounds().toString();
    }

    void closeEditor()
    {
        window.reset();
        editor.reset();
    }

    // Runs the message loop (the module's windows are served from it too) until `done` holds.
    static bool pumpUntil (const std::function<bool()>& done, double timeoutMs = 10000.0)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
        while (! done())
        {
            if (juce::Time::getMillisecondCounterHiRes() > end)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }
        return true;
    }

    static void pump (double ms)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + ms;
        pumpUntil ([end] { return juce::Time::getMillisecondCounterHiRes() > end; }, ms + 1000.0);
    }

    // The editor on the screen: the host window's inside, at the editor's size.
    juce::Rectangle<int> editorArea() const
    {
        const auto inside = orvex::test::findTopLevelWindow (hostTitle);
        if (inside.isEmpty() || editor == nullptr)
            return {};
        return inside.withSize (editor->getWidth(), editor->getHeight());
    }

    // The layout of the editor at its size now; the two layouts' aspect ratios (48/19 compact,
    // 70/41 expanded) tell them apart.
    EditorGeometry geometry() const
    {
        const auto w = editor->getWidth(), h = editor->getHeight();
        return { w, h, h > 0 && (double)w / (double)h < 2.1 };
    }

    // Which theme's window colour the footer shows; -1 for none.
    int themeShown() const
    {
        const auto area = editorArea();
        const auto image = orvex::test::captureScreen (area);
        if (! image.isValid())
            return -1;

        const auto probe = geometry().footerProbe();
        const auto colour = image.getPixelAt (probe.x, probe.y).getARGB();

        for (int i = 0; i < 4; ++i)
            if (colour == themeWindowColours[i])
                return i;
        return -1;
    }

    void click (juce::Point<int> inEditor)
    {
        ASSERT_TRUE (orvex::test::clickAt (editorArea().getPosition() + inEditor));
        // Out of the way again, so no hover effect or tooltip is in the next capture.
        pump (50.0);
        orvex::test::movePointerTo ({ 2, 2 });
    }

    // Plays silence and then a 1 kHz tone; checks and saves what the editor shows.
    void checkLiveSpectrum (const juce::String& name)
    {
        const auto area = editorArea();
        const auto layout = geometry();
        const auto plot = layout.plot.toNearestInt();

        player->play (0.0);
        pump (1500.0);
        const auto silent = orvex::test::captureScreen (area);
        player->play (1000.0);
        pump (1200.0);
        const auto playing = orvex::test::captureScreen (area);
        ASSERT_TRUE (silent.isValid() && playing.isValid());
        EXPECT_NE (orvex::test::saveScreenshot (playing, name), juce::File()) << name;

        // A pure tone: one narrow peak at 1 kHz, high in the plot, and nothing anywhere else.
        const SpectrumTrace trace (silent, playing, plot);
        const auto expectedX = layout.xOf (1000.0);
        EXPECT_GE (trace.drawnColumns, 5) << name << ": the plot shows nothing of the tone";
        EXPECT_NEAR ((float)trace.peakX, expectedX, 0.012f * layout.plot.getWidth())
            << name << ": the peak stands away from 1 kHz";
        EXPECT_LT (trace.peakRow, plot.getY() + plot.getHeight() / 2) << name << ": the peak is too low";

        int drawnElsewhere = 0;
        for (size_t i = 0; i < trace.top.size(); ++i)
            if (std::abs ((float)(plot.getX() + (int)i) - expectedX) > 0.08f * layout.plot.getWidth())
                drawnElsewhere += trace.top[i] < plot.getBottom() ? 1 : 0;
        EXPECT_LE (drawnElsewhere, 2) << name << ": the tone shows away from its frequency";
    }

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<orvex::test::TonePlayer> player;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<TestHostWindow> window;
};

TEST_F (EditorInAHost, ShowsTheLiveSpectrumInEveryThemeCompactAndExpanded)
{
    openEditor();

    for (const auto layout : { false, true })
    {
        if (layout)
        {
            click (geometry().expandButton);
            ASSERT_TRUE (pumpUntil ([this] { return editor->getWidth() == 1200 && editor->getHeight() == 703; }))
                << "the host window never took the expanded size: " << editor->getWidth() << " x "
                << editor->getHeight();
        }
        else
        {
            ASSERT_EQ (editor->getWidth(), 480);
            ASSERT_EQ (editor->getHeight(), 190);
        }

        for (int theme = 0; theme < 4; ++theme)
        {
            const auto name = juce::String ("editor-") + (layout ? "expanded-" : "compact-") + themeNames[theme];
            SCOPED_TRACE (name);

            if (theme > 0)
                click (geometry().themeButton);

            ASSERT_TRUE (pumpUntil ([this, theme] { return themeShown() == theme; }, 3000.0))
                << "the footer shows theme " << themeShown();
            checkLiveSpectrum (name);
        }
        click (geometry().themeButton); // back to the first
        ASSERT_TRUE (pumpUntil ([this] { return themeShown() == 0; }, 3000.0));
    }
}

TEST_F (EditorInAHost, AfterAClickTheKeyboardReachesTheEditorItself)
{
    openEditor();
    player->play (1000.0);
    pump (1200.0);
    const auto plot = geometry().plot.toNearestInt() + editorArea().getPosition();
    const auto capturePlot = [&plot] { return orvex::test::captureScreen (plot); };

    // A click on the editor's own background gives it the keyboard, not one of its controls: a
    // down arrow, which the mode box would take, leaves the spectrum where it is.
    click (geometry().footerProbe());
    const auto before = capturePlot();
    ASSERT_TRUE (orvex::test::pressKey (orvex::test::Key::downArrow));
    pump (300.0);
    EXPECT_LT (changedShare (before, capturePlot()), 0.05) << "a control of the editor took the key";

    // A real space bar freezes the display: noise then changes nothing.
    ASSERT_TRUE (orvex::test::pressKey (orvex::test::Key::space));
    pump (300.0);
    const auto frozen = capturePlot();
    player->play (orvex::test::TonePlayer::noise, 0.5f);
    pump (1000.0);
    EXPECT_LT (changedShare (frozen, capturePlot()), 0.002) << "the space bar never reached the editor";

    // Frozen, with the magnifier read out at 15 kHz: the compact layout's texts, all whole.
    const auto at15k = juce::Point<float> (geometry().xOf (15000.0), geometry().plot.getCentreY()).roundToInt();
    ASSERT_TRUE (orvex::test::movePointerTo (editorArea().getPosition() + at15k));
    pump (600.0);
    EXPECT_NE (orvex::test::saveScreenshot (orvex::test::captureScreen (editorArea()),
                                            "editor-compact-frozen-magnifier-15khz"),
               juce::File());
    orvex::test::movePointerTo ({ 2, 2 });
    pump (100.0);

    // Again: live once more.
    ASSERT_TRUE (orvex::test::pressKey (orvex::test::Key::space));
    pump (1000.0);
    EXPECT_GT (changedShare (frozen, capturePlot()), 0.002) << "the second space bar never unfroze it";
}

TEST_F (EditorInAHost, OpensAtTheRememberedExpandedSize)
{
    // The user left the editor expanded at 1000 x 586 in an earlier session; the host's project
    // knows nothing of it (a fresh instance is compact).
    const juce::File prefs (juce::SystemStats::getEnvironmentVariable ("KORLUNE_UI_PREFS_DIR", {}));
    ASSERT_TRUE (prefs.getChildFile ("KorluneOrvexWindow.json")
                     .replaceWithText (R"({"version": 1, "width": 1000, "height": 586, "mode": 1, "sizes": )"
                                       R"([{"width": 1000, "height": 586, "mode": 1}]})"));
    openEditor();

    // The host's window takes the size the editor restored for itself, through the wrapper.
    EXPECT_TRUE (pumpUntil ([this] { return editor->getWidth() == 1000 && editor->getHeight() == 586; }, 3000.0))
        << "the host's view stays at " << editor->getWidth() << " x " << editor->getHeight();
    EXPECT_TRUE (pumpUntil ([] { return orvex::test::findTopLevelWindow (hostTitle).getWidth() == 1000; }, 3000.0))
        << "the host window is " << orvex::test::findTopLevelWindow (hostTitle).toString();
}

// The three detached windows on the screen, in title order; an empty rectangle for one not shown.
std::vector<juce::Rectangle<int>> detachedWindows()
{
    std::vector<juce::Rectangle<int>> found;
    for (const auto& title : windowTitles)
        found.push_back (orvex::test::findTopLevelWindow (title));
    return found;
}

bool allShown (const std::vector<juce::Rectangle<int>>& windows)
{
    return std::none_of (windows.begin(), windows.end(), [] (auto r) { return r.isEmpty(); });
}

TEST_F (EditorInAHost, DetachedWindowsTileAndLiveOnAfterTheEditorCloses)
{
    openEditor();
    player->play (1000.0);
    click (geometry().allButton);
    const auto appeared = pumpUntil ([] { return allShown (detachedWindows()); });
    if (! appeared)
        orvex::test::saveScreenshot (orvex::test::captureScreen ({ 0, 0, 1920, 1080 }), "failed-all");
    ASSERT_TRUE (appeared) << "the three windows never appeared";
    pump (1200.0);

    // The editor and the tiled windows together.
    auto everything = editorArea();
    for (const auto& r : detachedWindows())
        everything = everything.getUnion (r);
    EXPECT_NE (orvex::test::saveScreenshot (orvex::test::captureScreen (everything), "editor-with-tiled-windows"),
               juce::File());

    // Tiled: the stereo window 8 pixels right of the spectrum window, the waveform window 8 pixels
    // below it, all on the screen, none over another.
    const auto windows = detachedWindows();
    const auto screen = juce::Rectangle<int> (0, 0, 1920, 1080);
    EXPECT_EQ (windows[1].getPosition(), windows[0].getTopRight().translated (8, 0));
    EXPECT_EQ (windows[2].getPosition(), windows[0].getBottomLeft().translated (0, 8));

    for (size_t i = 0; i < windows.size(); ++i)
    {
        EXPECT_TRUE (screen.contains (windows[i])) << windowTitles[i] << " at " << windows[i].toString();
        for (size_t j = i + 1; j < windows.size(); ++j)
            EXPECT_FALSE (windows[i].intersects (windows[j])) << windowTitles[i] << " and " << windowTitles[j];
    }

    // The host closes the editor; the windows stay and keep showing what is played.
    closeEditor();
    pump (300.0);
    ASSERT_TRUE (allShown (detachedWindows())) << "closing the editor closed a window";
    const auto before = detachedWindows();
    std::vector<juce::Image> tone, otherTone, noisy;

    for (const auto& r : before)
        tone.push_back (orvex::test::captureScreen (r));
    player->play (200.0, 0.125f);
    pump (1500.0);
    for (const auto& r : before)
        otherTone.push_back (orvex::test::captureScreen (r));
    player->play (orvex::test::TonePlayer::noise, 0.5f);
    pump (1500.0);
    for (const auto& r : before)
        noisy.push_back (orvex::test::captureScreen (r));

    const char* const names[] = { "spectrum", "stereo", "waveform" };
    for (size_t i = 0; i < before.size(); ++i)
    {
        SCOPED_TRACE (names[i]);
        EXPECT_EQ (orvex::test::findTopLevelWindow (windowTitles[i]), before[i]) << "the window moved";
        EXPECT_NE (orvex::test::saveScreenshot (otherTone[i],
                                                juce::String ("window-") + names[i] + "-quiet-200hz-editor-closed"),
                   juce::File());
        EXPECT_NE (orvex::test::saveScreenshot (noisy[i], juce::String ("window-") + names[i] + "-noise-editor-closed"),
                   juce::File());
        EXPECT_GT (changedShare (tone[i], otherTone[i]), 0.002) << "a quieter, lower tone left the window as it was";
        EXPECT_GT (changedShare (otherTone[i], noisy[i]), 0.002) << "noise after the tone left the window as it was";
    }
}

TEST_F (EditorInAHost, ClosingAWindowRightBeforeTheInstanceGoesEndsNothing)
{
    openEditor();
    click (geometry().allButton);
    ASSERT_TRUE (pumpUntil ([] { return allShown (detachedWindows()); }));
    pump (300.0);

    // The stereo window's close button, shown on hover at the top-left corner inside its 4-pixel
    // border: a real click hides the window, and the instance goes before the message that would
    // destroy it has run.
    const auto stereo = orvex::test::findTopLevelWindow (windowTitles[1]);
    ASSERT_TRUE (orvex::test::clickAt (stereo.getPosition() + juce::Point<int> (14, 14)));
    ASSERT_TRUE (pumpUntil ([] { return orvex::test::findTopLevelWindow (windowTitles[1]).isEmpty(); }, 3000.0))
        << "the click never closed the stereo window";
    EXPECT_FALSE (orvex::test::findTopLevelWindow (windowTitles[0]).isEmpty());

    closeEditor();
    player.reset();
    instance.reset();
    pump (300.0);

    for (const auto& title : windowTitles)
        EXPECT_TRUE (orvex::test::findTopLevelWindow (title).isEmpty()) << title << " outlived its instance";
}
} // namespace
