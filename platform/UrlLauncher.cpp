#include "platform/UrlLauncher.h"

#if JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
 #include <shellapi.h>
#else
 #include <cerrno>
 #include <csignal>
 #include <string>
 #include <sys/types.h>
 #include <sys/wait.h>
 #include <unistd.h>
#endif

namespace korlune::platform
{
#if JUCE_WINDOWS

bool launchInBrowser (const juce::String& url)
{
    if (url.isEmpty())
        return false;

    const auto result = reinterpret_cast<INT_PTR> (
        ShellExecuteW (nullptr, L"open", url.toWideCharPointer(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

#else

bool launchInBrowser (const juce::String& url)
{
    if (url.isEmpty())
        return false;

    // Everything the children need is made before forking: after fork() in a threaded host only
    // async-signal-safe calls are allowed.
    std::string program ("xdg-open");
    std::string address (url.toStdString());
    char* arguments[] = { program.data(), address.data(), nullptr };

    // Double fork: the intermediate child exits at once, so the opener (which may live as long as
    // the browser) is adopted and reaped by the system, and the host never holds a zombie.
    const pid_t intermediate = fork();

    if (intermediate < 0)
        return false;

    if (intermediate == 0)
    {
        sigset_t none;
        sigemptyset (&none);
        sigprocmask (SIG_SETMASK, &none, nullptr);

        const pid_t opener = fork();

        if (opener == 0)
        {
            // The host's devices and sockets stay with the host.
            close_range (3, ~0u, 0);
            execvp (arguments[0], arguments);
            _exit (127);
        }

        _exit (opener < 0 ? 1 : 0);
    }

    int status = 0;

    while (waitpid (intermediate, &status, 0) < 0)
        if (errno != EINTR)
            return false;

    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

#endif
} // namespace korlune::platform
