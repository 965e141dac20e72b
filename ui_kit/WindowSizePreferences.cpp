#include "ui_kit/WindowSizePreferences.h"

#include "platform/UserFolders.h"
#include "platform/SafeJson.h"
#include "platform/Utf8.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace korluneui
{
namespace
{
// A real size file is a few hundred bytes; anything far larger is not one of ours.
constexpr juce::int64 maxFileBytes = 64 * 1024;
// Checked before parsing. The text written by fileText nests three deep: an object, an array and
// the records in it.
constexpr int maxNesting = 16;

std::vector<std::shared_ptr<WindowSizePreferences::Store>>& storeRegistry()
{
    // Entries are not removed, so a Store outlives its owners and a window opened again under the
    // same name finds its size without reading the file.
    static std::vector<std::shared_ptr<WindowSizePreferences::Store>> registry;
    return registry;
}

// The value of `key` read the framework's way (a missing key is 0, text "800" is 800, 800.5 is
// 800, true is 1), except where that conversion is undefined or wraps: a number or a text whose
// value lies outside the int range, or a number that is not finite, gives no value at all, and
// the record holding it is unusable.
std::optional<int> readInteger (const juce::DynamicObject& object, const char* key)
{
    constexpr auto lowest = static_cast<juce::int64> (std::numeric_limits<int>::min());
    constexpr auto highest = static_cast<juce::int64> (std::numeric_limits<int>::max());
    const auto& v = object.getProperty (key);

    if (v.isInt64())
    {
        const auto i = static_cast<juce::int64> (v);
        return i >= lowest && i <= highest ? std::optional<int> (static_cast<int> (i)) : std::nullopt;
    }

    if (v.isDouble())
    {
        const auto d = std::trunc (static_cast<double> (v));
        return std::isfinite (d) && d >= static_cast<double> (lowest) && d <= static_cast<double> (highest)
            ? std::optional<int> (static_cast<int> (d))
            : std::nullopt;
    }

    if (v.isString())
    {
        // The framework's text conversion: leading white space, an optional '-', then digits up to
        // the first other character. It accumulates without a range check, so it is done here.
        const auto text = v.toString();
        auto p = text.getCharPointer().findEndOfWhitespace();
        const bool negative = *p == '-';
        if (negative)
            ++p;

        juce::int64 magnitude = 0;
        for (auto c = p.getAndAdvance(); c >= '0' && c <= '9'; c = p.getAndAdvance())
        {
            magnitude = magnitude * 10 + static_cast<juce::int64> (c - '0');
            if (magnitude > highest + 1)
                return std::nullopt;
        }

        const auto i = negative ? -magnitude : magnitude;
        return i >= lowest && i <= highest ? std::optional<int> (static_cast<int> (i)) : std::nullopt;
    }

    // Ints, booleans, a missing key and every other value: the framework's conversion is safe.
    return static_cast<int> (v);
}

std::optional<WindowSizePreferences::SizeRecord> readRecord (const juce::DynamicObject& object)
{
    const auto width = readInteger (object, "width");
    const auto height = readInteger (object, "height");
    const auto mode = readInteger (object, "mode");

    if (! width || ! height || ! mode)
        return std::nullopt;

    return WindowSizePreferences::SizeRecord { *width, *height, *mode };
}

// Also tells filled slots from empty ones, since a default record is 0 x 0 and fails the test.
bool isUsable (const WindowSizePreferences::SizeRecord& r) noexcept
{
    return WindowSizePreferences::isValidSize (r.width, r.height, r.mode);
}

void load (WindowSizePreferences::Store& store)
{
    const auto& file = store.file;

    if (! file.existsAsFile() || file.getSize() > maxFileBytes)
        return;

    juce::MemoryBlock data;
    if (! file.loadFileAsData (data) || ! korlune::isValidUtf8 (data.getData(), data.getSize()))
        return;

    // A byte-order mark is skipped, as the framework's own text loading does.
    const auto* bytes = static_cast<const char*> (data.getData());
    auto size = data.getSize();
    if (size >= 3 && static_cast<unsigned char> (bytes[0]) == 0xef && static_cast<unsigned char> (bytes[1]) == 0xbb
        && static_cast<unsigned char> (bytes[2]) == 0xbf)
    {
        bytes += 3;
        size -= 3;
    }

    const auto text = juce::String::fromUTF8 (bytes, static_cast<int> (size));

    if (! korlune::isSafeJsonText (text, maxNesting))
        return;

    const auto parsed = juce::JSON::parse (text);
    const auto* root = parsed.getDynamicObject(); // isObject() is true for arrays too

    if (root == nullptr)
        return;

    if (const auto top = readRecord (*root); top && isUsable (*top))
    {
        store.width = top->width;
        store.height = top->height;
        store.mode = top->mode;
        store.sizes[static_cast<std::size_t> (top->mode)] = *top;
    }

    if (const auto* sizes = root->getProperty ("sizes").getArray())
    {
        for (const auto& element : *sizes)
        {
            const auto* object = element.getDynamicObject();
            if (object == nullptr)
                continue;

            if (const auto record = readRecord (*object); record && isUsable (*record))
                store.sizes[static_cast<std::size_t> (record->mode)] = *record;
        }
    }
}
} // namespace

WindowSizePreferences::WindowSizePreferences (const juce::String& name)
{
    const auto file = korlune::platform::uiPrefsFolder().getChildFile (name + ".json");
    auto& registry = storeRegistry();

    for (const auto& existing : registry)
    {
        if (existing->file == file)
        {
            store = existing;
            return;
        }
    }

    store = std::make_shared<Store>();
    store->file = file;
    load (*store);
    registry.push_back (store);
}

WindowSizePreferences::~WindowSizePreferences()
{
    // A change still waiting for the timer is written here, even when another owner of the shared
    // Store recorded it.
    stopTimer();
    flush();
    store.reset();
}

bool WindowSizePreferences::isValidSize (int width, int height, int mode) noexcept
{
    // The limits on mode also make it a valid index into the three-element sizes array.
    return width >= 100 && width <= 16384 && height >= 100 && height <= 10000 && mode >= 0 && mode <= 2;
}

// Sets only the baseline for comparison. The Store is untouched, so merely opening a window saves
// nothing.
void WindowSizePreferences::startTracking (int width, int height, int mode)
{
    lastWidth = width;
    lastHeight = height;
    lastMode = mode;
    tracking = true;
}

void WindowSizePreferences::recordSize (int width, int height, int mode)
{
    // A mode outside 0..2 has no record to go to.
    if (! tracking || ! isValidSize (width, height, mode))
        return;

    if (width == lastWidth && height == lastHeight && mode == lastMode)
        return;

    lastWidth = width;
    lastHeight = height;
    lastMode = mode;

    // Another owner may have recorded this very size already; the baseline has moved, but there is
    // nothing new to write.
    if (width == store->width && height == store->height && mode == store->mode)
        return;

    store->width = width;
    store->height = height;
    store->mode = mode;
    store->sizes[static_cast<std::size_t> (mode)] = { width, height, mode };
    store->dirty = true;

    startTimer (250);
}

juce::String WindowSizePreferences::fileText (const Store& s)
{
    juce::String text;
    text << "{\"version\": 1, \"width\": " << s.width << ", \"height\": " << s.height << ", \"mode\": " << s.mode
         << ", \"sizes\": [";

    bool first = true;
    for (const auto& r : s.sizes)
    {
        if (! isUsable (r))
            continue;

        if (! first)
            text << ", ";

        text << "{\"width\": " << r.width << ", \"height\": " << r.height << ", \"mode\": " << r.mode << "}";
        first = false;
    }

    text << "]}";
    return text;
}

void WindowSizePreferences::flush()
{
    if (store == nullptr || ! store->dirty)
        return;

    const auto text = fileText (*store);

    // On any failure dirty stays set, so the next flush tries again.
    if (store->file.getParentDirectory().createDirectory().failed())
        return;

    // Written beside the target and renamed over it, so a failed write leaves the old file.
    juce::TemporaryFile temporary (store->file);

    if (! temporary.getFile().replaceWithText (text, false, false, "\r\n"))
        return;

    if (temporary.overwriteTargetFileWithTemporary())
        store->dirty = false;
}

void WindowSizePreferences::timerCallback()
{
    // The timer would otherwise repeat; stopping it makes each start a single delayed save.
    stopTimer();
    flush();
}
} // namespace korluneui
