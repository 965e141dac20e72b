#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>

namespace orvex::test
{
// Plays a generated signal through a processor from a thread of its own at real time, block by
// block, as a host's audio thread does: a sine at `frequency` Hz of the given peak level on both
// channels, silence at 0, white noise of that peak level, independent per channel, below 0; a sine
// may carry a floor of white noise (so that what is drawn of it keeps moving).
// The processor must be prepared for the rate and block size given here and stay alive until stop.
class TonePlayer
{
public:
    static constexpr double noise = -1.0;

    TonePlayer (juce::AudioProcessor& processorToPlay, double sampleRateToUse, int blockSizeToUse)
        : processor (processorToPlay),
          sampleRate (sampleRateToUse),
          blockSize (blockSizeToUse)
    {}

    ~TonePlayer() { stop(); }

    void start()
    {
        if (! thread.joinable())
        {
            running = true;
            thread = std::thread ([this] { run(); });
        }
    }

    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }

    void play (double frequencyHz, float peakLevel = 0.5f, float noiseFloor = 0.0f)
    {
        level = peakLevel;
        floor = noiseFloor;
        frequency = frequencyHz;
    }
    long long blocksPlayed() const noexcept { return blocks; }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        std::mt19937 random (7u);
        std::uniform_real_distribution<float> white (-1.0f, 1.0f);
        double phase = 0.0;
        const auto period = std::chrono::duration<double> ((double)blockSize / sampleRate);
        auto next = std::chrono::steady_clock::now();

        while (running)
        {
            const double f = frequency;
            const float gain = level;
            const float noiseGain = floor;

            for (int i = 0; i < blockSize; ++i)
            {
                float sample = 0.0f;
                if (f > 0.0)
                {
                    sample = gain * (float)std::sin (phase) + (noiseGain > 0.0f ? noiseGain * white (random) : 0.0f);
                    phase = std::fmod (phase + juce::MathConstants<double>::twoPi * f / sampleRate,
                                       juce::MathConstants<double>::twoPi);
                }
                else if (f < 0.0)
                {
                    sample = gain * white (random);
                }
                buffer.setSample (0, i, sample);
                buffer.setSample (1, i, f < 0.0 ? gain * white (random) : sample);
            }

            processor.processBlock (buffer, midi);
            ++blocks;
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (period);
            std::this_thread::sleep_until (next);
        }
    }

    juce::AudioProcessor& processor;
    const double sampleRate;
    const int blockSize;
    std::atomic<double> frequency { 0.0 };
    std::atomic<float> level { 0.5f };
    std::atomic<float> floor { 0.0f };
    std::atomic<bool> running { false };
    std::atomic<long long> blocks { 0 };
    std::thread thread;
};
} // namespace orvex::test
