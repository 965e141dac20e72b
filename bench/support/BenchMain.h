#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orvex::bench
{
// Console output as usual, plus the mean time per iteration of each benchmark (over its
// repetitions) and the last value of every user counter, kept for the figures printed at the end.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);

        for (const auto& run : runs)
        {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0)
                continue;

            // By function (all its arguments together) and by full name ("name/arg/arg").
            const auto nanoseconds = run.GetAdjustedRealTime() * timeUnitNanoseconds (run.time_unit);
            const auto add = [this, nanoseconds] (const std::string& key)
            {
                auto& [sum, count] = times[key];
                sum += nanoseconds;
                ++count;
            };
            add (run.run_name.function_name);

            if (run.run_name.str() != run.run_name.function_name)
                add (run.run_name.str());

            for (const auto& [name, value] : run.counters)
                counters[name] = value.value;
        }
    }

    // Mean nanoseconds per iteration of a function or of one of its runs by full name ("name/1/2");
    // 0 when the benchmark did not run.
    double nanoseconds (const std::string& name) const
    {
        const auto found = times.find (name);
        return found != times.end() && found->second.second > 0 ? found->second.first / found->second.second : 0.0;
    }

    // The counter's last reported value; 0 when no run reported it.
    double counter (const std::string& name) const
    {
        const auto found = counters.find (name);
        return found != counters.end() ? found->second : 0.0;
    }

    bool hasCounter (const std::string& name) const { return counters.count (name) != 0; }

private:
    static double timeUnitNanoseconds (benchmark::TimeUnit unit)
    {
        switch (unit)
        {
            case benchmark::kSecond:
                return 1e9;
            case benchmark::kMillisecond:
                return 1e6;
            case benchmark::kMicrosecond:
                return 1e3;
            case benchmark::kNanosecond:
                break;
        }

        return 1.0;
    }

    std::map<std::string, std::pair<double, int>> times;
    std::map<std::string, double> counters;
};

// A figure printed after the runs: `subject` measured against `reference`, with its target when
// above 0.
struct Ratio
{
    std::string label, subject, reference;
    double target;
    double targetMilliseconds = 0.0; // an absolute limit on the subject as well, when above 0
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

        if (subject > 0.0 && reference > 0.0 && ratio.targetMilliseconds > 0.0)
            std::printf ("%s: %.3f ms, %.2fx the reference (%.3f ms; target at most %.2f ms)\n", ratio.label.c_str(),
                         subject * 1e-6, subject / reference, reference * 1e-6, ratio.targetMilliseconds);
        else if (subject > 0.0 && reference > 0.0 && ratio.target > 0.0)
            std::printf ("%s: %.2fx (%.1f ns against %.1f ns; target at most %.2fx)\n", ratio.label.c_str(),
                         subject / reference, subject, reference, ratio.target);
        else if (subject > 0.0 && reference > 0.0)
            std::printf ("%s: %.3f ms, %.2fx the reference (%.3f ms)\n", ratio.label.c_str(), subject * 1e-6,
                         subject / reference, reference * 1e-6);
    }

    benchmark::Shutdown();
    return 0;
}
} // namespace orvex::bench
