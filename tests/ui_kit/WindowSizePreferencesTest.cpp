/*
 * Checks how window sizes are remembered in one JSON file per window name. A WindowSizePreferences
 * loads its store from that file, takes sizes through recordSize once startTracking has been
 * called, and writes them when its timer runs out, on flush or on destruction. Owners with the
 * same name share one store, and its dirty flag tells whether a change still has to be written.
 * The tests place files in the preferences folder themselves, then compare the store in memory and
 * the exact bytes on disk.
 */
#include "platform/UserFolders.h"
#include "ui_kit/WindowSizePreferences.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using korluneui::WindowSizePreferences;
using Record = WindowSizePreferences::SizeRecord;

namespace
{
// The folder is looked up on each call, so after pointPrefsAt this helper follows the new
// location.
juce::File sizeFile (const juce::String& name)
{
    return korlune::platform::uiPrefsFolder().getChildFile (name + ".json");
}

// Takes raw bytes so that a byte-order mark or malformed UTF-8 reaches the file unchanged. A
// failed ASSERT here returns from this helper alone; the calling test is marked as failed but
// carries on.
void writeSizeFile (const juce::String& name, const std::string& bytes)
{
    const auto file = sizeFile (name);
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
}

// A file that can't be read gives an empty string, which then fails the comparison with the
// expected text.
std::string fileBytes (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data.toString().toStdString();
}

bool sameRecord (const Record& a, const Record& b)
{
    return a.width == b.width && a.height == b.height && a.mode == b.mode;
}

::testing::AssertionResult storeHolds (const WindowSizePreferences::Store& s, Record top, Record m0, Record m1,
                                       Record m2)
{
    // The top-level size is the last one used, and sizes holds one record per mode. They are
    // compared separately because they can differ for the same mode.
    if (sameRecord ({ s.width, s.height, s.mode }, top) && sameRecord (s.sizes[0], m0) && sameRecord (s.sizes[1], m1)
        && sameRecord (s.sizes[2], m2))
        return ::testing::AssertionSuccess();

    // Prints a record as width x height / mode, for example 1200x703/1, so that a failure shows
    // the complete store on one line.
    const auto show = [] (const Record& r)
    { return std::to_string (r.width) + "x" + std::to_string (r.height) + "/" + std::to_string (r.mode); };
    return ::testing::AssertionFailure() << "store holds " << show ({ s.width, s.height, s.mode }) << " ["
                                         << show (s.sizes[0]) << ", " << show (s.sizes[1]) << ", " << show (s.sizes[2])
                                         << "]";
}

// Sets the variable for the whole process and replaces any earlier value. Call it before opening
// the preferences that should use the new folder.
void pointPrefsAt (const juce::File& folder)
{
    ::setenv (korlune::platform::uiPrefsFolderVariable, folder.getFullPathName().toRawUTF8(), 1);
}

// Serves both as input for loading and as the exact text expected from a write, so the reader and
// the writer are held to the same format.
const std::string editorExample =
    R"({"version": 1, "width": 1200, "height": 703, "mode": 1, "sizes": [{"width": 480, "height": 190, "mode": 0}, {"width": 1200, "height": 703, "mode": 1}]})";
} // namespace

