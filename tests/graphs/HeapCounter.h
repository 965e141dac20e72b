#pragma once

namespace orvex::test
{
// Counts the calling thread's calls to malloc, calloc and realloc from the project's and the
// framework's own code while it exists (the framework's containers and images take their memory
// that way, not through operator new). The test program links HeapCounter.cpp with the linker's
// --wrap for the three functions.
class HeapCounter
{
public:
    HeapCounter();
    ~HeapCounter();
    HeapCounter (const HeapCounter&) = delete;
    HeapCounter& operator= (const HeapCounter&) = delete;

    long count() const noexcept;

private:
    long start;
};
} // namespace orvex::test
