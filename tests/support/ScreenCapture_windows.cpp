/*
 * Copies screen pixels through GDI, finds windows by title and injects mouse and keyboard input
 * through Win32 calls. A capture goes from the screen into a memory bitmap whose bytes can be read
 * directly, and from there row by row into the returned image. Clicks first place the pointer,
 * because the button events carry no position of their own.
 */
#include "tests/support/ScreenCapture.h"

#ifndef NOMINMAX
# define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <cstring>

namespace orvex::test
{
juce::Image captureScreen (juce::Rectangle<int> screenArea)
{
    // The virtual screen spans all monitors, and its origin is negative when one lies left of or
    // above the primary.
    const juce::Rectangle<int> screen (GetSystemMetrics (SM_XVIRTUALSCREEN), GetSystemMetrics (SM_YVIRTUALSCREEN),
                                       GetSystemMetrics (SM_CXVIRTUALSCREEN), GetSystemMetrics (SM_CYVIRTUALSCREEN));
    // The area is clipped to the screen, and the image takes the clipped size: 100 pixels wide
    // from x = -10 on a screen starting at 0 gives 90.
    const auto area = screenArea.getIntersection (screen);

    if (area.isEmpty())
        return {};

    auto* screenDc = GetDC (nullptr);
    auto* memoryDc = CreateCompatibleDC (screenDc);

    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof (BITMAPINFOHEADER);
    info.bmiHeader.biWidth = area.getWidth();
    info.bmiHeader.biHeight = -area.getHeight(); // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    void* bits = nullptr;
    auto* bitmap = CreateDIBSection (screenDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    juce::Image result;

    if (bitmap != nullptr && bits != nullptr)
    {
        auto* previous = SelectObject (memoryDc, bitmap);

        if (BitBlt (memoryDc, 0, 0, area.getWidth(), area.getHeight(), screenDc, area.getX(), area.getY(),
                    SRCCOPY | CAPTUREBLT)
            != FALSE)
        {
            // GDI may batch drawing calls, so the copy has to be completed before the bitmap's
            // memory is read directly.
            GdiFlush();
            result = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
            const juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);
            const auto* rows = static_cast<const std::uint8_t*> (bits);
            // Rows of a 32-bit bitmap are already aligned to four bytes, so there is no padding to
            // add.
            const auto stride = static_cast<size_t> (area.getWidth()) * 4;

            // The section's rows are BGRX, and the framework's RGB pixels are B, G, R in memory here.
            for (int y = 0; y < area.getHeight(); ++y)
            {
                const auto* from = rows + static_cast<size_t> (y) * stride;
                auto* to = out.getLinePointer (y);

                // Three bytes are copied and the unused fourth is skipped; the destination
                // advances by the image's own pixel stride.
                for (int x = 0; x < area.getWidth(); ++x, from += 4, to += out.pixelStride)
                    std::memcpy (to, from, 3);
            }
        }

        // A bitmap cannot be deleted while selected into a device context, so the previous one
        // goes back first.
        SelectObject (memoryDc, previous);
        DeleteObject (bitmap);
    }

    DeleteDC (memoryDc);
    ReleaseDC (nullptr, screenDc);
    return result;
}

juce::Rectangle<int> findTopLevelWindow (const juce::String& titleUtf8)
{
    const auto* title = titleUtf8.toWideCharPointer();
    HWND window = nullptr;

    // Every top-level window of that exact title in turn, until a visible one.
    do
        window = FindWindowExW (nullptr, window, nullptr, title);
    while (window != nullptr && IsWindowVisible (window) == FALSE);

    RECT r {};

    if (window == nullptr || GetWindowRect (window, &r) == FALSE)
        return {};

    return { r.left, r.top, r.right - r.left, r.bottom - r.top };
}
namespace
{
// One mouse event through the system's input queue.
bool sendMouse (DWORD flags)
{
    INPUT input {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    return SendInput (1, &input, sizeof (INPUT)) == 1;
}
} // namespace

bool movePointerTo (juce::Point<int> screenPosition)
{
    return SetCursorPos (screenPosition.x, screenPosition.y) != FALSE;
}

bool clickAt (juce::Point<int> screenPosition)
{
    if (! movePointerTo (screenPosition))
        return false;

    return sendMouse (MOUSEEVENTF_LEFTDOWN) && sendMouse (MOUSEEVENTF_LEFTUP);
}

bool pressKey (Key key)
{
    INPUT inputs[2] {};

    for (auto& input : inputs)
    {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key == Key::space ? VK_SPACE : VK_DOWN;
    }

    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    // Both events go in one call, so no other input can come between press and release. SendInput
    // returns how many it inserted.
    return SendInput (2, inputs, sizeof (INPUT)) == 2;
}
} // namespace orvex::test
