/*
 * Hands the address to the Windows shell's "open" verb and reports whether the shell accepted it.
 */
#include "platform/UrlLauncher.h"

#ifndef NOMINMAX
# define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>

namespace korlune::platform
{
bool launchInBrowser (const juce::String& url)
{
    if (url.isEmpty())
        return false;

    const auto result = reinterpret_cast<INT_PTR> (
        ShellExecuteW (nullptr, L"open", url.toWideCharPointer(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW signals success with a value above 32.
    return result > 32;
}
} // namespace korlune::platform
