/*
 * Sets the FIFO's free-running 32-bit indices by hand, then pushes sample ramps. Their difference
 * is the unread count, and masking happens only when a slot is looked up, so full and empty stay
 * distinct.
 */
#include "plugin/ProcessorUiState.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

namespace
{
using orvex::StereoFifo;

std::vector<float> ramp (std::size_t count, float start)
{
    std::vector<float> values (count);
    std::iota (values.begin(), values.end(), start);
    return values;
}

TEST (StereoFifo, StoresOnlyWhatFits)
{
    struct Case
    {
        std::uint32_t unread;
        std::uint32_t block;
        std::uint32_t stored;
    };

    // With readIndex at 0, writeIndex equals the unread count: 32668 unread leaves 100 of 32768
    // slots, so a block of 512 stores 100.
    for (const auto& c :
         { Case { 0, 512, 512 }, Case { 32768 - 100, 512, 100 }, Case { 32768, 512, 0 }, Case { 0, 0, 0 } })
    {
        auto fifo = std::make_unique<StereoFifo>();
        fifo->writeIndex = c.unread;
        const auto samples = ramp (c.block, 1.0f);

        EXPECT_EQ (fifo->push (samples.data(), samples.data(), c.block), c.stored) << c.unread;
        EXPECT_EQ (fifo->writeIndex.load(), c.unread + c.stored);
        EXPECT_EQ (fifo->readIndex.load(), 0u);
    }
}

TEST (StereoFifo, SplitsAtTheEndAndWrapsIndicesAt2To32)
{
    // From 32758, ten samples reach the end and 54 continue at slot 0. From 4294967291, writeIndex
    // itself wraps and ends at 59.
    for (const std::uint32_t start : { 32768u - 10u, 0xffffffffu - 4u })
    {
        auto fifo = std::make_unique<StereoFifo>();
        fifo->writeIndex = start;
        fifo->readIndex = start;
        const auto left = ramp (64, 1.0f);
        const auto right = ramp (64, 1000.0f);

        ASSERT_EQ (fifo->push (left.data(), right.data(), 64), 64u);
        EXPECT_EQ (fifo->writeIndex.load(), start + 64u);
        EXPECT_EQ (fifo->numReady(), 64u);

        for (std::uint32_t i = 0; i < 64; ++i)
        {
            const auto slot = (start + i) & StereoFifo::mask;
            EXPECT_EQ (fifo->left[slot], left[i]);
            EXPECT_EQ (fifo->right[slot], right[i]);
        }
    }
}
} // namespace