TEST (WindowSizePreferences, LoadKeepsOnlyUsableRecords)
{
    // A default record stands for an empty slot. Its size of 0 x 0 is below the minimum, so it
    // can't be confused with a stored size.
    const Record none;
    struct Case
    {
        const char* what;
        std::string text;
        // A usable top-level record also fills the slot of its mode, and entries in sizes are
        // applied after it. In "later duplicates win" slot 0 goes from 480x190 to 500x200, skips
        // the entry of width 50 and ends at 600x300, while the top record stays 480x190.
        Record top, m0, m1, m2;
    };
    // Accepted are widths from 100 to 16384, heights from 100 to 10000 and modes 0 to 2. The big
    // numbers are chosen so that wrapping to 32 bits would yield a valid value: 4294967396 is 2^32
    // + 100 and would read as width 100, -4294966896 would read as height 400, and 4294967297 as
    // mode 1. One unusable value drops its own record and leaves the others alone.
    const Case cases[] = {
        { "the editor's example", editorExample, { 1200, 703, 1 }, { 480, 190, 0 }, { 1200, 703, 1 }, none },
        { "width 99", R"({"version": 1, "width": 99, "height": 500, "mode": 0, "sizes": []})", none, none, none, none },
        { "largest size",
          R"({"width": 16384, "height": 10000, "mode": 0})",
          { 16384, 10000, 0 },
          { 16384, 10000, 0 },
          none,
          none },
        { "smallest size, mode 2",
          R"({"width": 100, "height": 100, "mode": 2})",
          { 100, 100, 2 },
          none,
          none,
          { 100, 100, 2 } },
        { "width 16385", R"({"width": 16385, "height": 500, "mode": 0})", none, none, none, none },
        { "height 10001", R"({"width": 500, "height": 10001, "mode": 0})", none, none, none, none },
        { "mode 3", R"({"width": 500, "height": 500, "mode": 3})", none, none, none, none },
        { "mode -1", R"({"width": 500, "height": 500, "mode": -1})", none, none, none, none },
        { "missing keys", R"({"width": 500})", none, none, none, none },
        { "bad top, good sizes entry",
          R"({"width": 5, "height": 5, "mode": 0, "sizes": [{"width": 800, "height": 400, "mode": 1}]})",
          none,
          none,
          { 800, 400, 1 },
          none },
        { "later duplicates win",
          R"({"width": 480, "height": 190, "mode": 0, "sizes": [{"width": 500, "height": 200, "mode": 0}, {"width": 50, "height": 200, "mode": 0}, {"width": 600, "height": 300, "mode": 0}]})",
          { 480, 190, 0 },
          { 600, 300, 0 },
          none,
          none },
        { "non-objects in sizes",
          R"({"sizes": [5, "x", [1, 2], null, true, {"width": 700, "height": 300, "mode": 2}]})",
          none,
          none,
          none,
          { 700, 300, 2 } },
        { "sizes not an array", R"({"sizes": {"width": 700, "height": 300, "mode": 2}})", none, none, none, none },
        { "top level is an array", R"([{"width": 500, "height": 400, "mode": 0}])", none, none, none, none },
        { "top level is a number", "500", none, none, none, none },
        // Values are read the framework's way: text and fractions convert, booleans are 0 or 1.
        { "width as text",
          R"({"width": "500", "height": " 400", "mode": "1"})",
          { 500, 400, 1 },
          none,
          { 500, 400, 1 },
          none },
        { "text with trailing characters",
          R"({"width": "800px", "height": "400.9", "mode": "-0"})",
          { 800, 400, 0 },
          { 800, 400, 0 },
          none,
          none },
        { "text that is no number", R"({"width": "wide", "height": 400, "mode": 0})", none, none, none, none },
        { "mode as bool",
          R"({"width": 500, "height": 400, "mode": true})",
          { 500, 400, 1 },
          none,
          { 500, 400, 1 },
          none },
        { "fractions are truncated",
          R"({"width": 800.5, "height": 400.99, "mode": 0.7})",
          { 800, 400, 0 },
          { 800, 400, 0 },
          none,
          none },
        { "integral numbers in float form",
          R"({"width": 500.0, "height": 4e2, "mode": 1.0})",
          { 500, 400, 1 },
          none,
          { 500, 400, 1 },
          none },
        { "width 99.9 truncates below the minimum", R"({"width": 99.9, "height": 400, "mode": 0})", none, none, none,
          none },
        // Values outside the int range make their record unusable instead of reading as 0 or wrapping.
        { "width past 32 bits", R"({"width": 4294967396, "height": 400, "mode": 0})", none, none, none, none },
        { "huge height", R"({"width": 500, "height": 1e300, "mode": 0})", none, none, none, none },
        { "negative past 32 bits", R"({"sizes": [{"width": 500, "height": -4294966896, "mode": 0}]})", none, none, none,
          none },
        { "mode past 32 bits skips the record",
          R"({"width": 500, "height": 400, "mode": 4294967297, "sizes": [{"width": 500, "height": 400, "mode": 2147483648}, {"width": 600, "height": 300, "mode": 1}]})",
          none,
          none,
          { 600, 300, 1 },
          none },
        { "mode as a fraction past 32 bits", R"({"width": 500, "height": 400, "mode": -2147483649.5})", none, none,
          none, none },
        { "width as text past 32 bits", R"({"width": "4294967396", "height": 400, "mode": 0})", none, none, none,
          none },
        { "mode as text past 64 bits", R"({"width": 500, "height": 400, "mode": "-99999999999999999999999"})", none,
          none, none, none },
        { "digits beyond 64 bits", R"({"width": 123456789012345678901234567890, "height": 400, "mode": 0})", none, none,
          none, none },
        { "byte-order mark",
          "\xef\xbb\xbf"
          R"({"width": 500, "height": 400, "mode": 0})",
          { 500, 400, 0 },
          { 500, 400, 0 },
          none,
          none },
        { "broken JSON", R"({"width": 500, "height": 400,)", none, none, none, none },
        { "empty file", "", none, none, none, none },
        { "invalid UTF-8", "{\"width\": 500, \"height\": 400, \"mode\": 0, \"x\": \"\xc3\x28\"}", none, none, none,
          none },
        { "deep nesting", std::string (200000, '['), none, none, none, none },
    };

    int index = 0;
    for (const auto& c : cases)
    {
        // A new name for each case gives it a file and a store of its own, so nothing carries over
        // from the case before.
        const auto name = "Load" + juce::String (index++);
        writeSizeFile (name, c.text);
        WindowSizePreferences prefs (name);
        EXPECT_TRUE (storeHolds (prefs.getStore(), c.top, c.m0, c.m1, c.m2)) << c.what;
        // Loading must not count as a change, even when records were dropped. Otherwise opening a
        // window would be enough to rewrite its file.
        EXPECT_FALSE (prefs.getStore().dirty) << c.what;
    }

    // A missing file gives the same empty store as an unusable one.
    WindowSizePreferences missing ("NoSuchWindow");
    EXPECT_TRUE (storeHolds (missing.getStore(), none, none, none, none));
    EXPECT_FALSE (WindowSizePreferences::isValidSize (0, 0, 0));
}

