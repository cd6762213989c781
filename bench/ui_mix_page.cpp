// The input mixer: a full refresh of the mix page (every row from the selected channel's record,
// painted off screen) as a ratio of a 60 Hz frame, and a row level changed through the panel's
// slider way until the simulated device has applied the row's write (median, 99th percentile),
// as a ratio to the link's floor for the transactions it took (HID and TCP on loopback).
#include "ui_frame.h"
#include "ui_default_world.h"

#include <algorithm>
#include <vector>

#include "controls/bitmap_slider.h"
#include "edits_to_device.h"
#include "input/mix_in_put_com.h"
#include "link_floor.h"
#include "model/ktv_data.h"
#include "model/mix_row_flow.h"
#include "model/view_selection.h"

namespace {

void MixPageFullRefresh(benchmark::State& state) {
    CKTV_Data model;
    ui_bench::StartFromDefaults(model);
    for (int c = 0; c < 12; ++c)
        for (int n = 1; n <= 16; ++n) model.GetOutput(c)->SetMixLevel(n, std::uint8_t((c * 9 + n * 5) % 101));
    CMixInPutCom panel(model);
    panel.InitControls();
    panel.ShowRowsForSource(1);
    ui_bench::RefreshEachChannelAndPaint(state, panel, [&] { return panel.RefreshFromOutput(); });
}
BENCHMARK(MixPageFullRefresh)->Unit(benchmark::kMillisecond);

void MixRowLevelToDevice(benchmark::State& state) {
    const Wire wire = static_cast<Wire>(state.range(0));
    InstallSkin();
    CreateGuiObjects();
    LinkRig rig(RigTime::Real);
    if (!edits_to_device::Connect(state, rig, wire)) return;
    const double rtt = wire == Wire::Tcp ? LoopbackRoundTripMs() : 0.0;
    constexpr int Channel = 3, Row = 5;
    SelectedOutputChannel = Channel;
    CMixInPutCom panel(rig.model);
    panel.InitControls();
    std::vector<double> samples;
    std::vector<double> ratios;
    const bool timed = edits_to_device::Time(
        state, rig,
        [&](int v) {
            panel.Slider(Row)->SetValue(v);
            panel.OnRowSlider(Row);
        },
        [](const devsim::SimFrame& f, int v) {
            return f.command == FrameCmdWrite && f.dataClass == ClassOutput && f.target == Channel &&
                   f.item == MixItemOfRow(Row) && f.payload.size() >= 8 && f.payload[Row - 1] == v;
        },
        [&](double elapsed, std::size_t from) {
            samples.push_back(elapsed);
            ratios.push_back(elapsed / FloorMs(rig, from, wire, rtt, nullptr));
            QCoreApplication::processEvents();
        });
    if (!timed) return;
    auto median = [](std::vector<double>& v) { std::sort(v.begin(), v.end()); return v[v.size() / 2]; };
    auto p99 = [](const std::vector<double>& v) { return v[std::min(v.size() - 1, v.size() * 99 / 100)]; };
    state.counters["median_ms"] = median(samples);
    state.counters["p99_ms"] = p99(samples);
    state.counters["median_floor_ratio"] = median(ratios);
    state.counters["p99_floor_ratio"] = p99(ratios);
}
BENCHMARK(MixRowLevelToDevice)
    ->Arg(static_cast<int>(Wire::Hid))
    ->Arg(static_cast<int>(Wire::Tcp))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ui_bench::RunWithFrameRatios(argc, argv); }
