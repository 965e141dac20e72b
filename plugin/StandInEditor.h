#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace orvex
{
// The smallest editor a host can open a window for. The real editor replaces it.
class StandInEditor : public juce::AudioProcessorEditor
{
public:
    explicit StandInEditor (juce::AudioProcessor& owner)
        : AudioProcessorEditor (owner)
    {
        setSize (480, 300);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1e1f22)); }
};
} // namespace orvex