TEST (WindowSizePreferences, WritesTheExactFileTextIntoANewFolder)
{
    // Neither of the two nested folders exists yet, so the write has to create both levels.
    const auto folder = korlune::platform::uiPrefsFolder().getChildFile ("not yet").getChildFile ("there");
    pointPrefsAt (folder);
    ASSERT_FALSE (folder.exists());

    {
        WindowSizePreferences prefs ("KorluneOrvexWindow");
        // Recording is ignored until this call. The 400 x 150 given here is not stored: the
        // expected file has 480 x 190 for mode 0 and no trace of it.
        prefs.startTracking (400, 150, 0);
        prefs.recordSize (480, 190, 0);
        // The last recorded size becomes the top-level one, while the earlier size for mode 0
        // stays in the list. That is how the two calls add up to the example text.
        prefs.recordSize (1200, 703, 1);
        prefs.flush();
        EXPECT_FALSE (prefs.getStore().dirty);
    }

    const auto file = folder.getChildFile ("KorluneOrvexWindow.json");
    EXPECT_EQ (fileBytes (file), editorExample);
    // Nothing but the file itself is left behind.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"),
               1);
    // Searches for dot files separately, because a temporary file left over from writing could be
    // hidden.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, ".*"), 0);

    {
        // No flush and no message loop in this block, so the timer can't fire and only the
        // destructor is left to write.
        WindowSizePreferences prefs ("KorluneOrvexStereoWindow");
        prefs.startTracking (300, 300, 0);
        prefs.recordSize (640, 480, 0);
    } // the destructor writes the pending change at once

    // There is one entry in sizes although three modes exist: modes without a size are left out of
    // the file.
    EXPECT_EQ (
        fileBytes (folder.getChildFile ("KorluneOrvexStereoWindow.json")),
        R"({"version": 1, "width": 640, "height": 480, "mode": 0, "sizes": [{"width": 640, "height": 480, "mode": 0}]})");
}

TEST (WindowSizePreferences, RecordsOnlyTrackedUsableChanges)
{
    writeSizeFile ("Quiet", R"({"width": 800, "height": 400, "mode": 0})");
    WindowSizePreferences prefs ("Quiet");
    // A reference to the live store, so the checks below see every later change without fetching
    // it again.
    const auto& store = prefs.getStore();

    prefs.recordSize (1000, 500, 0); // before startTracking
    EXPECT_FALSE (store.dirty);
    EXPECT_EQ (store.width, 800);

    // Starting to track at 500 x 300 must neither replace the loaded 800 x 400 nor mark the store
    // dirty, which the loop and the check after it confirm.
    prefs.startTracking (500, 300, 0);
    // Each entry breaks a single limit, mostly by one: 99 and 16385 for width, 99 and 10001 for
    // height, 3 and -1 for mode. The mode selects one of three slots, so an unchecked value would
    // reach outside them.
    const Record rejected[] = { { 99, 400, 0 },  { 16385, 400, 0 }, { 800, 99, 0 },    { 800, 10001, 0 },
                                { 900, 400, 3 }, { 900, 400, -1 },  { 900, 400, 1000 } };
    for (const auto& r : rejected)
    {
        prefs.recordSize (r.width, r.height, r.mode);
        EXPECT_FALSE (store.dirty) << r.width << "x" << r.height << " mode " << r.mode;
    }
    EXPECT_TRUE (storeHolds (store, { 800, 400, 0 }, { 800, 400, 0 }, {}, {}));

    // The size the file already holds is no change.
    prefs.recordSize (800, 400, 0);
    EXPECT_FALSE (store.dirty);

    // A size for mode 1 changes the top-level record and slot 1. Slot 0 keeps 800 x 400, which
    // lets each mode return to its own size.
    prefs.recordSize (1000, 500, 1);
    EXPECT_TRUE (store.dirty);
    EXPECT_TRUE (storeHolds (store, { 1000, 500, 1 }, { 800, 400, 0 }, { 1000, 500, 1 }, {}));
    // The change is held in memory and the timer started; nothing has been written at this point.
    EXPECT_TRUE (prefs.isTimerRunning());
}

