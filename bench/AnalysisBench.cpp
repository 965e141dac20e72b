// Costs of the analysis engine:
//   - one spectrum frame against two raw FFTW real transforms of the same size, as a ratio;
//   - one whole 60 Hz tick at 48 kHz stereo with every stage and an 8 s waveform history.

#include "bench/support/BenchMain.h"
#include "plugin/SignalAnalyzer.h"
#include "tests/support/SignalAnalyzerProbe.h"

#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int framesPerTick = 800; // 48 kHz at 60 Hz
constexpr double twoPi = 6.283185307179586;

// One second of a stereo test signal: two tones and a little noise, different per channel.
struct TestSignal
{
    std::vector<float> left, right;

    TestSignal()
        : left (48000),
          right (48000)
    {
        std::mt19937 random (7);
        std::uniform_real_distribution<float> noise (-0.05f, 0.05f);

        for (std::size_t i = 0; i < left.size(); ++i)
        {
            const double t = static_cast<double> (i) / rate;
            left[i] = static_cast<float> (0.5 * std::sin (twoPi * 440.0 * t)) + noise (random);
            right[i] = static_cast<float> (0.4 * std::sin (twoPi * 1250.0 * t + 0.3)) + noise (random);
        }
    }

    void push (orvex::StereoFifo& fifo, std::size_t& position, int frames) const
    {
        while (frames > 0)
        {
            const auto count =
                std::min<std::size_t> ({ 512, static_cast<std::size_t> (frames), left.size() - position });
            fifo.push (left.data() + position, right.data() + position, static_cast<std::uint32_t> (count));
            position = (position + count) % left.size();
            frames -= static_cast<int> (count);
        }
    }
};

const TestSignal& testSignal()
{
    static const TestSignal signal;
    return signal;
}

// Raw FFTW at its best: a measured out-of-place plan on aligned buffers.
struct RawFftw
{
    static constexpr int n = 8192;
    float* in = fftwf_alloc_real (n);
    fftwf_complex* out = fftwf_alloc_complex (n / 2 + 1);
    fftwf_plan plan = fftwf_plan_dft_r2c_1d (n, in, out, FFTW_MEASURE);

    RawFftw()
    {
        for (int i = 0; i < n; ++i)
            in[i] = testSignal().left[static_cast<std::size_t> (i)];
    }

    ~RawFftw()
    {
        fftwf_destroy_plan (plan);
        fftwf_free (out);
        fftwf_free (in);
    }

    void twoTransforms()
    {
        fftwf_execute (plan);
        benchmark::DoNotOptimize (out);
        fftwf_execute (plan);
        benchmark::DoNotOptimize (out);
        benchmark::ClobberMemory();
    }
};

using Clock = std::chrono::steady_clock;

double secondsSince (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now() - start).count();
}

