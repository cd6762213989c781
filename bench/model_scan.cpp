// The change scan runs every few milliseconds on the worker: how it compares with reading the whole
// image once (a memcmp of two 5000-byte images), on a clean model and with the last item of the
// scan order dirty; and a whole-model load plus store.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "baseline_ratio.h"
#include "support/model_world.h"

namespace {

struct Fixture {
    std::unique_ptr<CKTV_Data> model = StartQuietModel();
};

Fixture& World()
{
    static Fixture fixture;
    return fixture;
}

std::vector<std::uint8_t> imageA(ImageSize, 0x5A), imageB(ImageSize, 0x5A);

void BM_Baseline_Memcmp5000(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(imageA.data());
        benchmark::DoNotOptimize(std::memcmp(imageA.data(), imageB.data(), ImageSize));
    }
}
BENCHMARK(BM_Baseline_Memcmp5000);

void BM_ScanClean(benchmark::State& state)
{
    CKTV_Data& m = *World().model;
    for (auto _ : state) benchmark::DoNotOptimize(m.NextCommand());
}
BENCHMARK(BM_ScanClean);

// Output 12, band 31: the last thing the scan looks at, marked again before every pass (a single
// store: its sent frequency equals its target), so each scan finds it, packs it and builds its frame.
void BM_ScanLastItemDirty(benchmark::State& state)
{
    CKTV_Data& m = *World().model;
    CFilter* band = m.GetOutput(11)->GetBand(30);
    for (auto _ : state) {
        band->StepSentFreq(1);
        ImageChangedFlag = 0;
        benchmark::DoNotOptimize(m.NextCommand());
    }
}
BENCHMARK(BM_ScanLastItemDirty);

void BM_LoadAndStoreWholeImage(benchmark::State& state)
{
    CKTV_Data& m = *World().model;
    for (auto _ : state) {
        m.LoadFromImage(LiveParameterImage, 0);
        m.StoreToImage();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LoadAndStoreWholeImage)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return core_bench::RunWithBaselineRatios(argc, argv, "the memcmp of two 5000-byte images");
}
