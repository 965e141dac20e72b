// The three detached windows without a display: placement and tiling arithmetic, the size-file
// name, the restored sizes, the four ways to close a window and the session's deferred close.
#include "editor/DetachedWindows.h"
#include "platform/UserFolders.h"
#include "plugin/UiPrefs.h"
#include "tests/editor/EditorRig.h"
#include "tests/editor/WindowTestSupport.h"

#include <functional>
#include <memory>

namespace orvex
{
namespace
{
using R = juce::Rectangle<int>;
using test::CloseCounter;
using test::runLoopFor;
using test::runLoopUntil;
using test::SessionRig;
using Store = korluneui::WindowSizePreferences::Store;

// The process shares one record per size-file name; these reach it before a window does.
Store& sizeStore (const juce::String& name)
{
    // The holders live as long as the process, so a record handed out stays valid and a window
    // built later under the same name works on it.
    static std::map<juce::String, std::unique_ptr<korluneui::WindowSizePreferences>> holders;
    auto& holder = holders[name];

    if (holder == nullptr)
        holder = std::make_unique<korluneui::WindowSizePreferences> (name);

    return holder->getStore();
}

void setStoredSize (const juce::String& name, int width, int height, int mode)
{
    auto& store = sizeStore (name);
    store.width = width;
    store.height = height;
    store.mode = mode;
    store.sizes = {};
    // Cleared along with the list above, so a record found dirty later was changed by the window
    // built since.
    store.dirty = false;
}

juce::String utf32 (const wchar_t* text)
{
    // A wide literal holds the dash as one character; a narrow one would bring it as several UTF-8
    // bytes, which juce::String's plain char constructor does not decode.
    return juce::String (text);
}

// One of the three windows, built, and the parts of it the tests reach.
struct AnyWindow
{
    // Owns the window; the pointers and callbacks below lead into it and are good as long as it
    // lives. The window is on the heap, so moving an AnyWindow leaves them valid.
    std::unique_ptr<juce::ResizableWindow> window;
    juce::Component* content = nullptr;
    juce::Button* closeButton = nullptr;
    std::function<void (CloseCounter&)> attach;
    std::function<void()> closeByUser;
};

enum class Kind
{
    spectrum,
    stereo,
    waveform
};

const char* kindName (Kind kind)
{
    return kind == Kind::spectrum ? "spectrum" : kind == Kind::stereo ? "stereo" : "waveform";
}

// Both branches take the parts and the raw pointer first and hand over the unique_ptr last: after
// the move w is null, so a callback that captured it or a part read later would have nothing to
// reach.
AnyWindow makeWindow (Kind kind, Preferences& prefs)
{
    AnyWindow any;

    if (kind == Kind::stereo)
    {
        // Built apart from the other two because its constructor takes no preferences and its
        // close button is a plain member.
        auto w = std::make_unique<DetachedStereoWindow>();
        auto* raw = w.get();
        any.content = &w->content;
        any.closeButton = &w->content.closeButton;
        any.attach = [raw] (CloseCounter& c) { c.attach (*raw); };
        any.closeByUser = [raw] { raw->closeByUser(); };
        any.window = std::move (w);
        return any;
    }

    // The lambda is generic, so one body serves both window types; it writes to `any` by reference
    // and is run before the function returns it.
    const auto fill = [&any] (auto w)
    {
        auto* raw = w.get();
        any.content = &w->content;
        any.closeButton = &w->content.getCloseButton();
        any.attach = [raw] (CloseCounter& c) { c.attach (*raw); };
        any.closeByUser = [raw] { raw->closeByUser(); };
        any.window = std::move (w);
    };

    if (kind == Kind::spectrum)
        fill (std::make_unique<DetachedSpectrumWindow> (prefs));
    else
        fill (std::make_unique<DetachedWaveformWindow> (prefs));

    return any;
}

} // namespace

TEST (DetachedPlacement, ClampsToTheUserArea)
{
    struct Case
    {
        const char* name;
        R proposed, userArea, expected;
    };

    const R screen (0, 0, 1920, 1040);
    // The clamp subtracts the size from the far edge: 1920 - 728 = 1192 and 1040 - 348 = 692. On
    // the second monitor that edge is 1920 + 1280 = 3200, giving 2472; left of the main one it is
    // 0, giving -218. A window larger than the area takes the area's size and corner.
    const Case cases[] = {
        { "inside", R (100, 100, 728, 348), screen, R (100, 100, 728, 348) },
        { "past the right edge", R (1700, 100, 728, 348), screen, R (1192, 100, 728, 348) },
        { "past the bottom", R (100, 900, 728, 348), screen, R (100, 692, 728, 348) },
        { "before the start", R (-50, -20, 728, 348), screen, R (0, 0, 728, 348) },
        { "larger than the area", R (300, 200, 2500, 1200), screen, R (0, 0, 1920, 1040) },
        { "task bar on top", R (10, 0, 728, 348), R (0, 40, 1920, 1000), R (10, 40, 728, 348) },
        { "second monitor", R (3000, 100, 728, 348), R (1920, 0, 1280, 1024), R (2472, 100, 728, 348) },
        { "monitor left of the main one", R (-100, 900, 218, 178), R (-1280, 0, 1280, 1024), R (-218, 846, 218, 178) },
    };

    for (const auto& c : cases)
        EXPECT_EQ (clampedToUserArea (c.proposed, c.userArea), c.expected) << c.name;
}

TEST (DetachedPlacement, WithoutADisplayAWindowOpensBesideTheAnchorUnclamped)
{
    // With a display the result would be clamped to its user area, and the far case below would
    // come out differently.
    ASSERT_EQ (juce::Desktop::getInstance().getDisplays().displays.size(), 0) << "runs without a display";

    Preferences prefs;
    DetachedSpectrumWindow window (prefs);
    juce::Component anchor;

    // Far beyond any screen: nothing to clamp against, so the corner is kept as proposed.
    for (const auto& [anchorBounds, expected] : { std::pair { R (100, 100, 480, 190), R (586, 100, 728, 348) },
                                                  std::pair { R (4000, 3000, 480, 190), R (4486, 3000, 728, 348) } })
    {
        // Placement shows the window, and a visible window is not moved, so the second round needs
        // it hidden again.
        window.setVisible (false);
        anchor.setBounds (anchorBounds);
        // The window goes 6 pixels to the right of the anchor, tops level: 100 + 480 + 6 = 586 and
        // 4000 + 480 + 6 = 4486.
        placeWindowBeside (window, anchor);
        EXPECT_TRUE (window.isVisible());
        EXPECT_EQ (window.getBounds(), expected) << anchorBounds.toString();
    }

    // A visible window keeps where the user put it.
    window.setBounds (10, 20, 500, 300);
    anchor.setBounds (100, 100, 480, 190);
    placeWindowBeside (window, anchor);
    EXPECT_EQ (window.getBounds(), R (10, 20, 500, 300));
}

TEST (DetachedPlacement, TilesOnlyWhatTheCommandOpens)
{
    struct Case
    {
        const char* name;
        R userArea, spectrum;
        // With true the spectrum's corner is first moved back until the three windows fit
        // together, with 8 pixels between them; with false each window is clamped by itself.
        bool pull;
        R expectedSpectrum, expectedStereo, expectedWaveform;
    };

    const R stereo (0, 0, 218, 178), waveform (0, 0, 608, 208);
    const Case cases[] = {
        // 1920 - 728 - 8 - 218 = 966, 1040 - 348 - 8 - 208 = 476.
        { "all new, pulled in", R (0, 0, 1920, 1040), R (1500, 800, 728, 348), true, R (966, 476, 728, 348),
          R (1702, 476, 218, 178), R (966, 832, 608, 208) },
        { "all new, fits where it is", R (0, 0, 1920, 1040), R (200, 150, 728, 348), true, R (200, 150, 728, 348),
          R (936, 150, 218, 178), R (200, 506, 608, 208) },
        // The stereo and waveform tiles start from the spectrum's corner before it is constrained.
        { "spectrum open already", R (0, 0, 1920, 1040), R (1500, 800, 728, 348), false, R (1192, 692, 728, 348),
          R (1702, 800, 218, 178), R (1312, 832, 608, 208) },
        { "too small for the tile: the lower limit wins", R (0, 0, 800, 600), R (500, 500, 728, 348), true,
          R (0, 36, 728, 348), R (582, 36, 218, 178), R (0, 392, 608, 208) },
        { "monitor left of the main one", R (-1280, 0, 1280, 1024), R (-100, 900, 728, 348), true,
          R (-954, 460, 728, 348), R (-218, 460, 218, 178), R (-954, 816, 608, 208) },
    };

    // In the first case the stereo window follows at 966 + 728 + 8 = 1702 and the waveform at 476
    // + 348 + 8 = 832. In the area that is too small, 800 - 728 - 8 - 218 is -154, so the corner
    // stops at 0 and the stereo window, clamped to 800 - 218 = 582, overlaps the spectrum.
    for (const auto& c : cases)
    {
        // When the spectrum is open already, the stereo tile starts at 1500 + 728 + 8 = 2236 and
        // is clamped to 1920 - 218 = 1702, while its top stays at 800. The waveform starts at
        // 1500, 1156 and ends at 1312, 832.
        const auto tiles = tileDetachedWindows (c.userArea, c.spectrum, stereo, waveform, c.pull);
        EXPECT_EQ (tiles.spectrum, c.expectedSpectrum) << c.name;
        EXPECT_EQ (tiles.stereo, c.expectedStereo) << c.name;
        EXPECT_EQ (tiles.waveform, c.expectedWaveform) << c.name;
    }
}

// As the pairs show, the file name depends on whether the title contains "Spectrum" with its
// capital: "Spectrumless" gets the spectrum's file, while the lower-case title and the empty one
// fall to the waveform's.
TEST (DetachedWindows, TitlesAreUtf8AndChooseTheSizeFile)
{
    for (const auto& [title, name] :
         { std::pair { utf32 (L"KORLUNE ORVEX \u2014 Spectrum"), "KorluneOrvexSpectrumWindow" },
           std::pair { utf32 (L"KORLUNE ORVEX \u2014 Waveform"), "KorluneOrvexWaveformWindow" },
           std::pair { utf32 (L"KORLUNE ORVEX \u2014 spectrum"), "KorluneOrvexWaveformWindow" },
           std::pair { utf32 (L"Spectrumless"), "KorluneOrvexSpectrumWindow" },
           std::pair { utf32 (L""), "KorluneOrvexWaveformWindow" } })
        EXPECT_EQ (sizePreferenceNameForTitle (title), juce::String (name)) << title;

    Preferences prefs;
    DetachedSpectrumWindow spectrum (prefs);
    DetachedWaveformWindow waveform (prefs);
    DetachedStereoWindow stereo;

    for (const auto& [window, title, file] :
         { std::tuple<juce::Component*, juce::String, korluneui::WindowSizePreferences*> {
               &spectrum, utf32 (L"KORLUNE ORVEX \u2014 Spectrum"), &spectrum.getSizePreferences() },
           std::tuple<juce::Component*, juce::String, korluneui::WindowSizePreferences*> {
               &waveform, utf32 (L"KORLUNE ORVEX \u2014 Waveform"), &waveform.getSizePreferences() },
           std::tuple<juce::Component*, juce::String, korluneui::WindowSizePreferences*> {
               &stereo, utf32 (L"KORLUNE ORVEX \u2014 Stereo"), &stereo.getSizePreferences() } })
    {
        EXPECT_EQ (window->getName(), title);
        EXPECT_EQ (window->getName().length(), title.length()) << "one character for the dash";
        // The text before the dash is 7 + 1 + 5 + 1 = 14 characters long, spaces included, so the
        // dash is the one at index 14.
        EXPECT_EQ (window->getName()[14], static_cast<juce::juce_wchar> (0x2014));
        EXPECT_FALSE (window->isVisible()) << title;
        // Being on the desktop and being visible are separate: the native window exists from
        // construction and stays hidden until the window is opened.
        EXPECT_TRUE (window->isOnDesktop()) << title;
        EXPECT_TRUE (window->isAlwaysOnTop()) << title;
        EXPECT_FALSE (window->getWantsKeyboardFocus()) << title;
        EXPECT_EQ (file->getStore().file.getParentDirectory(), korlune::platform::uiPrefsFolder());
    }

    EXPECT_EQ (spectrum.getSizePreferences().getStore().file.getFileName(), "KorluneOrvexSpectrumWindow.json");
    EXPECT_EQ (waveform.getSizePreferences().getStore().file.getFileName(), "KorluneOrvexWaveformWindow.json");
    EXPECT_EQ (stereo.getSizePreferences().getStore().file.getFileName(), "KorluneOrvexStereoWindow.json");
}

TEST (DetachedWindows, RestoreTheirSizeWithinTheirLimits)
{
    // Two outcomes have to be told apart. A stored size outside the plausible range, or a mode
    // that is not accepted, throws the whole record away and the default is used; a plausible size
    // is kept and brought within the window's limits.
    struct Case
    {
        Kind kind;
        // For example, 99 x 500 is refused for its width alone and gives 728 x 348, while 300 x
        // 150 is accepted and raised to the spectrum's minimum of 360 x 180. Mode 2 is accepted
        // and mode 3 is not.
        int width, height, mode;
        int expectedWidth, expectedHeight;
    };

    // The framework's border adds 4 pixels on each side to the content size.
    const Case cases[] = {
        { Kind::spectrum, 0, 0, 0, 728, 348 },
        { Kind::spectrum, 5000, 3000, 0, 4096, 2160 },
        { Kind::spectrum, 300, 150, 0, 360, 180 },
        { Kind::spectrum, 99, 500, 0, 728, 348 },
        { Kind::spectrum, 800, 10001, 0, 728, 348 },
        { Kind::spectrum, 800, 400, 3, 728, 348 },
        { Kind::spectrum, 800, 400, 2, 800, 400 },
        { Kind::waveform, 0, 0, 0, 608, 208 },
        { Kind::waveform, 5000, 3000, 0, 4096, 2160 },
        { Kind::waveform, 300, 150, 0, 300, 150 },
        { Kind::waveform, 200, 100, 1, 280, 130 },
        { Kind::waveform, 16385, 400, 0, 608, 208 },
        { Kind::stereo, 0, 0, 0, 218, 178 },
        { Kind::stereo, 3000, 2000, 0, 2180, 1780 },
        { Kind::stereo, 120, 120, 0, 178, 144 },
        // Another ratio is used as stored.
        { Kind::stereo, 400, 200, 0, 400, 200 },
        { Kind::stereo, 400, 99, 0, 218, 178 },
    };

    Preferences prefs;

    for (const auto& c : cases)
    {
        for (const auto* name :
             { "KorluneOrvexSpectrumWindow", "KorluneOrvexWaveformWindow", "KorluneOrvexStereoWindow" })
            setStoredSize (name, c.width, c.height, c.mode);

        // The size is read while the window is built, so the record has to be in place by now.
        const auto any = makeWindow (c.kind, prefs);
        const auto where = juce::String (kindName (c.kind)) + " " + juce::String (c.width) + " x "
            + juce::String (c.height) + " mode " + juce::String (c.mode);
        EXPECT_EQ (any.window->getWidth(), c.expectedWidth) << where;
        EXPECT_EQ (any.window->getHeight(), c.expectedHeight) << where;
        EXPECT_EQ (any.content->getBounds(), any.window->getLocalBounds().reduced (4)) << where;
        // A record marked dirty here would mean that just opening a window changes what is stored,
        // for instance 5000 x 3000 into the clamped 4096 x 2160.
        EXPECT_FALSE (sizeStore (c.kind == Kind::stereo         ? "KorluneOrvexStereoWindow"
                                     : c.kind == Kind::spectrum ? "KorluneOrvexSpectrumWindow"
                                                                : "KorluneOrvexWaveformWindow")
                          .dirty)
            << where << ": the size set while building is not recorded";
    }
}

TEST (DetachedWindows, SizesComeFromTheirFilesAndGoBackOnClose)
{
    const auto folder = korlune::platform::uiPrefsFolder();
    ASSERT_TRUE (folder.createDirectory().wasOk());

    struct Case
    {
        Kind kind;
        const char* file;
        // The stereo sizes keep the window's ratio: 436 x 356 is twice 218 x 178 and 327 x 267 is
        // one and a half times that. The other sizes lie within their windows' limits.
        int storedWidth, storedHeight, newWidth, newHeight;
    };

    const Case cases[] = {
        { Kind::spectrum, "KorluneOrvexSpectrumWindow.json", 900, 500, 1000, 600 },
        { Kind::waveform, "KorluneOrvexWaveformWindow.json", 700, 250, 640, 240 },
        { Kind::stereo, "KorluneOrvexStereoWindow.json", 436, 356, 327, 267 },
    };

    Preferences prefs;

    for (const auto& c : cases)
    {
        const auto file = folder.getChildFile (c.file);
        // The file holds the bare three fields, without the version and the size list that the
        // window writes itself; reading has to do without them.
        ASSERT_TRUE (file.replaceWithText ("{\"width\": " + juce::String (c.storedWidth)
                                           + ", \"height\": " + juce::String (c.storedHeight) + ", \"mode\": 0}"));
        {
            // The window lives just inside this block, because its destruction is what writes the
            // file. The check after the block would otherwise read the old text.
            const auto any = makeWindow (c.kind, prefs);
            EXPECT_EQ (any.window->getWidth(), c.storedWidth) << c.file;
            EXPECT_EQ (any.window->getHeight(), c.storedHeight) << c.file;
            any.window->setSize (c.newWidth, c.newHeight);
        }

        // Written when the window goes, without waiting for the save delay.
        const auto expected = "{\"version\": 1, \"width\": " + juce::String (c.newWidth) + ", \"height\": "
            + juce::String (c.newHeight) + ", \"mode\": 0, \"sizes\": [{\"width\": " + juce::String (c.newWidth)
            + ", \"height\": " + juce::String (c.newHeight) + ", \"mode\": 0}]}";
        EXPECT_EQ (file.loadFileAsString().trimEnd(), expected) << c.file;
    }
}

TEST (DetachedWindows, StereoBorderResizeKeepsTheRatio)
{
    DetachedStereoWindow window;
    auto* constrainer = window.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 2180.0 / 1780.0);
    // Multiplied crosswise to stay in integers: 218 * 1780 and 178 * 2180 are both 388040.
    EXPECT_EQ (window.getWidth() * 1780, window.getHeight() * 2180) << "the first window has the ratio";

