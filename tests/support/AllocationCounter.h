#pragma once

namespace orvex::test
{
// Counts heap allocations made by the calling thread while it exists. A test program that uses it
// links tests/support/AllocationCounter.cpp, which replaces the global operator new and, where it
// can (countsMalloc), malloc, calloc and realloc.
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    long count() const noexcept;

    // Whether C allocations (malloc and its kin) are counted too: with glibc, unless a sanitizer
    // replaces the allocator.
    static bool countsMalloc() noexcept;

private:
    long start;
};
} // namespace orvex::test
