#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korlune::platform
{
// The renderers a native window may use, by index, and the names the window peers list them by.
enum class Renderer
{
    software = 0,   // "Software Renderer"
    accelerated = 1 // "Direct2D"
};

const char* rendererName (Renderer renderer) noexcept;

// The environment variable that keeps the accelerated renderer under a compatibility layer.
inline constexpr const char* nativeWindowsTestVariable = "KORLUNE_NATIVE_WINDOWS_TEST";

// The rule: the variable's value exactly "1" keeps the accelerated renderer; otherwise a
// compatibility layer (Wine) gets the software renderer and everything else the accelerated one.
Renderer chooseRenderer (const juce::String& testVariable, bool inCompatibilityLayer) noexcept;

// Whether the module runs under a compatibility layer (Wine). Always false on Linux.
bool isRunningInCompatibilityLayer();

// The rule applied now: the variable is read at every call, so a change reaches only windows
// created afterwards.
Renderer rendererForNewWindow();

// The index, among the engines a peer offers (`offered`, as getAvailableRenderingEngines lists
// them), of the engine that shows `renderer`: the engine of its name, else the software renderer;
// -1 when the peer offers neither. The framework's peers here offer only the software renderer
// (Linux always; Windows builds without Direct2D), so both renderers map onto it.
int engineFor (const juce::StringArray& offered, Renderer renderer);

// Gives the component's native window the renderer of the rule; nothing when it has no peer.
// Called by whoever puts a top-level window on the desktop.
void applyRendererRule (juce::Component& topLevel);

// Gives the window system the top-level window's title (its component name) as UTF-8 text. The
// framework's X11 title goes through the process locale, so a host running in the C locale would
// show "KORLUNE ORVEX  Spectrum" without its dash; this sets _NET_WM_NAME, which window managers
// prefer. Nothing on Windows, where the framework's title is already UTF-16. Called whenever a
// native window is made (anew). Message thread only.
void publishTitle (juce::Component& topLevel);

// The framework's Windows peers keep every repaint asked of them until the display's vertical
// blank, which Wine does not report (its DXGI output has no WaitForVBlank): there a window would
// never be drawn again after its first paint. Under a compatibility layer this hands the pending
// repaints of every window of this module to the system and paints them now; elsewhere it does
// nothing. Called once per frame by whatever animates the windows. Message thread only.
void flushPendingRepaints();
} // namespace korlune::platform
