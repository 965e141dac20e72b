#include "plugin/OrvexProcessor.h"

#include "editor/OrvexEditor.h"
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
    // These are starting values: a session state restored later through setStateInformation
    // replaces both.
    const auto [colourMap, waveformWindow] = orvex::readColourPrefs();
    preferences->colourMap = colourMap;
    preferences->waveformWindow = waveformWindow;
}

namespace
{
// Owns a session on its way to the message thread. Should it ever be released anywhere else (the
// message loop has quit, so the post failed and the callback died on the calling thread), the
// session is left alive rather than destroyed on a thread that must not touch windows or timers.
struct SessionOnItsWay
{
    explicit SessionOnItsWay (std::unique_ptr<orvex::OrvexSession> s)
        : session (std::move (s))
    {}

    ~SessionOnItsWay()
    {
        if (! juce::MessageManager::existsAndIsCurrentThread())
            (void)session.release(); // deliberately kept: the process is going down
    }

    std::unique_ptr<orvex::OrvexSession> session;
};
} // namespace

OrvexProcessor::~OrvexProcessor()
{
    uiState->processorClosing.store (true);
    uiActive->store (false);

    if (session == nullptr)
        return;

    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager == nullptr || messageManager->isThisTheMessageThread()
        || messageManager->currentThreadHasLockedMessageManager())
    {
        session.reset();
        return;
    }

    // Moved all the way in: no reference stays behind on this thread, so the last one is dropped
    // on the message thread once the call has run.
    auto onItsWay = std::make_shared<SessionOnItsWay> (std::move (session));
    juce::MessageManager::callAsync ([keep = std::move (onItsWay)] { juce::ignoreUnused (keep); });
}

orvex::OrvexSession& OrvexProcessor::getOrCreateSession()
{
    if (session == nullptr)
        session = std::make_unique<orvex::OrvexSession> (uiState);

    return *session;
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
    // A mono block feeds both FIFO sides from channel 0.
    const float* source1 = buffer.getNumChannels() >= 2 ? buffer.getReadPointer (1) : source0;

    fifo->push (source0, source1, static_cast<std::uint32_t> (buffer.getNumSamples()));
}

juce::AudioProcessorEditor* OrvexProcessor::createEditor()
{
    return new OrvexEditor (*this, getOrCreateSession());
}
