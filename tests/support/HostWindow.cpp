#include "tests/support/HostWindow.h"

namespace orvex::test
{
HostWindow::HostWindow (juce::Rectangle<int> bounds)
{
    topLevel.setOpaque (true);
    topLevel.setBounds (bounds);
}

HostWindow::~HostWindow()
{
    // The views first: their native windows are children of this one.
    for (auto& view : embedded)
        if (view != nullptr && view->isOnDesktop())
            view->removeFromDesktop();

    topLevel.removeFromDesktop();
}

void* HostWindow::nativeHandle() const
{
    auto* peer = topLevel.getPeer();
    return peer != nullptr ? peer->getNativeHandle() : nullptr;
}

void HostWindow::destroyNativeWindow()
{
    topLevel.removeFromDesktop();
}
} // namespace orvex::test
