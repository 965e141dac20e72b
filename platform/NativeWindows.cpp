/*
 * Picks a renderer from an environment variable and the compatibility-layer test, then maps it by
 * name to an engine index of the window's peer. applyRendererRule runs that chain for one window,
 * while flushPendingRepaints works on all peers.
 */
#include "platform/NativeWindows.h"

namespace korlune::platform
{
const char* rendererName (Renderer renderer) noexcept
{
    return renderer == Renderer::accelerated ? "Direct2D" : "Software Renderer";
}

Renderer chooseRenderer (const juce::String& testVariable, bool inCompatibilityLayer) noexcept
{
    if (testVariable == "1")
        return Renderer::accelerated;

    return inCompatibilityLayer ? Renderer::software : Renderer::accelerated;
}

Renderer rendererForNewWindow()
{
    return chooseRenderer (juce::SystemStats::getEnvironmentVariable (nativeWindowsTestVariable, {}),
                           isRunningInCompatibilityLayer());
}

int engineFor (const juce::StringArray& offered, Renderer renderer)
{
    // A missing name gives -1, so a peer offering only "Software Renderer" yields index 0 for
    // either choice.
    const auto exact = offered.indexOf (rendererName (renderer));
    return exact >= 0 ? exact : offered.indexOf (rendererName (Renderer::software));
}

void applyRendererRule (juce::Component& topLevel)
{
    auto* peer = topLevel.getPeer();

    if (peer == nullptr)
        return;

    const auto engine = engineFor (peer->getAvailableRenderingEngines(), rendererForNewWindow());

    // A negative index means no engine matched, and the peer then keeps its current one; an engine
    // already in use is not set again.
    if (engine >= 0 && engine != peer->getCurrentRenderingEngine())
        peer->setCurrentRenderingEngine (engine);
}

void flushPendingRepaints()
{
    if (! isRunningInCompatibilityLayer())
        return;

    // A paint may close a window, so the list is read afresh each time.
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        if (auto* peer = juce::ComponentPeer::getPeer (i))
            peer->performAnyPendingRepaintsNow();
}
} // namespace korlune::platform
