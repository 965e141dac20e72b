#include "tests/support/HostWindow.h"

#include "tests/support/XDisplay.h"

namespace orvex::test
{
namespace
{
void* handleOf (const juce::Component& c)
{
    auto* peer = c.getPeer();
    return peer != nullptr ? peer->getNativeHandle() : nullptr;
}
} // namespace

bool HostWindow::pollUntil (const std::function<bool()>& done, double timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (! done())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;

        wakeEventLoop (nativeHandle());
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
    return true;
}

bool HostWindow::show()
{
    if (! topLevel.isOnDesktop())
        topLevel.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasTitleBar
                               | juce::ComponentPeer::windowHasMinimiseButton);

    topLevel.setVisible (true);
    return pollUntil ([this] { return topLevel.isShowing() && isViewable (nativeHandle()); });
}

bool HostWindow::embed (juce::Component& view)
{
    if (nativeHandle() == nullptr)
        return false;

    view.setTopLeftPosition (0, 0);
    view.addToDesktop (0, nativeHandle());
    view.setVisible (true);
    embedded.emplace_back (&view);
    return pollUntil ([&view] { return isViewable (handleOf (view)); });
}

bool HostWindow::minimise()
{
    auto* peer = topLevel.getPeer();

    if (peer == nullptr)
        return false;

    peer->setMinimised (true);
    return pollUntil ([this, peer] { return peer->isMinimised() && ! isViewable (nativeHandle()); });
}

bool HostWindow::restore()
{
    auto* peer = topLevel.getPeer();

    if (peer == nullptr)
        return false;

    peer->setMinimised (false);
    return pollUntil ([this, peer] { return ! peer->isMinimised() && isViewable (nativeHandle()); });
}

bool HostWindow::hide()
{
    topLevel.setVisible (false);
    return pollUntil ([this] { return ! isViewable (nativeHandle()); });
}
} // namespace orvex::test