    // Dragging the right border, then the bottom one.
    for (const auto& [proposed, right, bottom] :
         { std::tuple { R (0, 0, 500, 178), true, false }, std::tuple { R (0, 0, 500, 900), false, true },
           std::tuple { R (0, 0, 5000, 178), true, false } })
    {
        // The flags say which border is dragged, and so which side leads. With the right one, a
        // width of 500 gives a height of 500 * 1780 / 2180, about 408; with the bottom one, a
        // height of 900 gives a width of about 1102. The width of 5000 stops at 2180.
        constrainer->setBoundsForComponent (&window, proposed, false, false, bottom, right);
        const auto ratio = static_cast<double> (window.getWidth()) / window.getHeight();
        EXPECT_NEAR (ratio, 2180.0 / 1780.0, 0.01) << proposed.toString();
        EXPECT_LE (window.getWidth(), 2180);
        EXPECT_EQ (window.getSizePreferences().getStore().width, window.getWidth()) << "recorded";
    }
}

// The menu road needs a display (the framework's menus measure the screen): see the display tests.
TEST (DetachedWindows, EveryCloseRoadHidesOnceAndReportsOnce)
{
    using Road = std::function<void (AnyWindow&)>;
    // The roads differ in timing: triggerClick posts a message and acts when the loop runs, while
    // the key and the system close are called directly. The test therefore waits for the report
    // whichever road it takes.
    const std::pair<const char*, Road> roads[] = {
        { "close button", [] (AnyWindow& w) { w.closeButton->triggerClick(); } },
        { "escape",
          [] (AnyWindow& w) { EXPECT_TRUE (w.content->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))); } },
        { "system close", [] (AnyWindow& w) { w.window->userTriedToCloseWindow(); } },
    };

    Preferences prefs;

    for (const auto kind : { Kind::spectrum, Kind::stereo, Kind::waveform })
    {
        for (const auto& [roadName, road] : roads)
        {
            const auto where = juce::String (kindName (kind)) + ", " + roadName;
            auto any = makeWindow (kind, prefs);
            any.window->setVisible (true);
            CloseCounter counter;
            any.attach (counter);

            road (any);
            runLoopUntil ([&] { return counter.closes > 0; }, 1000.0);
            // The wait above ends with the first report; 20 ms more give a second one time to
            // arrive.
            runLoopFor (20);

            EXPECT_FALSE (any.window->isVisible()) << where;
            EXPECT_EQ (counter.closes, 1) << where;
            EXPECT_EQ (counter.visibilityChanges, 1) << where;
            EXPECT_TRUE (any.window->getContentComponent() == any.content) << where << ": kept, only hidden";
        }
    }
}

