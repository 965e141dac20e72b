// The message thread's CPU time while a hosted editor shows at 60 Hz, and while its host window is
// minimised (the session stops its tick then). The editor is embedded in a host window on the X
// display as a host does it, and a thread of its own plays a sine over noise into the processor in
// 512-frame blocks, as a host's audio thread does. Run under a display with a window manager
// (xvfb-run and openbox). Each iteration is two seconds of the message loop; the counters give the
// message thread's CPU time per second of wall time.
#include "bench/support/BenchMain.h"
#include "plugin/OrvexProcessor.h"
#include "tests/support/HostWindow.h"
#include "tests/support/TonePlayer.h"
#include "tests/support/XDisplay.h"

#include <atomic>
#include <sys/resource.h>
#include <thread>

namespace
{
double threadCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_THREAD, &usage);
    return static_cast<double> (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double> (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1.0e-6;
}

void messageThreadCpu (benchmark::State& state)
{
    const auto minimised = state.range (0) != 0;
    orvex::test::tolerateXErrors();
    OrvexProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    orvex::test::HostWindow host ({ 100, 100, 1200, 703 });

    if (! host.show())
    {
        state.SkipWithError ("no display with a window manager");
        return;
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    editor->setSize (1200, 703);
    host.embed (*editor);
    orvex::test::TonePlayer audio (processor, 48000.0, 512);
    audio.play (1000.0, 0.5f, 0.05f);
    audio.start();
    auto& shared = *processor.getUiState();
    host.pollUntil ([&] { return shared.uiActive.load(); });

    if (minimised)
    {
        host.minimise();
        host.pollUntil ([&] { return ! shared.uiActive.load(); });
    }

    double cpu = 0.0, wall = 0.0;

    for (auto _ : state)
    {
        const auto cpuBefore = threadCpuSeconds();
        const auto started = juce::Time::getMillisecondCounterHiRes();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2000);
        cpu += threadCpuSeconds() - cpuBefore;
        wall += (juce::Time::getMillisecondCounterHiRes() - started) * 1.0e-3;
    }

    state.counters["message thread CPU %"] = 100.0 * cpu / wall;
    state.counters["capturing"] = shared.uiActive.load() ? 1.0 : 0.0;
    editor.reset();
}

BENCHMARK (messageThreadCpu)->Arg (0)->Arg (1)->Iterations (2)->Unit (benchmark::kMillisecond)->UseRealTime();
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    return orvex::bench::runAndReport (argc, argv, {});
}
