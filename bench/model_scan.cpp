// The change scan runs every few milliseconds on the worker: how it compares with reading the whole
// image once (a memcmp of two 5000-byte images), on a clean model and with the last item of the
// scan order dirty; and a whole-model load plus store.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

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

// Prints each case's time as a multiple of the baseline of this run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            const double ns = run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMicrosecond ? 1000.0 : 1.0);
            times_.emplace_back(run.benchmark_name(), ns);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        double base = 0;
        for (const auto& [name, ns] : times_)
            if (name.find("Baseline") != std::string::npos) base = ns;
        if (base <= 0) return;
        std::printf("\nRatio to the memcmp of two 5000-byte images (%.1f ns):\n", base);
        for (const auto& [name, ns] : times_) std::printf("  %-32s %10.1f ns  x%.1f\n", name.c_str(), ns, ns / base);
    }

private:
    std::vector<std::pair<std::string, double>> times_;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
