// Building each buffered table for a 200 x 200 area, and mapping a 200 x 200 area per pixel through a
// rotation and a light bulb (the engines' paths when no column is available). Prints one
// "BENCH <name> <median CPU time> us" line per benchmark after the harness output.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <utility>

#include "imagetools/Lighting.h"
#include "imagetools/Transforms.h"
#include "MedianReporter.h"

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

// The BENCH name of each benchmark, in the order they are printed.
const std::pair<const char*, const char*> kLabels[] = {
    {"BuildZRotation", "pixmill_build_zrotation_200"}, {"BuildBendX", "pixmill_build_bend_x_200"},
    {"BuildBendY", "pixmill_build_bend_y_200"},       {"BuildWater", "pixmill_build_water_200"},
    {"BuildDroplet", "pixmill_build_droplet_13_200"}, {"BuildBubble", "pixmill_build_bubble_200"},
    {"BuildLightBulb", "pixmill_build_lightbulb_200"}, {"MapRotation", "pixmill_map_rotation_200"},
    {"MapLightBulb", "pixmill_map_lightbulb_200"},     {"ColumnsDroplet", "pixmill_columns_droplet_200"},
};

}  // namespace

// Medians of five repetitions, in CPU time rather than wall time: the build machines are shared, and wall
// time mostly measures the others.
#define PIXMILL_BENCHMARK(function) \
    BENCHMARK(function)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)
PIXMILL_BENCHMARK(BuildZRotation);
PIXMILL_BENCHMARK(BuildBendX);
PIXMILL_BENCHMARK(BuildBendY);
PIXMILL_BENCHMARK(BuildWater);
PIXMILL_BENCHMARK(BuildDroplet);
PIXMILL_BENCHMARK(BuildBubble);
PIXMILL_BENCHMARK(BuildLightBulb);
PIXMILL_BENCHMARK(MapRotation);
PIXMILL_BENCHMARK(MapLightBulb);
PIXMILL_BENCHMARK(ColumnsDroplet);

int main(int argc, char** argv) {
    const auto medians = RunForMedians(argc, argv, MedianClock::Cpu);
    if (!medians) return 1;
    for (const auto& [function, label] : kLabels) {
        auto it = medians->find(function);
        if (it != medians->end()) std::printf("BENCH %s %.1f us\n", label, it->second);
    }
    return 0;
}
