#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Every test program runs with the framework's message manager of the calling thread.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
