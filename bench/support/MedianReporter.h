// A benchmark reporter that keeps Google Benchmark's console table (without colours, so that the BENCH
// lines printed after it start their lines in any terminal or pipe) and remembers the median time of
// each benchmark, in the benchmark's own unit: its wall time, or its CPU time for benches that would rather
// not measure the other programs of a shared build machine.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

enum class MedianClock { Wall, Cpu };

class MedianReporter : public benchmark::ConsoleReporter {
public:
    explicit MedianReporter(MedianClock clock = MedianClock::Wall) : ConsoleReporter(OO_Tabular), clock_(clock) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians[run.run_name.function_name] =
                    clock_ == MedianClock::Cpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
            }
        }
    }
    std::map<std::string, double> medians;  // by benchmark function name

private:
    MedianClock clock_;
};

// Runs the benchmarks the command line selects and hands back their medians by function name; nothing
// when the command line has arguments the library does not know (it has said which).
inline std::optional<std::map<std::string, double>> RunForMedians(int argc, char** argv,
                                                                 MedianClock clock = MedianClock::Wall) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return std::nullopt;
    MedianReporter reporter(clock);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return std::move(reporter.medians);
}