TEST (DetachedWindows, OtherKeysCloseNothing)
{
    Preferences prefs;

    for (const auto kind : { Kind::spectrum, Kind::stereo, Kind::waveform })
    {
        auto any = makeWindow (kind, prefs);
        any.window->setVisible (true);
        CloseCounter counter;
        any.attach (counter);

        // A false result tells the framework that the key was not used, so it can go on to the
        // component's parents.
        for (const auto& key : { juce::KeyPress ('a'), juce::KeyPress (juce::KeyPress::returnKey),
                                 juce::KeyPress (juce::KeyPress::spaceKey) })
            EXPECT_FALSE (any.content->keyPressed (key)) << kindName (kind) << " " << key.getTextDescription();

        EXPECT_TRUE (any.window->isVisible()) << kindName (kind);
        EXPECT_EQ (counter.closes, 0) << kindName (kind);
    }
}

namespace
{
// The session's operations for one kind of window.
struct SessionSlot
{
    Kind kind;
    std::function<void (OrvexSession&, juce::Component&)> open;
    // Gives null once the deferred close has run, so a pointer kept from before must not be used
    // after that.
    std::function<juce::ResizableWindow*(OrvexSession&)> get;
    std::function<juce::Button&(OrvexEditor&)> detachButton;
};

const SessionSlot sessionSlots[] = {
    { Kind::spectrum, [] (OrvexSession& s, juce::Component& a) { s.openSpectrumWindow (a); },
      [] (OrvexSession& s) -> juce::ResizableWindow* { return s.getSpectrumWindow(); },
      [] (OrvexEditor& e) -> juce::Button& { return e.getSpectrumPanel().getDetachButton(); } },
    { Kind::stereo, [] (OrvexSession& s, juce::Component& a) { s.openStereoWindow (a); },
      [] (OrvexSession& s) -> juce::ResizableWindow* { return s.getStereoWindow(); },
      [] (OrvexEditor& e) -> juce::Button& { return e.getStereoPanel().getDetachButton(); } },
    { Kind::waveform, [] (OrvexSession& s, juce::Component& a) { s.openWaveformWindow (a); },
      [] (OrvexSession& s) -> juce::ResizableWindow* { return s.getWaveformWindow(); },
      [] (OrvexEditor& e) -> juce::Button& { return e.getWaveformPanel().getDetachButton(); } },
};

void closeByUser (juce::ResizableWindow& window)
{
    window.userTriedToCloseWindow();
}

// The slot's window opened from an editor that then closed, on screen alone.
juce::ResizableWindow* openAlone (SessionRig& rig, const SessionSlot& slot)
{
    auto editor = rig.makeEditor();
    // The editor serves as the anchor for placement and is then destroyed; the window belongs to
    // the session and outlives it.
    slot.open (*rig.session, *editor);
    auto* window = slot.get (*rig.session);
    editor.reset();
    // The rig's set of shown windows takes the place of a real screen: the tests take windows out
    // or put them back to act out minimising and restoring.
    rig.show (window);
    return window;
}
} // namespace

