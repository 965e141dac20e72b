/*
 * Stores the producer's frames in the ring: it measures the free space, copies each channel in at
 * most two pieces, and publishes them by moving the write index last.
 */
#include "plugin/StereoFifo.h"

#include <algorithm>
#include <cstring>

namespace orvex
{
std::uint32_t StereoFifo::push (const float* source0, const float* source1, std::uint32_t count) noexcept
{
    const auto w = writeIndex.load (std::memory_order_relaxed);
    const auto r = readIndex.load (std::memory_order_acquire);
    // Unsigned arithmetic carries this over the 2^32 wrap: w = 5 and r = 4294967295 mean 6 frames
    // waiting, so 32762 are free.
    const std::uint32_t freeSpace = r - w + capacity;
    const auto n = std::min (freeSpace, count);

    if (n == 0)
        return 0;

    const auto slot = w & mask;
    const auto first = capacity - slot;
    const auto head = std::min (first, n);

    std::memcpy (left + slot, source0, head * sizeof (float));
    std::memcpy (right + slot, source1, head * sizeof (float));

    if (n > first)
    {
        std::memcpy (left, source0 + head, (n - head) * sizeof (float));
        std::memcpy (right, source1 + head, (n - head) * sizeof (float));
    }

    // Release order pairs with the acquire in numReady: a consumer that sees the new index also
    // sees the samples copied above.
    writeIndex.store (w + n, std::memory_order_release);
    return n;
}
} // namespace orvex
