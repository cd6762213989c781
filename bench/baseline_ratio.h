#pragma once
// Shared main of the core benchmarks: the usual table, then every benchmark's time per iteration
// as a ratio to the baseline benchmark measured in the same run (its name contains "Baseline").
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace core_bench {

class BaselineRatioReporter : public benchmark::ConsoleReporter {
public:
    explicit BaselineRatioReporter(const char* baselineText) : baselineText_(baselineText) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations <= 0) continue;
            const double ns = run.real_accumulated_time * 1e9 / double(run.iterations);
            times_.emplace_back(run.benchmark_name(), ns);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        double base = 0;
        for (const auto& [name, ns] : times_)
            if (name.find("Baseline") != std::string::npos) base = ns;
        if (base <= 0) return;
        std::printf("\nRatio to %s (%.1f ns):\n", baselineText_, base);
        for (const auto& [name, ns] : times_)
            if (name.find("Baseline") == std::string::npos)
                std::printf("  %-36s %10.1f ns  x%.2f\n", name.c_str(), ns, ns / base);
    }

private:
    const char* baselineText_;
    std::vector<std::pair<std::string, double>> times_;
};

inline int RunWithBaselineRatios(int argc, char** argv, const char* baselineText) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BaselineRatioReporter reporter(baselineText);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace core_bench