TEST (SessionWindows, AClosedWindowGoesOnlyAfterTheLoopRan)
{
    for (const auto& slot : sessionSlots)
    {
        SessionRig rig;
        auto editor = rig.makeEditor();
        const auto where = kindName (slot.kind);

        slot.open (*rig.session, *editor);
        auto* window = slot.get (*rig.session);
        ASSERT_NE (window, nullptr) << where;
        EXPECT_TRUE (window->isVisible()) << where;
        EXPECT_TRUE (slot.detachButton (*editor).getToggleState()) << where;

        // Opening again reuses the window.
        slot.open (*rig.session, *editor);
        EXPECT_EQ (slot.get (*rig.session), window) << where;

        closeByUser (*window);
        // Closing has two steps. The request hides the window at once, and a later step from the
        // message loop destroys it; until then the session still returns it and the detach button
        // stays on.
        EXPECT_EQ (slot.get (*rig.session), window) << where << ": still there, hidden";
        EXPECT_FALSE (window->isVisible()) << where;
        EXPECT_TRUE (slot.detachButton (*editor).getToggleState()) << where << ": on until it is gone";

        // The safe pointer turns null when the component is deleted. The raw pointer would dangle
        // without a sign, so the wait uses this one.
        juce::Component::SafePointer<juce::Component> watch (window);
        EXPECT_TRUE (runLoopUntil ([&] { return watch == nullptr; })) << where;
        EXPECT_EQ (slot.get (*rig.session), nullptr) << where;
        EXPECT_FALSE (slot.detachButton (*editor).getToggleState()) << where;
    }
}