TEST (WindowSizePreferences, QuickResizesWriteOnce250msAfterTheLast)
{
    const std::string stored =
        R"({"version": 1, "width": 640, "height": 360, "mode": 0, "sizes": [{"width": 640, "height": 360, "mode": 0}]})";
    writeSizeFile ("Drag", stored);
    const auto file = sizeFile ("Drag");
    // The sequence ends at the stored size, so the file's bytes look the same before and after the
    // write. The identifier reveals it, because a write puts a new file in place of the old one.
    const auto originalId = file.getFileIdentifier();

    WindowSizePreferences prefs ("Drag");
    prefs.startTracking (640, 360, 0);
    prefs.recordSize (800, 400, 0);
    prefs.recordSize (700, 380, 0);
    // Returning to the stored size does not cancel the pending write. The intermediate sizes
    // already made the store dirty, and one write is still expected.
    prefs.recordSize (640, 360, 0); // back to the stored size
    // Taken after the last call has started the timer, so the measured delay can come out slightly
    // shorter than the real one.
    const auto lastChange = juce::Time::getMillisecondCounterHiRes();

    // The save delay is the countdown of the owner's timer: its interval bounds the delay from
    // above without a wall clock. The loop below bounds it from below.
    EXPECT_TRUE (prefs.isTimerRunning());
    EXPECT_EQ (prefs.getTimerInterval(), 250);

    int writes = 0;
    double firstWriteAfter = -1.0;
    auto seenId = originalId;
    auto* mm = juce::MessageManager::getInstance();

    // Runs for the full two seconds instead of stopping at the first write, so that a second write
    // would be noticed.
    while (juce::Time::getMillisecondCounterHiRes() - lastChange < 2000.0)
    {
        // JUCE delivers timer callbacks from the message loop, so the timer can't fire unless the
        // loop is run. Slices of 5 ms also set how precisely a write is timed.
        mm->runDispatchLoopUntil (5);
        const auto id = file.getFileIdentifier();
        if (id != seenId)
        {
            seenId = id;
            // The post-increment makes this true for the first write alone; later ones are counted
            // but do not move the time.
            if (writes++ == 0)
                firstWriteAfter = juce::Time::getMillisecondCounterHiRes() - lastChange;
        }
    }

    EXPECT_EQ (writes, 1);
    // The limit is 10 ms under the 250 ms interval because the clock was read after the timer had
    // started.
    EXPECT_GE (firstWriteAfter, 240.0);
    EXPECT_EQ (fileBytes (file), stored);
    EXPECT_FALSE (prefs.getStore().dirty);
    // The timer must stop after writing, or it would go on firing every 250 ms with nothing to
    // save.
    EXPECT_FALSE (prefs.isTimerRunning());
}

