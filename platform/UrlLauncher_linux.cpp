#include "platform/UrlLauncher.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korlune::platform
{
bool launchInBrowser (const juce::String& url)
{
    if (url.isEmpty())
        return false;

    // Everything the children need is made before forking: after fork() in a threaded host only
    // async-signal-safe calls are allowed.
    std::string program ("xdg-open");
    std::string address (url.toStdString());
    char* arguments[] = { program.data(), address.data(), nullptr };

    // Tells the intermediate child whether the opener's exec failed: the write end closes on a
    // successful exec, so a read that returns nothing means the opener runs.
    int execFailed[2];

    if (pipe2 (execFailed, O_CLOEXEC) != 0)
        return false;

    // Double fork: the intermediate child exits as soon as the opener runs, so the opener (which
    // may live as long as the browser) is adopted and reaped by the system, and the host never
    // holds a zombie.
    const pid_t intermediate = fork();

    if (intermediate < 0)
    {
        close (execFailed[0]);
        close (execFailed[1]);
        return false;
    }

    if (intermediate == 0)
    {
        sigset_t none;
        sigemptyset (&none);
        sigprocmask (SIG_SETMASK, &none, nullptr);

        const pid_t opener = fork();

        if (opener == 0)
        {
            // The host's devices and sockets stay with the host.
            close_range (3, ~0u, CLOSE_RANGE_CLOEXEC);
            execvp (arguments[0], arguments);
            const char failure = 1;
            [[maybe_unused]] const auto written = write (execFailed[1], &failure, 1);
            _exit (127);
        }

        close (execFailed[1]);

        if (opener < 0)
            _exit (1);

        char failure = 0;
        ssize_t got;

        do
            got = read (execFailed[0], &failure, 1);
        while (got < 0 && errno == EINTR);

        _exit (got > 0 ? 1 : 0);
    }

    close (execFailed[0]);
    close (execFailed[1]);

    int status = 0;

    while (waitpid (intermediate, &status, 0) < 0)
        if (errno != EINTR)
            return false;

    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

} // namespace korlune::platform