TEST (SessionWindows, AWindowLeftAloneIsWatchedSoItsRestoreRestartsTheTick)
{
    for (const auto& slot : sessionSlots)
    {
        const auto where = kindName (slot.kind);
        SessionRig rig;
        auto* window = openAlone (rig, slot);
        ASSERT_TRUE (rig.session->isTicking()) << where;

        // Minimised with the editor closed: the tick stops, the watcher stays.
        rig.shown.erase (window);
        // Taking the window out of the set tells the session nothing; it finds out in this tick,
        // and stops ticking because no window or editor is left on screen.
        rig.tick();
        EXPECT_FALSE (rig.session->isTicking()) << where;
        EXPECT_FALSE (rig.state().uiActive.load()) << where;
        EXPECT_TRUE (rig.session->isWatching()) << where;

        // Restored: nothing but the watcher's own timer notices.
        rig.shown.insert (window);
        // No tick is called by hand here, as that could hide a watcher that does not work.
        EXPECT_TRUE (runLoopUntil ([&] { return rig.session->isTicking(); }, 1000.0))
            << where << ": the restored window stays frozen";
        EXPECT_TRUE (rig.state().uiActive.load()) << where;
    }
}

TEST (SessionWindows, WithTheEditorClosedARestoredStateReachesTheWindowsOnTheNextTick)
{
    SessionRig rig;
    auto editor = rig.makeEditor();
    editor->openAllDetachedWindows();
    editor.reset();

    auto* spectrum = rig.session->getSpectrumWindow();
    auto* stereo = rig.session->getStereoWindow();
    auto* waveform = rig.session->getWaveformWindow();
    for (const juce::Component* w :
         { (juce::Component*)spectrum, (juce::Component*)stereo, (juce::Component*)waveform })
        rig.show (w);
    rig.tick();
    // Known starting values that differ from those restored below (0 and 3), so that the later
    // checks see a change.
    ASSERT_EQ (waveform->getPanel().windowIndex, 2);
    ASSERT_EQ (stereo->getKorluneLookAndFeel().colourMap, 0);

    // One setting at a time: a new colour map lays the panels out again, history length included.
    const auto restore = [&rig] (const char* attribute, int value)
    {
        // The state carries a single attribute and travels in the binary form a host hands back,
        // through the same call a host uses.
        juce::XmlElement state ("BexilOrvex");
        state.setAttribute (attribute, value);
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (state, block);
        rig.processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
        rig.tick();
    };

    restore ("waveformWindow", 0);
    EXPECT_EQ (waveform->getPanel().windowIndex, 0) << "the detached waveform keeps its old history";
    EXPECT_EQ (rig.session->getLastRequest().historySeconds, 1.0f);

    restore ("colourMap", 3);
    EXPECT_EQ (spectrum->getKorluneLookAndFeel().colourMap, 3);
    EXPECT_EQ (stereo->getKorluneLookAndFeel().colourMap, 3);
    EXPECT_EQ (waveform->getKorluneLookAndFeel().colourMap, 3);
    EXPECT_EQ (korluneui::Theme::forComponent (waveform->getPanel()).colourMap, 3) << "the panels draw with it";
    EXPECT_FALSE (uiPrefsFile (uiPrefsName).existsAsFile()) << "a restored map is not the user's choice";
}

