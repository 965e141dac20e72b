/*
 * Times OrvexProcessor::processBlock on one 512-frame stereo block in two states, with the UI flag
 * set and its FIFO drained, and with the processor as constructed. A third benchmark copies two
 * channels of the same size into a StereoFifo with memcpy, as the reference for the capturing run.
 * main prints capturing against memcpy with a target of 1.5; the idle run has no ratio and shows
 * only in the console output. Missing the target does not change the exit code.
 */
#include "bench/support/BenchMain.h"
#include "plugin/OrvexProcessor.h"

#include <cstring>

namespace
{
constexpr int blockSize = 512;

juce::AudioBuffer<float> noiseBlock()
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    // The fixed seed gives each benchmark identical samples. nextFloat is in [0, 1), so the
    // samples lie in [-1, 1).
    juce::Random random (7);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);

    return buffer;
}

void processBlockCapturing (benchmark::State& state)
{
    OrvexProcessor processor;
    auto& shared = *processor.getUiState();
    shared.uiActive = true;
    auto buffer = noiseBlock();
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        processor.processBlock (buffer, midi);
        benchmark::ClobberMemory();

        // The consumer keeps up, so every block is stored.
        shared.fifo.readIndex.store (shared.fifo.writeIndex.load (std::memory_order_relaxed),
                                     std::memory_order_relaxed);
    }
}

void memcpyOfTheSameBytes (benchmark::State& state)
{
    auto buffer = noiseBlock();
    auto destination = std::make_unique<orvex::StereoFifo>();
    std::uint32_t slot = 0;

    for (auto _ : state)
    {
        std::memcpy (destination->left + slot, buffer.getReadPointer (0), blockSize * sizeof (float));
        std::memcpy (destination->right + slot, buffer.getReadPointer (1), blockSize * sizeof (float));
        benchmark::ClobberMemory();
        // The slot advances 0, 512, 1024 and so on, and the mask takes it back to 0. Each copy
        // ends inside the arrays only while the FIFO's capacity is a power of two of at least
        // blockSize.
        slot = (slot + blockSize) & orvex::StereoFifo::mask;
    }
}

void processBlockIdle (benchmark::State& state)
{
    OrvexProcessor processor;
    auto buffer = noiseBlock();
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        processor.processBlock (buffer, midi);
        benchmark::ClobberMemory();
    }
}

BENCHMARK (processBlockCapturing)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK (memcpyOfTheSameBytes)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK (processBlockIdle)->Repetitions (5)->ReportAggregatesOnly (true);
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    return orvex::bench::runAndReport (argc, argv,
                                       {
                                           { "processBlock (512 stereo frames, capturing) against memcpy",
                                             "processBlockCapturing", "memcpyOfTheSameBytes", 1.5 },
                                       });
}
