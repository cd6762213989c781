// Cost of the numeric edits' value kinds: showing one value as text and committing that text
// back, per value, over the kinds the panels use, against formatting the same number with
// snprintf (the least any display of a number costs), measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "baseline_ratio.h"
#include "model/numeric_kinds.h"

namespace {

struct Field {
    NumericFormat format;
    const char* printf;  // the plain format of the same number
    double scale;        // value to shown number for the baseline
};

std::vector<Field> Fields() {
    const auto f = MakeNumericFormat;
    return {
        {f(0, 0, 1920, 0, 0, ""), "%0.3f", 1.0 / 96},        {f(1, 0, 1920, 0, 0, "CM"), "%0.0fCM", 0.346 / 96 * 100},
        {f(4, 20, 20000, 0, 0, ""), "%0.0f", 1.0},          {f(10, 80, 320, 0.1, 20.0, ""), "%0.1f", 0.1},
        {f(11, 0, 295, 0, 0, ""), "%0.3f", 0.01},           {f(23, 0, 600, 0.1, 60.0, ""), "%0.1fdB", 0.1},
        {f(33, 0, 100, 0, 0, ""), "%0.0f", 1.0},            {f(34, 20, 200, 0, 0, ""), "%0.0f", 2.0},
    };
}

// 64 values spread over each field's range.
int ValueAt(const NumericFormat& f, int i) { return f.minimum + int((long long)(f.maximum - f.minimum) * i / 63); }

void BM_BaselineSnprintf(benchmark::State& state) {
    const std::vector<Field> fields = Fields();
    char buffer[64];
    for (auto _ : state) {
        for (const Field& field : fields) {
            for (int i = 0; i < 64; ++i) {
                const int n = std::snprintf(buffer, sizeof buffer, field.printf, ValueAt(field.format, i) * field.scale);
                benchmark::DoNotOptimize(n);
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(fields.size()) * 64);
}
BENCHMARK(BM_BaselineSnprintf);

void BM_DisplayValue(benchmark::State& state) {
    const std::vector<Field> fields = Fields();
    for (auto _ : state) {
        for (const Field& field : fields) {
            for (int i = 0; i < 64; ++i) {
                const ShownValue s = ShowValue(field.format, ValueAt(field.format, i), 0);
                benchmark::DoNotOptimize(s.text.data());
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(fields.size()) * 64);
}
BENCHMARK(BM_DisplayValue);

void BM_DisplayAndCommitValue(benchmark::State& state) {
    const std::vector<Field> fields = Fields();
    for (auto _ : state) {
        for (const Field& field : fields) {
            for (int i = 0; i < 64; ++i) {
                const int v = ValueAt(field.format, i);
                const ShownValue s = ShowValue(field.format, v, 0);
                const CommittedValue c = CommitText(field.format, v, s.text, true);
                benchmark::DoNotOptimize(c.value);
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(fields.size()) * 64);
}
BENCHMARK(BM_DisplayAndCommitValue);

}  // namespace

int main(int argc, char** argv) {
    return core_bench::RunWithBaselineRatios(argc, argv, "snprintf of the same 512 numbers");
}
