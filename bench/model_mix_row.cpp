// A mix-row level change to the device, on the wall clock, over the simulated device on HID and
// TCP (loopback): from the row's update (record setter, image byte) to the item-33 write applied
// in the simulator, median and 99th percentile, with a plain gain edit of the same channel
// measured in the same run as the baseline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "baseline_ratio.h"
#include "edits_to_device.h"
#include "model/ktv_out_data.h"
#include "model/mix_editor_state.h"
#include "model/mix_row_flow.h"
#include "model/parameter_image.h"
#include "protocol/device_frame.h"
#include "support/link_rig.h"

namespace {

void Report(benchmark::State& state, std::vector<double>& samples)
{
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    state.counters["median_ms"] = samples[samples.size() / 2];
    state.counters["p99_ms"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    state.counters["samples"] = static_cast<double>(samples.size());
}

template <typename Edit, typename Seen>
void Measure(benchmark::State& state, LinkRig& rig, Edit edit, Seen seen)
{
    std::vector<double> samples;
    if (edits_to_device::Time(state, rig, edit, seen, [&](double ms, std::size_t) { samples.push_back(ms); }))
        Report(state, samples);
}

void BM_Baseline_GainEdit(benchmark::State& state)
{
    const Wire wire = static_cast<Wire>(state.range(0));
    LinkRig rig(RigTime::Real);
    if (!edits_to_device::Connect(state, rig, wire)) return;
    Measure(
        state, rig, [&](int v) { rig.model.GetOutput(3)->SetGain(static_cast<std::int16_t>(v + 100)); },
        [](const devsim::SimFrame& f, int v) {
            return f.command == FrameCmdWrite && f.dataClass == ClassOutput && f.target == 3 && f.item == ItemBasic &&
                   ReadI16(f.payload.data() + (OutRow::Gain - ItemSize * ItemBasic)) == v + 100;
        });
}

void BM_MixRowLevel(benchmark::State& state)
{
    const Wire wire = static_cast<Wire>(state.range(0));
    LinkRig rig(RigTime::Real);
    if (!edits_to_device::Connect(state, rig, wire)) return;
    MixEditorState mix(rig.model);
    mix.Show(3);
    constexpr int Row = 5;
    Measure(
        state, rig,
        [&](int v) {
            mix.Store(Row, v);
            mix.Save(Row, v);
            MixEditorState::StoreInImage(LiveParameterImage, mix.Record(Row), v);
        },
        [](const devsim::SimFrame& f, int v) {
            return f.command == FrameCmdWrite && f.dataClass == ClassOutput && f.target == 3 &&
                   f.item == MixItemOfRow(Row) && f.payload.size() >= 8 && f.payload[Row - 1] == v;
        });
}

}  // namespace

BENCHMARK(BM_Baseline_GainEdit)->Arg(static_cast<int>(Wire::Hid))->Arg(static_cast<int>(Wire::Tcp))->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixRowLevel)->Arg(static_cast<int>(Wire::Hid))->Arg(static_cast<int>(Wire::Tcp))->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return core_bench::RunWithBaselineRatios(argc, argv, "a gain edit of the same channel");
}