TEST (SessionWindows, TwoCloseRequestsDestroyOnceAndAReopenKeepsTheWindow)
{
    for (const auto& slot : sessionSlots)
    {
        SessionRig rig;
        juce::Component anchor;
        anchor.setBounds (100, 100, 480, 190);
        const auto where = kindName (slot.kind);

        // Two roads before the loop runs: the second close step finds nothing to do.
        slot.open (*rig.session, anchor);
        auto* first = slot.get (*rig.session);
        first->userTriedToCloseWindow();
        first->userTriedToCloseWindow();
        runLoopFor (50);
        EXPECT_EQ (slot.get (*rig.session), nullptr) << where;

        // A reopen before the close step runs shows the same window again, placed anew.
        slot.open (*rig.session, anchor);
        auto* second = slot.get (*rig.session);
        // Moved away from the anchor, so that ending up at 100 + 480 + 6 = 586 shows that the
        // reopen placed it again.
        second->setTopLeftPosition (900, 700);
        second->userTriedToCloseWindow();
        // The window is hidden at this moment and its close step is still waiting. Reopening has
        // to make that step harmless, or the window would vanish from under the user in the next
        // turn of the loop.
        slot.open (*rig.session, anchor);
        EXPECT_EQ (slot.get (*rig.session), second) << where;
        EXPECT_TRUE (second->isVisible()) << where;
        EXPECT_EQ (second->getPosition(), juce::Point<int> (586, 100)) << where;

        runLoopFor (50);
        EXPECT_EQ (slot.get (*rig.session), second) << where << ": the pending step leaves it open";
        EXPECT_TRUE (second->isVisible()) << where;
    }
}

