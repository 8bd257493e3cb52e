// Building each buffered table for a 200 x 200 area, and mapping a 200 x 200 area per pixel through a
// rotation and a light bulb (the engines' paths when no column is available). Prints one
// "BENCH <name> <median CPU time> us" line per benchmark after the harness output.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "imagetools/Lighting.h"
#include "imagetools/Transforms.h"

namespace {

const LuRect kArea(100, 100, 300, 300);

void BuildZRotation(benchmark::State& state) {
    for (auto _ : state) {
        LuZRotation t(kArea, 40);
        benchmark::DoNotOptimize(t.Buffer());
    }
}
void BuildBendX(benchmark::State& state) {
    for (auto _ : state) {
        LuRightAngleBendX t(kArea, LuRightAngleBend::TOP_LEFT);
        benchmark::DoNotOptimize(t.Buffer());
    }
}
void BuildBendY(benchmark::State& state) {
    for (auto _ : state) {
        LuRightAngleBendY t(kArea, LuRightAngleBend::BOTTOM_RIGHT);
        benchmark::DoNotOptimize(t.Buffer());
    }
}
void BuildWater(benchmark::State& state) {
    for (auto _ : state) {
        LuWater t(kArea, 100, [] { return 0u; });
        benchmark::DoNotOptimize(t.Buffer());
    }
}
void BuildDroplet(benchmark::State& state) {
    for (auto _ : state) {
        LuDroplet t(kArea);  // all 13 phases
        benchmark::DoNotOptimize(t.Buffer());
    }
}
void BuildBubble(benchmark::State& state) {
    for (auto _ : state) {
        LuBubble t(kArea, 1.8f);
        benchmark::DoNotOptimize(t.Buffer());
    }
}
void BuildLightBulb(benchmark::State& state) {
    for (auto _ : state) {
        LuLightBulb bulb(CPoint(200, 200), 100, 80, 0x40C0FF);
        benchmark::DoNotOptimize(bulb.Buffer());
    }
}

void MapRotation(benchmark::State& state) {
    LuRotation r(kArea, 30);
    r.CenterAxis();
    for (auto _ : state) {
        int64_t sum = 0;
        for (int x = kArea.left; x < kArea.right; ++x)
            for (int y = kArea.top; y < kArea.bottom; ++y) {
                CPoint p;
                if (r.Map(x, y, p)) sum += p.x + p.y;
            }
        benchmark::DoNotOptimize(sum);
    }
}

void MapLightBulb(benchmark::State& state) {
    LuLightBulb bulb(CPoint(200, 200), 100, 80, 0x40C0FF);
    bulb.SetDimmer(true, 60);
    for (auto _ : state) {
        uint32_t sum = 0;
        for (int x = kArea.left; x < kArea.right; ++x)
            for (int y = kArea.top; y < kArea.bottom; ++y) {
                uint32_t colour = 0x00305070u + static_cast<uint32_t>(x ^ y);
                bulb.Map(x, y, colour);
                sum += colour;
            }
        benchmark::DoNotOptimize(sum);
    }
}

// The engines' buffered path: one GetColumn per column, then plain reads.
void ColumnsDroplet(benchmark::State& state) {
    LuDroplet drop(kArea);
    for (auto _ : state) {
        int64_t sum = 0;
        for (int x = kArea.left; x < kArea.right; ++x) {
            const CPoint* column = nullptr;
            CPoint origin;
            if (!drop.GetColumn(x, kArea.top, kArea.bottom, column, origin)) continue;
            for (int i = 0; i < kArea.Height(); ++i) sum += column[i].x + column[i].y;
        }
        benchmark::DoNotOptimize(sum);
    }
}

// Keeps the console output and remembers the median CPU time of every benchmark, in microseconds (CPU
// time rather than wall time: the build machines are shared, and wall time mostly measures the others).
class MedianReporter : public benchmark::ConsoleReporter {
public:
    // Without colours: an escape sequence left at the end of the table would start the first BENCH line.
    MedianReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians_[run.run_name.function_name] = run.GetAdjustedCPUTime() * Scale(run.time_unit);
                order_.push_back(run.run_name.function_name);
            }
        }
    }
    void PrintBench() const {
        for (const std::string& name : order_) std::printf("BENCH %s %.1f us\n", Label(name).c_str(), medians_.at(name));
    }

private:
    static double Scale(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond: return 1e-3;
            case benchmark::kMicrosecond: return 1.0;
            case benchmark::kMillisecond: return 1e3;
            default: return 1e6;
        }
    }
    static std::string Label(const std::string& function) {
        static const std::map<std::string, std::string> labels = {
            {"BuildZRotation", "pixmill_build_zrotation_200"}, {"BuildBendX", "pixmill_build_bend_x_200"},
            {"BuildBendY", "pixmill_build_bend_y_200"},       {"BuildWater", "pixmill_build_water_200"},
            {"BuildDroplet", "pixmill_build_droplet_13_200"}, {"BuildBubble", "pixmill_build_bubble_200"},
            {"BuildLightBulb", "pixmill_build_lightbulb_200"}, {"MapRotation", "pixmill_map_rotation_200"},
            {"MapLightBulb", "pixmill_map_lightbulb_200"},     {"ColumnsDroplet", "pixmill_columns_droplet_200"},
        };
        auto it = labels.find(function);
        return it == labels.end() ? function : it->second;
    }

    std::map<std::string, double> medians_;
    std::vector<std::string> order_;
};

}  // namespace

BENCHMARK(BuildZRotation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BuildBendX)->Unit(benchmark::kMicrosecond);
BENCHMARK(BuildBendY)->Unit(benchmark::kMicrosecond);
BENCHMARK(BuildWater)->Unit(benchmark::kMicrosecond);
BENCHMARK(BuildDroplet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BuildBubble)->Unit(benchmark::kMicrosecond);
BENCHMARK(BuildLightBulb)->Unit(benchmark::kMicrosecond);
BENCHMARK(MapRotation)->Unit(benchmark::kMicrosecond);
BENCHMARK(MapLightBulb)->Unit(benchmark::kMicrosecond);
BENCHMARK(ColumnsDroplet)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // Medians need repetitions: five unless the caller asks otherwise.
    std::vector<char*> args(argv, argv + argc);
    bool repetitionsGiven = false;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0) repetitionsGiven = true;
    static char repetitions[] = "--benchmark_repetitions=5";
    if (!repetitionsGiven) args.push_back(repetitions);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintBench();
    return 0;
}
