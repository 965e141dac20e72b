/*
 * Forwards malloc, calloc and realloc to the real functions, first adding to a per-thread total
 * while a HeapCounter is alive on that thread.
 */
#include "tests/graphs/HeapCounter.h"

#include <cstddef>

extern "C"
{
    void* __real_malloc (std::size_t);
    void* __real_calloc (std::size_t, std::size_t);
    void* __real_realloc (void*, std::size_t);
}

namespace
{
thread_local long calls = 0;
// A depth, not a flag: when an inner counter ends, an outer one keeps counting.
thread_local int active = 0;

inline void note() noexcept
{
    if (active > 0)
        ++calls;
}
} // namespace

extern "C"
{
    void* __wrap_malloc (std::size_t size)
    {
        note();
        return __real_malloc (size);
    }

    void* __wrap_calloc (std::size_t count, std::size_t size)
    {
        note();
        return __real_calloc (count, size);
    }

    void* __wrap_realloc (void* p, std::size_t size)
    {
        note();
        return __real_realloc (p, size);
    }
}

namespace orvex::test
{
HeapCounter::HeapCounter()
    : start (calls)
{
    ++active;
}

HeapCounter::~HeapCounter()
{
    --active;
}

long HeapCounter::count() const noexcept
{
    // The total is not reset: from 5 at the start to 8 now gives 3.
    return calls - start;
}
} // namespace orvex::test
