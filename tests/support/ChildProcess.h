#pragma once

#include <chrono>
#include <functional>

namespace orvex::test
{
// Work that might never return (a parser that loops) runs in a forked child, so a hang fails the
// one check at its deadline instead of stalling the test run. POSIX only.
enum class ChildEnd
{
    exited,
    timedOut,
    crashed
};

struct ChildResult
{
    ChildEnd end = ChildEnd::exited;
    int exitCode = 0;    // the work's result, when it exited
    int failedStep = -1; // runStepsInChild: the step that hung or crashed
};

// Runs `work` in a child and waits at most `limit`; the child exits with what `work` returns.
ChildResult runInChild (const std::function<int()>& work, std::chrono::milliseconds limit);

// Runs step (0) .. step (count - 1) in one child, giving each step its own deadline.
ChildResult runStepsInChild (int count, const std::function<void (int)>& step, std::chrono::milliseconds limitPerStep);
} // namespace orvex::test