TEST (SessionWindows, AnOpenWindowIsReThemedOnlyWhenTheThemeOrMapChanged)
{
    SessionRig rig;
    juce::Component anchor;
    // Theming sets the background, so a marker colour that survives shows that no theming took
    // place, and one that is gone shows that it did.
    const auto marked = juce::Colours::hotpink;

    rig.session->setTheme (2, false);
    rig.session->openSpectrumWindow (anchor);
    rig.session->openStereoWindow (anchor);
    auto* spectrum = rig.session->getSpectrumWindow();
    auto* stereo = rig.session->getStereoWindow();
    EXPECT_EQ (spectrum->getKorluneLookAndFeel().themeIndex, 2);
    EXPECT_EQ (stereo->getBackgroundColour(), paletteFor (*stereo).window);

    // The same theme again: the window is left alone, background included.
    spectrum->setBackgroundColour (marked);
    stereo->setBackgroundColour (marked);
    spectrum->setTopLeftPosition (40, 50);
    rig.session->openSpectrumWindow (anchor);
    rig.session->openStereoWindow (anchor);
    EXPECT_EQ (spectrum->getBackgroundColour(), marked);
    EXPECT_EQ (stereo->getBackgroundColour(), marked);
    EXPECT_EQ (spectrum->getPosition(), juce::Point<int> (40, 50)) << "a visible window is not moved";

    // A new theme and a new map reach the open windows.
    rig.session->setTheme (0, false);
    rig.session->setColourMap (5, false);
    EXPECT_EQ (spectrum->getKorluneLookAndFeel().themeIndex, 0);
    EXPECT_EQ (stereo->getKorluneLookAndFeel().colourMap, 5);
    EXPECT_EQ (stereo->getBackgroundColour(), paletteFor (*stereo).window);
    EXPECT_NE (stereo->getBackgroundColour(), marked);
}

