#include "tests/support/AllocationCounter.h"

#include <cstdlib>
#include <new>

// With glibc, and no sanitizer that brings an allocator of its own, the C allocation functions
// are counted too: the framework allocates much of its memory (arrays, paths, edge tables) with
// malloc, not operator new. They forward to glibc's own allocator, so memory from either side
// may be freed by the other.
#if defined(__GLIBC__) && ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
# define ORVEX_COUNT_MALLOC 1
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
}
#else
# define ORVEX_COUNT_MALLOC 0
#endif

namespace
{
thread_local long allocations = 0;
thread_local int activeCounters = 0;

void note() noexcept
{
    if (activeCounters > 0)
        ++allocations;
}

void* allocate (std::size_t size)
{
    note();

#if ORVEX_COUNT_MALLOC
    if (auto* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
#else
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;
#endif

    throw std::bad_alloc();
}
} // namespace

#if ORVEX_COUNT_MALLOC
extern "C"
{
    void* malloc (std::size_t size)
    {
        note();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        note();
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, std::size_t size)
    {
        note();
        return __libc_realloc (p, size);
    }
}
#endif

void* operator new (std::size_t size)
{
    return allocate (size);
}
void* operator new[] (std::size_t size)
{
    return allocate (size);
}
void operator delete (void* p) noexcept
{
    std::free (p);
}
void operator delete[] (void* p) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}

namespace orvex::test
{
AllocationCounter::AllocationCounter()
    : start (allocations)
{
    ++activeCounters;
}
AllocationCounter::~AllocationCounter()
{
    --activeCounters;
}
long AllocationCounter::count() const noexcept
{
    return allocations - start;
}
bool AllocationCounter::countsMalloc() noexcept
{
    return ORVEX_COUNT_MALLOC != 0;
}
} // namespace orvex::test
