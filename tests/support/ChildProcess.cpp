#include "tests/support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvex::test
{
namespace
{
ChildResult reap (pid_t child, bool timedOut)
{
    if (timedOut)
        ::kill (child, SIGKILL);

    int status = 0;

    while (::waitpid (child, &status, 0) < 0 && errno == EINTR)
    {}

    ChildResult result;

    if (timedOut)
        result.end = ChildEnd::timedOut;
    else if (WIFEXITED (status))
        result.exitCode = WEXITSTATUS (status);
    else
        result.end = ChildEnd::crashed;

    return result;
}

// Waits up to `limit` for `fd` to become readable or to close; false on time-out.
bool waitReadable (int fd, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;

    for (;;)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now());

        if (left.count() <= 0)
            return false;

        pollfd entry { fd, POLLIN, 0 };
        const int ready = ::poll (&entry, 1, static_cast<int> (left.count()));

        if (ready > 0)
            return true;

        if (ready < 0 && errno != EINTR)
            return false;
    }
}

// The child runs the steps, writing one byte after each so that the parent can start the next
// step's deadline, then exits with `finish()`; it leaves through _Exit, so no handler of the
// parent's test framework runs twice.
ChildResult runChild (int count, const std::function<void (int)>& step, const std::function<int()>& finish,
                      std::chrono::milliseconds limitPerStep)
{
    int channel[2];

    if (::pipe (channel) != 0)
        return { ChildEnd::crashed, 0, 0 };

    const pid_t child = ::fork();

    if (child < 0)
    {
        ::close (channel[0]);
        ::close (channel[1]);
        return { ChildEnd::crashed, 0, 0 };
    }

    if (child == 0)
    {
        ::close (channel[0]);

        for (int i = 0; i < count; ++i)
        {
            step (i);
            const char done = 1;

            if (::write (channel[1], &done, 1) != 1)
                std::_Exit (125);
        }

        std::_Exit (finish());
    }

    ::close (channel[1]);

    for (int i = 0; i < count; ++i)
    {
        char done = 0;
        const bool answered = waitReadable (channel[0], limitPerStep);

        if (! answered || ::read (channel[0], &done, 1) != 1)
        {
            auto result = reap (child, ! answered);

            if (result.end == ChildEnd::exited)
                result.end = ChildEnd::crashed; // it left before finishing its steps

            result.failedStep = i;
            ::close (channel[0]);
            return result;
        }
    }

    ::close (channel[0]);
    return reap (child, false);
}
} // namespace

ChildResult runInChild (const std::function<int()>& work, std::chrono::milliseconds limit)
{
    int code = 0;
    return runChild (
        1, [&] (int) { code = work(); }, [&] { return code; }, limit);
}

ChildResult runStepsInChild (int count, const std::function<void (int)>& step, std::chrono::milliseconds limitPerStep)
{
    return runChild (
        count, step, [] { return 0; }, limitPerStep);
}
} // namespace orvex::test
