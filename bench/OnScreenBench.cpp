// The on-screen test of a view embedded in a host window (an X child window) on a real display:
// one round trip to the X server per call, against the framework's isShowing alone. Needs a
// display with a window manager, as the tests have (xvfb-run and openbox).
#include "bench/support/BenchMain.h"
#include "platform/OnScreen.h"
#include "tests/support/HostWindow.h"
#include "tests/support/XDisplay.h"

#include <memory>

namespace
{
struct Embedded
{
    orvex::test::HostWindow host;
    juce::Component view;
    bool ready = false;

    Embedded()
    {
        view.setSize (480, 190);
        ready = host.show() && host.embed (view);
    }
};

// Made at the first benchmark, destroyed before the framework shuts down.
std::unique_ptr<Embedded> sharedRig;

Embedded* embedded()
{
    if (sharedRig == nullptr && juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
        sharedRig = std::make_unique<Embedded>();

    return sharedRig != nullptr && sharedRig->ready ? sharedRig.get() : nullptr;
}

template <typename Query>
void measure (benchmark::State& state, Query&& query)
{
    auto* rig = embedded();

    if (rig == nullptr)
    {
        state.SkipWithError ("needs an X display with a window manager");
        return;
    }

    for (auto _ : state)
        benchmark::DoNotOptimize (query (rig->view));
}

void onScreenEmbedded (benchmark::State& state)
{
    measure (state, [] (const juce::Component& view) { return korlune::platform::isOnScreen (view); });
}

void isShowingEmbedded (benchmark::State& state)
{
    measure (state, [] (const juce::Component& view) { return view.isShowing(); });
}

BENCHMARK (onScreenEmbedded)->Unit (benchmark::kMicrosecond);
BENCHMARK (isShowingEmbedded)->Unit (benchmark::kMicrosecond);
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    orvex::test::tolerateXErrors();
    const auto result = orvex::bench::runAndReport (
        argc, argv,
        { { "on-screen test of an embedded view against isShowing", "onScreenEmbedded", "isShowingEmbedded", 0.0 } });
    sharedRig.reset();
    return result;
}
