#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orvex::test
{
// Runs the message loop until `done` holds or `timeoutMs` passes; returns `done()`.
inline bool runLoopUntil (const std::function<bool()>& done, double timeoutMs = 2000.0)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (! done() && juce::Time::getMillisecondCounterHiRes() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    return done();
}

// Lets the messages already posted run.
inline void runLoopFor (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

// The pop-up menu window on the desktop, if one is open.
inline juce::Component* openMenuWindow()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isVisible())
            return c;

    return nullptr;
}

// Chooses the first item of the open menu with the keyboard, as a user would.
inline bool chooseFirstMenuItem()
{
    auto* menu = openMenuWindow();

    if (menu == nullptr)
        return false;

    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    return true;
}

// Counts a window's two callbacks.
struct CloseCounter
{
    int closes = 0, visibilityChanges = 0;

    template <typename Window>
    void attach (Window& window)
    {
        window.onCloseRequested = [this] { ++closes; };
        window.onVisibilityChanged = [this] { ++visibilityChanges; };
    }
};
} // namespace orvex::test
