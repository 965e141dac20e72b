#pragma once

namespace orvex::test
{
// Counts heap allocations made by the calling thread while it exists. A test program that uses it
// links tests/support/AllocationCounter.cpp, which replaces the global operator new.
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    long count() const noexcept;

private:
    long start;
};
} // namespace orvex::test
