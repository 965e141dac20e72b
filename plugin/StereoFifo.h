#pragma once

#include <atomic>
#include <cstdint>

namespace orvex
{
// Single-producer (audio thread), single-consumer (message thread) ring of stereo frames.
// Both indices run freely and wrap at 2^32; a frame's slot is index & mask.
struct StereoFifo
{
    static constexpr std::uint32_t capacity = 32768;
    static constexpr std::uint32_t mask = capacity - 1;

    float left[capacity] {};
    float right[capacity] {};

    alignas (64) std::atomic<std::uint32_t> writeIndex { 0 };
    // Each index has a cache line of its own (the struct's size rounds up to its alignment),
    // so the producer and the consumer never store to the same line.
    alignas (64) std::atomic<std::uint32_t> readIndex { 0 };

    // Writes up to `count` frames, dropping what does not fit; returns the number stored.
    // Audio thread only: no lock, no allocation.
    std::uint32_t push (const float* source0, const float* source1, std::uint32_t count) noexcept;

    // Frames written and not yet read, as the consumer sees them.
    std::uint32_t numReady() const noexcept
    {
        return writeIndex.load (std::memory_order_acquire) - readIndex.load (std::memory_order_relaxed);
    }

    // Drops the backlog: the read index jumps to the write index (consumer side).
    void discardBacklog() noexcept
    {
        readIndex.store (writeIndex.load (std::memory_order_acquire), std::memory_order_release);
    }
};

static_assert ((StereoFifo::capacity & StereoFifo::mask) == 0, "capacity must be a power of two");
static_assert (std::atomic<std::uint32_t>::is_always_lock_free);
} // namespace orvex