TEST (WindowSizePreferences, OwnersOfOneNameShareTheStore)
{
    // Created before its file exists, so the shared store starts out empty. The file written next
    // is there to show whether a second owner reads it.
    auto first = std::make_unique<WindowSizePreferences> ("Shared");
    writeSizeFile ("Shared", R"({"width": 900, "height": 500, "mode": 0})");

    auto second = std::make_unique<WindowSizePreferences> ("Shared");
    EXPECT_EQ (&first->getStore(), &second->getStore());
    EXPECT_EQ (second->getStore().width, 0); // the file is not read again

    WindowSizePreferences other ("NotShared");
    EXPECT_NE (&other.getStore(), &first->getStore());

    second->startTracking (300, 300, 0);
    second->recordSize (1000, 600, 0);
    // With this timer stopped, the write that follows can only come from first, which recorded
    // nothing itself.
    second->stopTimer();
    EXPECT_EQ (first->getStore().width, 1000);

    first->flush(); // either owner writes the shared change
    EXPECT_FALSE (second->getStore().dirty);
    EXPECT_EQ (
        fileBytes (sizeFile ("Shared")),
        R"({"version": 1, "width": 1000, "height": 600, "mode": 0, "sizes": [{"width": 1000, "height": 600, "mode": 0}]})");

    // A later owner gets the in-memory values, unsaved changes included.
    second->recordSize (1100, 650, 0);
    second->stopTimer();
    // The file now says 200 x 200 while memory holds an unsaved 1100 x 650. The third owner must
    // get the values in memory, still marked dirty.
    writeSizeFile ("Shared", R"({"width": 200, "height": 200, "mode": 0})");
    WindowSizePreferences third ("Shared");
    EXPECT_EQ (third.getStore().width, 1100);
    EXPECT_TRUE (third.getStore().dirty);
    // The pending change was recorded through second, yet the departure of first is enough to
    // write it. It replaces the 200 x 200 placed on disk above.
    first.reset(); // an owner going away writes what is pending
    EXPECT_FALSE (third.getStore().dirty);
    EXPECT_EQ (
        fileBytes (sizeFile ("Shared")),
        R"({"version": 1, "width": 1100, "height": 650, "mode": 0, "sizes": [{"width": 1100, "height": 650, "mode": 0}]})");
}

TEST (WindowSizePreferences, FailedWritesKeepTheOldFileAndStayDirty)
{
    // A folder that cannot be created: its parent is a plain file.
    const auto blocker = korlune::platform::uiPrefsFolder().getChildFile ("blocker");
    ASSERT_TRUE (blocker.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    // The path runs through a plain file, so creating the folder fails for any user, root
    // included.
    pointPrefsAt (blocker.getChildFile ("prefs"));
    {
        WindowSizePreferences prefs ("Blocked");
        prefs.startTracking (300, 300, 0);
        prefs.recordSize (800, 400, 0);
        prefs.flush();
        // The store stays dirty after the failure, so the change isn't lost and a later write can
        // still save it.
        EXPECT_TRUE (prefs.getStore().dirty);
    }

    // A folder without write permission. Root ignores permissions, so a root run drops to an
    // unprivileged user for the write.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("orvex-readonly-" + juce::Uuid().toString());
    ASSERT_TRUE (folder.createDirectory().wasOk());
    // Mode 0755 lets another user enter and read the folder, which the unprivileged part below
    // needs when the test was started as root.
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0755), 0);
    pointPrefsAt (folder);

    const std::string old =
        R"({"version": 1, "width": 640, "height": 360, "mode": 0, "sizes": [{"width": 640, "height": 360, "mode": 0}]})";
    writeSizeFile ("Locked", old);
    ::chmod (sizeFile ("Locked").getFullPathName().toRawUTF8(), 0644);

    {
        WindowSizePreferences prefs ("Locked");
        prefs.startTracking (640, 360, 0);
        prefs.recordSize (1024, 768, 0);
        // Stops the automatic write, so that the flush calls below are the ones being tested.
        prefs.stopTimer();

        // Without write permission on the folder no file can be created, renamed or replaced in
        // it, even though the existing file has its own permissions.
        ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0555), 0);
        const bool root = ::geteuid() == 0;
        // Only the effective user id changes, so the process can return to root afterwards. 65534
        // is the id commonly used for an unprivileged user.
        if (root && ::seteuid (65534) != 0)
        {
            ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
            // The folder has to be made writable again first, since its contents can't be deleted
            // otherwise.
            folder.deleteRecursively();
            GTEST_SKIP() << "cannot drop root privileges here";
        }

        prefs.flush();
        // The result is kept in a local and checked later, so that root is restored before any
        // assertion can end the test.
        const bool stillDirty = prefs.getStore().dirty;

        if (root)
        {
            // This one is fatal because the steps after it change permissions and files that
            // belong to root.
            ASSERT_EQ (::seteuid (0), 0);
        }

        EXPECT_TRUE (stillDirty);
        EXPECT_EQ (fileBytes (sizeFile ("Locked")), old);
        // One file means that the failed attempt left no temporary file beside the old one.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, "*"), 1);

        // Once the folder is writable again, the next flush retries and succeeds.
        ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0755), 0);
        prefs.flush();
        EXPECT_FALSE (prefs.getStore().dirty);
    }

    // Read after the owner has gone, so this is the final content: the size that failed the first
    // time has replaced 640 x 360.
    EXPECT_EQ (
        fileBytes (sizeFile ("Locked")),
        R"({"version": 1, "width": 1024, "height": 768, "mode": 0, "sizes": [{"width": 1024, "height": 768, "mode": 0}]})");
    folder.deleteRecursively();
}
