/*
 * Drives an OrvexProcessor through the calls a host makes and reads the effects from the state
 * block that getUiState shares. processBlock copies audio into that block's fifo only while
 * uiActive is set, a flag the tests set themselves in place of a view. prepareToPlay updates the
 * sample rate there, and setStateInformation the preferences. Destroying the processor marks the
 * block as closing, but other owners can still read it.
 */
#include "plugin/OrvexProcessor.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace
{
using Set = juce::AudioChannelSet;

TEST (OrvexProcessor, AcceptsMatchingMonoOrStereoBusesOnly)
{
    OrvexProcessor processor;
    struct Case
    {
        Set input, output;
        bool withInput, withOutput, supported;
    };

    // Equal sets are not enough: quadraphonic and disabled pairs match and are still refused. The
    // last two rows leave out a bus altogether, which is a different layout from a disabled one.
    const Case cases[] = {
        { Set::mono(), Set::mono(), true, true, true },
        { Set::stereo(), Set::stereo(), true, true, true },
        { Set::mono(), Set::stereo(), true, true, false },
        { Set::stereo(), Set::mono(), true, true, false },
        { Set::quadraphonic(), Set::quadraphonic(), true, true, false },
        { Set::disabled(), Set::disabled(), true, true, false },
        { {}, {}, false, false, false },
        { Set::stereo(), {}, true, false, false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        if (c.withInput)
            layout.inputBuses.add (c.input);
        if (c.withOutput)
            layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.supported)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}

// Fixture for the capture tests: each test gets a fresh processor, so the fifo indices start at
// zero and uiActive starts false.
class Capture : public testing::Test
{
protected:
    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    // Each value names its channel and position: sample 5 of channel 1 is 10005. Swapped channels
    // or shifted frames therefore show up, as long as a block stays under 10000 samples.
    static juce::AudioBuffer<float> ramps (int channels, int samples)
    {
        juce::AudioBuffer<float> buffer (channels, samples);

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < samples; ++i)
                buffer.setSample (c, i, (float)(c * 10000 + i));

        return buffer;
    }

    OrvexProcessor processor;
    // Must stay declared after processor, because members are initialised in order and this refers
    // to the block the processor holds.
    orvex::ProcessorUiState& state = *processor.getUiState();
};

TEST_F (Capture, DoesNothingWhileNoViewIsActive)
{
    auto buffer = ramps (2, 256);
    const auto original = buffer;
    process (buffer);

    EXPECT_EQ (state.fifo.writeIndex.load(), 0u);
    EXPECT_EQ (state.fifo.readIndex.load(), 0u);
    EXPECT_TRUE (std::equal (buffer.getReadPointer (1), buffer.getReadPointer (1) + 256, original.getReadPointer (1)));
}

TEST_F (Capture, CopiesChannelsZeroAndOneAndFeedsMonoToBoth)
{
    state.uiActive = true;

    for (const int channels : { 1, 2, 3 })
    {
        // The indices run on from pass to pass, so each pass measures from its own start instead
        // of from zero.
        state.fifo.discardBacklog();
        const auto start = state.fifo.writeIndex.load();
        auto buffer = ramps (channels, 300);
        const auto original = buffer;
        process (buffer);

        ASSERT_EQ (state.fifo.writeIndex.load(), start + 300u) << channels;

        for (int i = 0; i < 300; ++i)
        {
            // The write index counts frames without wrapping at the ring's size; the mask folds it
            // into a slot.
            const auto slot = (start + (std::uint32_t)i) & orvex::StereoFifo::mask;
            EXPECT_EQ (state.fifo.left[slot], original.getSample (0, i));
            // Mono reads channel 0 for both sides; with three channels the third is not captured.
            EXPECT_EQ (state.fifo.right[slot], original.getSample (channels >= 2 ? 1 : 0, i));
        }

        for (int c = 0; c < channels; ++c)
            EXPECT_TRUE (
                std::equal (buffer.getReadPointer (c), buffer.getReadPointer (c) + 300, original.getReadPointer (c)));
    }
}

TEST_F (Capture, IgnoresBlocksWithoutChannelsOrSamples)
{
    // Capture is on, so an unmoved index comes from the empty blocks and not from the inactive
    // state.
    state.uiActive = true;
    juce::AudioBuffer<float> noChannels (0, 64), noSamples (2, 0);
    process (noChannels);
    process (noSamples);
    EXPECT_EQ (state.fifo.writeIndex.load(), 0u);
}

TEST_F (Capture, NeverAllocates)
{
    state.uiActive = true;
    auto buffer = ramps (2, 512);
    juce::MidiBuffer midi;
    // Created after the buffers, so their own allocations stay out of the count. The loop calls
    // processBlock directly for the same reason, since process builds a MidiBuffer each time.
    const orvex::test::AllocationCounter counter;

    for (int block = 0; block < 200; ++block)
    {
        processor.processBlock (buffer, midi);

        // The backlog is dropped after blocks 0, 50, 100 and 150, so up to 50 blocks, or 25600
        // frames, are pushed between drops. The drop itself is counted too.
        if (block % 50 == 0)
            state.fifo.discardBacklog();
    }

    EXPECT_EQ (counter.count(), 0);
}

TEST (OrvexProcessor, StoresOnlyUsableSampleRates)
{
    OrvexProcessor processor;
    auto& rate = processor.getUiState()->sampleRate;
    EXPECT_EQ (rate.load(), 44100.0);

    processor.prepareToPlay (96000.0, 512);
    EXPECT_EQ (rate.load(), 96000.0);

    // A rejected rate leaves the last good one in place. Infinity passes a plain "greater than
    // zero" check, and NaN fails every ordered comparison, so both need their own rows.
    for (const double bad : { 0.0, -48000.0, std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN() })
    {
        processor.prepareToPlay (bad, 512);
        EXPECT_EQ (rate.load(), 96000.0) << bad;
    }
}

TEST (OrvexProcessor, ClosingClearsCaptureAndKeepsTheSharedBlockForItsOtherOwners)
{
    // Declared outside the inner scope so that this owner outlives the processor and can see what
    // its destructor wrote.
    std::shared_ptr<orvex::ProcessorUiState> kept;

    {
        OrvexProcessor processor;
        kept = processor.getUiState();
        kept->uiActive = true;
    }

    EXPECT_TRUE (kept->processorClosing.load());
    EXPECT_FALSE (kept->uiActive.load());
    EXPECT_EQ (reinterpret_cast<std::uintptr_t> (kept.get()) % 64, 0u);
}

TEST (OrvexProcessor, ReportsItsFixedIdentity)
{
    OrvexProcessor processor;
    EXPECT_EQ (processor.getName(), "KORLUNE ORVEX");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    // Index 5 is past the single program; the name is the same for it.
    EXPECT_EQ (processor.getProgramName (5), "Default");
    EXPECT_EQ (processor.getParameters().size(), 0);
}

TEST (OrvexProcessor, StartsWithTheDefaultSettings)
{
    OrvexProcessor processor;
    const auto& state = *processor.getUiState();
    const auto& prefs = state.preferences;

    EXPECT_EQ (prefs.mode, 0);
    EXPECT_EQ (prefs.style, 2);
    EXPECT_EQ (prefs.smoothing, 1);
    EXPECT_FALSE (prefs.frozen);
    EXPECT_FALSE (prefs.expanded);
    EXPECT_EQ (prefs.displayedSmoothing, 1);
    EXPECT_EQ (prefs.hoverHz, 247.0f);
    EXPECT_EQ (prefs.fps, 60);
    EXPECT_TRUE (prefs.pinned);
    EXPECT_EQ (prefs.colourMap, 0);
    EXPECT_EQ (prefs.waveformWindow, 2);
    EXPECT_EQ (state.sampleRate.load(), 44100.0);
    EXPECT_FALSE (state.uiActive.load());
    EXPECT_FALSE (state.processorClosing.load());
}

TEST (PluginState, ShownSmoothingFollowsTheStoredOneAndUnstoredFieldsStay)
{
    struct Case
    {
        const char* smoothing; // nullptr: no attribute
        int expected;
    };

    // Out-of-range values are clamped to 0..2, so "9" becomes 2 and "-3" becomes 0. A missing
    // attribute gives the default, 1.
    for (const auto& c : { Case { "0", 0 }, Case { "2", 2 }, Case { "9", 2 }, Case { "-3", 0 }, Case { nullptr, 1 } })
    {
        juce::XmlElement element ("BexilOrvex");
        // Differs from the default mode 0, so finding 2 later proves the block was accepted.
        element.setAttribute ("mode", 2);

        if (c.smoothing != nullptr)
            element.setAttribute ("smoothing", c.smoothing);

        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (element, block);

        OrvexProcessor processor;
        auto& prefs = processor.getUiState()->preferences;
        // Starts from a value that is never the expected one (2 gives 0, 0 gives 1), so the later
        // match must come from the restore.
        prefs.displayedSmoothing = (c.expected + 1) % 3;
        // Neither this nor hoverHz is in the element, and both differ from their defaults, so a
        // restore that reset them would be noticed.
        prefs.frozen = true;
        prefs.hoverHz = 1234.5f;

        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

        const auto name = c.smoothing != nullptr ? c.smoothing : "missing";
        ASSERT_EQ (prefs.mode, 2) << name; // the state was read
        EXPECT_EQ (prefs.smoothing, c.expected) << name;
        EXPECT_EQ (prefs.displayedSmoothing, c.expected) << name;
        EXPECT_TRUE (prefs.frozen) << name;
        EXPECT_EQ (prefs.hoverHz, 1234.5f) << name;
    }
}
} // namespace
