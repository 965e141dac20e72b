/*
 * Connects the host's audio, state and editor calls through one shared ProcessorUiState.
 * prepareToPlay stores the sample rate there, processBlock feeds its FIFO while uiActive is set,
 * and the state methods save and restore its preferences.
 */
#pragma once

#include "platform/ProductInfo.h"
#include "plugin/ProcessorUiState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The plug-in instance: passes audio through untouched and, while a view is on screen, copies
// every block into the shared FIFO for the message thread to analyse.
class OrvexProcessor : public juce::AudioProcessor
{
public:
    OrvexProcessor();
    ~OrvexProcessor() override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}

    // Input and output must match: mono to mono passes, mono to stereo does not.
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    using AudioProcessor::processBlock;
    // A mono buffer is pushed with its single channel as both sides.
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    const juce::String getName() const override { return korlune::product::name; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    // Data that fails the checks leaves the preferences unchanged; accepted choices are clamped,
    // so a mode of 9 becomes 3.
    void setStateInformation (const void* data, int sizeInBytes) override;

    // The block shared with the session.
    const std::shared_ptr<orvex::ProcessorUiState>& getUiState() const noexcept { return uiState; }

private:
    // Keep this declared before the pointers below: members initialise in declaration order, and
    // the constructor takes those addresses from this block.
    std::shared_ptr<orvex::ProcessorUiState> uiState;
    // This and the next three point into uiState and own nothing, so uiState must not be replaced
    // while they are in use.
    orvex::StereoFifo* fifo = nullptr;
    orvex::Preferences* preferences = nullptr;
    std::atomic<bool>* uiActive = nullptr;
    std::atomic<double>* sampleRate = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvexProcessor)
};
