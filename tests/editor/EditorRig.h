#pragma once

#include "editor/OrvexEditor.h"
#include "editor/OrvexSession.h"
#include "plugin/OrvexProcessor.h"
#include "updates/Checker.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace orvex::test
{
// A session whose on-screen test and clock the test controls, and the processor an editor needs.
struct SessionRig
{
    OrvexProcessor processor;
    std::set<const juce::Component*> shown;
    double clockMs = 10000.0;
    korluneupdates::Checker checker { korluneupdates::Checker::Settings {} };
    std::unique_ptr<OrvexSession> session = std::make_unique<OrvexSession> (
        processor.getUiState(), [this] (const juce::Component& c) { return shown.count (&c) != 0; },
        [this] { return clockMs; });

    ProcessorUiState& state() { return *processor.getUiState(); }
    Preferences& prefs() { return state().preferences; }

    std::unique_ptr<OrvexEditor> makeEditor()
    {
        auto editor = std::make_unique<OrvexEditor> (processor, *session, checker);
        editor->setMessagePresenter ([this] (const juce::String& message) { messages.add (message); });
        return editor;
    }

    void show (const juce::Component* c)
    {
        shown.insert (c);
        session->updateActivity();
    }

    void hide (const juce::Component* c)
    {
        shown.erase (c);
        session->updateActivity();
    }

    // Advances the clock and runs one tick.
    void tick (double ms = 1000.0 / 60.0)
    {
        clockMs += ms;
        session->tick();
    }

    // Frames the audio thread pushed while the test looked away.
    void pushFrames (std::uint32_t count, float value = 0.5f)
    {
        std::vector<float> left (count, value), right (count, -value);
        state().fifo.push (left.data(), right.data(), count);
    }

    juce::StringArray messages;
};
} // namespace orvex::test
