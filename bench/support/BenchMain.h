#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orvex::bench
{
// Console output as usual, plus the mean time of each benchmark kept for ratios.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean")
                meanNanoseconds[run.run_name.function_name] = run.GetAdjustedRealTime()
                                                             * timeUnitNanoseconds (run.time_unit);

        ConsoleReporter::ReportRuns (runs);
    }

    double nanoseconds (const std::string& name) const
    {
        const auto found = meanNanoseconds.find (name);
        return found != meanNanoseconds.end() ? found->second : 0.0;
    }

private:
    static double timeUnitNanoseconds (benchmark::TimeUnit unit)
    {
        switch (unit)
        {
            case benchmark::kSecond:      return 1e9;
            case benchmark::kMillisecond: return 1e6;
            case benchmark::kMicrosecond: return 1e3;
            case benchmark::kNanosecond:  break;
        }

        return 1.0;
    }

    std::map<std::string, double> meanNanoseconds;
};

// A figure printed after the runs: `subject` measured against `reference`.
struct Ratio
{
    std::string label, subject, reference;
    double target;
};

// Runs the registered benchmarks and prints each ratio with its target. Returns the exit code.
inline int runAndReport (int argc, char** argv, const std::vector<Ratio>& ratios)
{
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);

    for (const auto& ratio : ratios)
    {
        const auto subject = reporter.nanoseconds (ratio.subject);
        const auto reference = reporter.nanoseconds (ratio.reference);

        if (subject > 0.0 && reference > 0.0)
            std::printf ("%s: %.2fx (%.1f ns against %.1f ns; target at most %.2fx)\n", ratio.label.c_str(),
                         subject / reference, subject, reference, ratio.target);
    }

    benchmark::Shutdown();
    return 0;
}
} // namespace orvex::bench
