#pragma once

#include <juce_events/juce_events.h>

#include <array>
#include <memory>

namespace korluneui
{
// Remembers the size and layout mode of one named window in "<name>.json" of the per-user
// preference folder. All owners of the same name in the process share one Store, so every
// instance sees the size the user gave last to any of them. A change is written 250 ms after
// the last resize, and at the latest when the owner goes away. Message thread only.
class WindowSizePreferences : public juce::Timer
{
public:
    struct SizeRecord
    {
        int width = 0, height = 0, mode = 0;
    };

    struct Store
    {
        juce::File file;
        int width = 0, height = 0, mode = 0; // the size used last, in any mode
        std::array<SizeRecord, 3> sizes {};  // the last size per mode; record i holds mode i once set
        bool dirty = false;                  // holds a change that is not yet in the file
    };

    explicit WindowSizePreferences (const juce::String& name);
    ~WindowSizePreferences() override;

    // 100..16384 wide, 100..10000 high, mode 0..2.
    static bool isValidSize (int width, int height, int mode) noexcept;

    // The owner's first size; from now on recordSize is enabled.
    void startTracking (int width, int height, int mode);
    // Records a new size of the owner and restarts the 250 ms save delay.
    void recordSize (int width, int height, int mode);
    // Writes the Store to its file if it holds an unsaved change.
    void flush();

    void timerCallback() override;

    Store& getStore() noexcept { return *store; }
    const Store& getStore() const noexcept { return *store; }

    // The exact one-line text of the file for `store`.
    static juce::String fileText (const Store& store);

private:
    std::shared_ptr<Store> store;
    int lastWidth = 0, lastHeight = 0, lastMode = 0;
    bool tracking = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WindowSizePreferences)
};
} // namespace korluneui