// One spectrum frame and two raw transforms, interleaved in the same loop so that the ratio
// holds even while the machine's load changes. The framework's own two transforms are timed too:
// the real-only one the frame uses (the floor of what a frame can cost on the framework's plan),
// and the frequency-only one with its complex absolute values.
void BM_SpectrumAgainstRawFftw (benchmark::State& state)
{
    auto analyzer = std::make_unique<orvex::SignalAnalyzer>();
    auto fifo = std::make_unique<orvex::StereoFifo>();
    analyzer->reset (rate);

    std::size_t position = 0;
    const orvex::AnalysisRequest request { true, false, false, false, false, 4.0f };
    testSignal().push (*fifo, position, 8192);
    analyzer->process (*fifo, 1, 0.001f, request); // frozen: fills the ring only

    orvex::SignalAnalyzerProbe probe { *analyzer };
    RawFftw raw;

    juce::dsp::FFT framework (13);
    std::vector<float> work (16384), secondWork (16384);

    double spectrumSeconds = 0.0, rawSeconds = 0.0, frameworkSeconds = 0.0, realOnlySeconds = 0.0;

    for (auto _ : state)
    {
        auto start = Clock::now();
        benchmark::DoNotOptimize (probe.computeSpectrum (1.0f / 35.0f));
        spectrumSeconds += secondsSince (start);

        start = Clock::now();
        raw.twoTransforms();
        rawSeconds += secondsSince (start);

        std::copy (raw.in, raw.in + 8192, work.begin());
        start = Clock::now();
        framework.performFrequencyOnlyForwardTransform (work.data(), true);
        framework.performFrequencyOnlyForwardTransform (work.data(), true);
        benchmark::ClobberMemory();
        frameworkSeconds += secondsSince (start);

        std::copy (raw.in, raw.in + 8192, work.begin());
        std::copy (raw.in, raw.in + 8192, secondWork.begin());
        start = Clock::now();
        framework.performRealOnlyForwardTransform (work.data(), true);
        framework.performRealOnlyForwardTransform (secondWork.data(), true);
        benchmark::ClobberMemory();
        realOnlySeconds += secondsSince (start);
    }

    const auto iterations = static_cast<double> (state.iterations());
    state.counters["spectrum_us"] = spectrumSeconds / iterations * 1.0e6;
    state.counters["rawFftw_us"] = rawSeconds / iterations * 1.0e6;
    state.counters["framework_us"] = frameworkSeconds / iterations * 1.0e6;
    state.counters["realOnly_us"] = realOnlySeconds / iterations * 1.0e6;
    state.counters["ratio"] = spectrumSeconds / rawSeconds;
    state.counters["frameworkRatio"] = frameworkSeconds / rawSeconds;
    state.counters["realOnlyRatio"] = realOnlySeconds / rawSeconds;
}

// The tick alone is timed; filling the FIFO is the audio thread's work.
void BM_Tick60HzStereo48kAllStages8s (benchmark::State& state)
{
    auto analyzer = std::make_unique<orvex::SignalAnalyzer>();
    auto fifo = std::make_unique<orvex::StereoFifo>();
    analyzer->reset (rate);

    const orvex::AnalysisRequest request { true, true, true, true, true, 8.0f };
    std::size_t position = 0;

    // Ten seconds first, so the 8 s history and the spectrum ring are full.
    for (int t = 0; t < 600; ++t)
    {
        testSignal().push (*fifo, position, framesPerTick);
        analyzer->process (*fifo, 1, 1.0f / 60.0f, request);
    }

    for (auto _ : state)
    {
        testSignal().push (*fifo, position, framesPerTick);

        const auto start = std::chrono::steady_clock::now();
        const auto& snapshot = analyzer->process (*fifo, 1, 1.0f / 60.0f, request);
        const auto end = std::chrono::steady_clock::now();

        benchmark::DoNotOptimize (&snapshot);
        state.SetIterationTime (std::chrono::duration<double> (end - start).count());
    }
}

BENCHMARK (BM_SpectrumAgainstRawFftw)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
// A multiple of 60 ticks, so spectrum frames (35 a second) weigh in at their real share.
BENCHMARK (BM_Tick60HzStereo48kAllStages8s)
    ->UseManualTime()
    ->Iterations (6000)
    ->Repetitions (3)
    ->Unit (benchmark::kMicrosecond);

} // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    orvex::bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();

    const auto tickNanoseconds = reporter.nanoseconds ("BM_Tick60HzStereo48kAllStages8s");

    std::printf ("\n");

    if (reporter.hasCounter ("ratio"))
        std::printf (
            "computeSpectrum: %.2f us, two raw FFTW r2c transforms of 8192: %.2f us, ratio %.2fx (target <= 2x)\n"
            "  the framework's two transforms alone: real-only %.2f us (%.2fx raw), frequency-only %.2f us (%.2fx "
            "raw)\n",
            reporter.counter ("spectrum_us"), reporter.counter ("rawFftw_us"), reporter.counter ("ratio"),
            reporter.counter ("realOnly_us"), reporter.counter ("realOnlyRatio"), reporter.counter ("framework_us"),
            reporter.counter ("frameworkRatio"));

    if (tickNanoseconds > 0.0)
        std::printf ("one 60 Hz tick, 48 kHz stereo, all four stages, 8 s history: mean %.4f ms (target <= 0.1 ms)\n",
                     tickNanoseconds / 1.0e6);

    return 0;
}
