// Run under ThreadSanitizer in CI: these prove the FIFO and the settings record race-free.

#include "plugin/OrvexProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
TEST (StereoFifoThreads, KeepsFrameOrderAndAccountsForEveryDroppedFrame)
{
    auto fifo = std::make_unique<orvex::StereoFifo>();
    fifo->writeIndex = 0xffffffffu - 50000u;
    fifo->readIndex = fifo->writeIndex.load();

    constexpr int blocks = 6000;
    constexpr std::uint32_t blockSize = 300;
    std::vector<std::uint32_t> stored (blocks);
    std::vector<float> received;
    received.reserve ((size_t)blocks * blockSize);
    std::atomic<bool> producing { true };
    // Set by the producer while it makes the consumer fall behind: the ring then fills and frames
    // are dropped on every machine, however fast or slow (a sanitizer's) the two threads run.
    std::atomic<bool> holdConsumer { false };

    std::thread consumer (
        [&]
        {
            auto drain = [&]
            {
                const auto r = fifo->readIndex.load (std::memory_order_relaxed);
                const auto w = fifo->writeIndex.load (std::memory_order_acquire);

                for (auto i = r; i != w; ++i)
                {
                    const auto slot = i & orvex::StereoFifo::mask;
                    EXPECT_EQ (fifo->right[slot], -fifo->left[slot]);
                    received.push_back (fifo->left[slot]);
                }

                fifo->readIndex.store (w, std::memory_order_release);
            };

            for (int drains = 1; producing.load(); ++drains)
            {
                while (holdConsumer.load() && producing.load())
                    std::this_thread::yield();

                drain();
                std::this_thread::sleep_for (std::chrono::microseconds (drains % 20 == 0 ? 3000 : 20));
            }

            drain();
        });

    std::vector<float> left (blockSize), right (blockSize);
    float next = 1.0f;

    for (int b = 0; b < blocks; ++b)
    {
        // Every 1000 blocks the consumer is held until a block does not fit whole.
        if (b % 1000 == 500)
            holdConsumer = true;

        for (std::uint32_t i = 0; i < blockSize; ++i)
        {
            left[i] = next + (float)i;
            right[i] = -left[i];
        }

        stored[(size_t)b] = fifo->push (left.data(), right.data(), blockSize);
        next += (float)blockSize;

        if (stored[(size_t)b] < blockSize)
            holdConsumer = false;

        if (b % 10 == 0 && ! holdConsumer.load())
            std::this_thread::sleep_for (std::chrono::microseconds (200));
    }

    holdConsumer = false;

    producing = false;
    consumer.join();

    // What arrived is exactly the stored prefix of every block, in order.
    std::vector<float> expected;
    std::size_t dropped = 0;

    for (int b = 0; b < blocks; ++b)
    {
        for (std::uint32_t i = 0; i < stored[(size_t)b]; ++i)
            expected.push_back (1.0f + (float)((std::uint32_t)b * blockSize + i));

        dropped += blockSize - stored[(size_t)b];
    }

    EXPECT_EQ (received, expected);
    EXPECT_EQ (received.size() + dropped, (std::size_t)blocks * blockSize);
    EXPECT_GT (dropped, 0u);
    EXPECT_GT (received.size(), (std::size_t)orvex::StereoFifo::capacity);
}

TEST (PreferencesThreads, StateRestoreRacesNothing)
{
    OrvexProcessor processor;
    auto& prefs = processor.getUiState()->preferences;
    std::atomic<bool> running { true };

    juce::MemoryBlock stateA, stateB;
    prefs.mode = 3;
    prefs.colourMap = 6;
    processor.getStateInformation (stateA);
    prefs.mode = 1;
    prefs.colourMap = 2;
    processor.getStateInformation (stateB);

    // Every field any thread may see holds a value some writer wrote: one of the two states, or
    // (for the fields no state holds) what the message thread itself wrote.
    const auto written = [] (int mode, int colourMap, int style, bool expanded, int waveformWindow)
    {
        return (mode == 1 || mode == 3) && (colourMap == 2 || colourMap == 6) && style == 2 && ! expanded
            && waveformWindow == 2;
    };

    // The host's state thread restores while the message thread reads and writes fields and
    // another host thread saves.
    std::thread restorer (
        [&]
        {
            for (int i = 0; i < 2000; ++i)
            {
                const auto& block = (i % 2 == 0) ? stateA : stateB;
                processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
            }

            running = false;
        });

    std::atomic<int> unwrittenSaves { 0 };
    std::atomic<int> saves { 0 };

    std::thread saver (
        [&]
        {
            juce::MemoryBlock saved;

            while (running.load())
            {
                processor.getStateInformation (saved);
                const auto xml =
                    juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
                ++saves;

                if (xml == nullptr
                    || ! written (xml->getIntAttribute ("mode"), xml->getIntAttribute ("colourMap"),
                                  xml->getIntAttribute ("style"), xml->getBoolAttribute ("expanded"),
                                  xml->getIntAttribute ("waveformWindow")))
                    ++unwrittenSaves;
            }
        });

    int unwrittenReads = 0;
    int clobbered = 0;
    int writes = 0;

    while (running.load())
    {
        if (! written (prefs.mode, prefs.colourMap, prefs.style, prefs.expanded, prefs.waveformWindow))
            ++unwrittenReads;

        // Fields no state holds: only this thread writes them, so it reads back its own values.
        if (writes > 0 && (prefs.frozen != (writes % 2 == 1) || prefs.hoverHz != static_cast<float> (writes % 4096)))
            ++clobbered;

        ++writes;
        prefs.frozen = writes % 2 == 1;
        prefs.hoverHz = static_cast<float> (writes % 4096);
    }

    restorer.join();
    saver.join();

    EXPECT_EQ (unwrittenReads, 0);
    EXPECT_EQ (unwrittenSaves.load(), 0) << "of " << saves.load();
    EXPECT_EQ (clobbered, 0) << "of " << writes;
    EXPECT_EQ (prefs.mode, 1);
    EXPECT_EQ (prefs.colourMap, 2);
}
} // namespace