TEST (SessionWindows, HidingAndShowingAWindowReachTheSessionAtOnce)
{
    for (const auto& slot : sessionSlots)
    {
        const auto where = kindName (slot.kind);
        SessionRig rig;
        auto* window = openAlone (rig, slot);
        ASSERT_TRUE (rig.session->isTicking()) << where;

        // No tick and no watcher call in between: the window's own report does it.
        rig.shown.erase (window);
        // The set is changed first, since the session looks at it in answer to the window's
        // report. The other way round it would still see the window as shown, and no later tick
        // would put that right.
        window->setVisible (false);
        EXPECT_FALSE (rig.session->isTicking()) << where;
        EXPECT_FALSE (rig.state().uiActive.load()) << where;

        rig.shown.insert (window);
        window->setVisible (true);
        EXPECT_TRUE (rig.session->isTicking()) << where;
        EXPECT_TRUE (rig.state().uiActive.load()) << where;
    }
}

TEST (SessionWindows, AClosePendingWhenTheSessionGoesIsTheSessionsToFinish)
{
    const auto folder = korlune::platform::uiPrefsFolder();
    ASSERT_TRUE (folder.createDirectory().wasOk());

    for (const auto& slot : sessionSlots)
    {
        const auto where = kindName (slot.kind);
        // Counted in each round before anything is opened, so the comparison shows that the
        // session left no window behind on the desktop.
        const auto windowsBefore = juce::Desktop::getInstance().getNumComponents();
        SessionRig rig;
        juce::Component anchor;
        slot.open (*rig.session, anchor);
        auto* window = slot.get (*rig.session);
        // Gives the window a size that differs from the one it was built with, so there is
        // something to write: a width of 728 becomes 748.
        window->setSize (window->getWidth() + 20, window->getHeight() + 20);
        const auto size = window->getBounds().getWidth();
        const auto file = folder.getChildFile (slot.kind == Kind::spectrum     ? "KorluneOrvexSpectrumWindow.json"
                                                   : slot.kind == Kind::stereo ? "KorluneOrvexStereoWindow.json"
                                                                               : "KorluneOrvexWaveformWindow.json");
        juce::Component::SafePointer<juce::Component> watch (window);
        // Leaves the close step waiting in the message queue; the loop must not run before the
        // session goes, or the ordinary close would be tested instead.
        window->userTriedToCloseWindow();

        // The session takes the hidden window with it at once, and its new size goes to its file.
        rig.session.reset();
        EXPECT_EQ (watch, nullptr) << where;
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore) << where;
        EXPECT_TRUE (file.loadFileAsString().contains ("\"width\": " + juce::String (size))) << where;

        // The step, run now, has nothing left to touch.
        runLoopFor (50);
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore) << where;
    }
}
} // namespace orvex
