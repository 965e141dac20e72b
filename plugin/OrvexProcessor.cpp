#include "plugin/OrvexProcessor.h"

#include "plugin/StandInEditor.h"
#include "plugin/UiPrefs.h"

#include <cmath>

OrvexProcessor::OrvexProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      uiState (std::make_shared<orvex::ProcessorUiState>()),
      fifo (&uiState->fifo),
      preferences (&uiState->preferences),
      uiActive (&uiState->uiActive),
      sampleRate (&uiState->sampleRate)
{
    const auto [colourMap, waveformWindow] = orvex::readColourPrefs();
    preferences->colourMap = colourMap;
    preferences->waveformWindow = waveformWindow;
}

OrvexProcessor::~OrvexProcessor()
{
    uiState->processorClosing.store (true);
    uiActive->store (false);
}

void OrvexProcessor::prepareToPlay (double newSampleRate, int)
{
    // A rate the analysis cannot use is never stored; the last valid one stays.
    if (std::isfinite (newSampleRate) && newSampleRate > 0.0)
        sampleRate->exchange (newSampleRate);
}

bool OrvexProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    const auto output = layouts.getMainOutputChannelSet();

    return input == output && (input == juce::AudioChannelSet::mono() || input == juce::AudioChannelSet::stereo());
}

void OrvexProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    if (! uiActive->load (std::memory_order_relaxed) || buffer.getNumChannels() <= 0)
        return;

    const float* source0 = buffer.getReadPointer (0);
    const float* source1 = buffer.getNumChannels() >= 2 ? buffer.getReadPointer (1) : source0;

    fifo->push (source0, source1, static_cast<std::uint32_t> (buffer.getNumSamples()));
}

juce::AudioProcessorEditor* OrvexProcessor::createEditor()
{
    return new orvex::StandInEditor (*this);
}
