// Reading and writing a complete preset file (the live image and six machine presets, about
// 130 KB of JSON) against reading the same JSON with cJSON alone, measured in the same run:
// ratio_to_cjson is the file road's time over cJSON's parse of the text.
#include <benchmark/benchmark.h>

#include <cjson/cJSON.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "presets/file_scramble.h"
#include "presets/preset_data.h"
#include "presets/preset_json_file.h"

namespace {

using Clock = std::chrono::steady_clock;

// Builds one preset file in memory. The live image and presets are filled from a fixed-seed linear
// congruential sequence, each byte being the top eight bits of the next state, so every run writes
// the same bytes. The text is a copy of those bytes passed through ScrambleFileBytes, and it is
// what cJSON is given.
struct FileUnderTest {
    std::unique_ptr<PresetFileData> data = std::make_unique<PresetFileData>();
    CPresetJsonFile file;
    std::vector<std::uint8_t> bytes;
    std::string text;
    FileUnderTest()
    {
        std::uint32_t x = 12345;
        for (auto& b : data->live) b = static_cast<std::uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
        for (auto& b : data->presets) b = static_cast<std::uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
        data->live[1736] = 0x20;
        bytes = file.WriteCompleteBytes(*data);
        std::vector<std::uint8_t> plain = bytes;
        ScrambleFileBytes(plain.data(), plain.size());
        text.assign(plain.begin(), plain.end());
    }
};

// Microseconds of one cJSON parse (and delete) of the text, the median of several.
double CJsonParseUs(const std::string& text)
{
    // Fifteen timed parses are sorted and the eighth (index 15 / 2 = 7) is returned, so one slow
    // parse does not move the baseline.
    std::vector<double> us;
    for (int i = 0; i < 15; ++i) {
        const auto start = Clock::now();
        cJSON_Delete(cJSON_Parse(text.c_str()));
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(us.begin(), us.end());
    return us[us.size() / 2];
}

// The same parse under the benchmark's own timer, with the text's length as a counter for scale.
void BM_CJsonParseAlone(benchmark::State& state)
{
    FileUnderTest t;
    for (auto _ : state) {
        cJSON* root = cJSON_Parse(t.text.c_str());
        benchmark::DoNotOptimize(root);
        cJSON_Delete(root);
    }
    state.counters["bytes"] = static_cast<double>(t.text.size());
}

void BM_ReadCompleteFile(benchmark::State& state)
{
    FileUnderTest t;
    // Measured once, outside the timed loop, as the divisor of ratio_to_cjson.
    const double baseline = CJsonParseUs(t.text);
    auto target = std::make_unique<PresetFileData>();
    double total = 0;
    // Only the read call is timed by hand, and target is reused, so each pass reads into the same
    // PresetFileData.
    for (auto _ : state) {
        const auto start = Clock::now();
        const unsigned parts = t.file.ReadCompleteBytes(t.bytes.data(), t.bytes.size(), *target);
        total += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        if (parts == 0) state.SkipWithError("the file was refused");
    }
    // Mean hand-timed microseconds per iteration over the cJSON median: 260 µs against a 100 µs
    // parse gives 2.6.
    state.counters["ratio_to_cjson"] = total / static_cast<double>(state.iterations()) / baseline;
}

void BM_WriteCompleteFile(benchmark::State& state)
{
    FileUnderTest t;
    const double baseline = CJsonParseUs(t.text);
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        // Only this call lies between the two clock reads; the returned vector's release at the
        // end of the pass is not timed.
        std::vector<std::uint8_t> bytes = t.file.WriteCompleteBytes(*t.data);
        total += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["ratio_to_cjson"] = total / static_cast<double>(state.iterations()) / baseline;
}

}  // namespace

BENCHMARK(BM_CJsonParseAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadCompleteFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteCompleteFile)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
