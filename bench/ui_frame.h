#pragma once
// Shared main of the UI benchmarks: an offscreen QApplication, the usual table, then each step's
// real time as a plain ratio to one 16.7 ms display frame (below 1: the step fits in a frame).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace ui_bench {

constexpr double FrameMs = 1000.0 / 60.0;

class FrameRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            // Edits timed to the device carry their own median and ratio to the link's floor; their
            // iteration time is a whole batch of samples, not one step.
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.counters.count("median_ms"))
                stepMs_.emplace_back(run.benchmark_name(), run.real_accumulated_time * 1000.0 / double(run.iterations));
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const {
        std::printf("\nOne step as a ratio to a %.1f ms frame:\n", FrameMs);
        for (const auto& [name, ms] : stepMs_)
            std::printf("  %-28s %9.4f ms  ratio %.5f\n", name.c_str(), ms, ms / FrameMs);
    }

private:
    std::vector<std::pair<std::string, double>> stepMs_;
};

// Runs the benchmarks on the offscreen platform (unless another is set) in one application, through
// reporter (the console's when null), then prints the program's own summary.
template <class Summary>
int RunInApplication(int argc, char** argv, benchmark::BenchmarkReporter* reporter, Summary summary) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (reporter) benchmark::RunSpecifiedBenchmarks(reporter);
    else benchmark::RunSpecifiedBenchmarks();
    summary();
    benchmark::Shutdown();
    return 0;
}

inline int RunWithFrameRatios(int argc, char** argv) {
    FrameRatioReporter reporter;
    return RunInApplication(argc, argv, &reporter, [&] { reporter.PrintRatios(); });
}

}  // namespace ui_bench
