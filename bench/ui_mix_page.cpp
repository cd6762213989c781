// The input mixer: a full refresh of the mix page (every row from the selected channel's record,
// painted off screen) as a ratio of a 60 Hz frame, and a row level changed through the panel's
// slider way until the simulated device has applied the row's write (median, 99th percentile),
// as a ratio to the link's floor for the transactions it took (HID and TCP on loopback).
#include "ui_frame.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "controls/bitmap_slider.h"
#include "core/reset_all.h"
#include "input/mix_in_put_com.h"
#include "link_floor.h"
#include "model/default_image.h"
#include "model/ktv_data.h"
#include "model/mix_row_flow.h"
#include "model/parameter_image.h"
#include "model/view_selection.h"
#include "resources/gui_objects.h"
#include "resources/skin.h"

namespace {

void MixPageFullRefresh(benchmark::State& state) {
    InstallSkin();
    CreateGuiObjects();
    ResetAll();
    BuildDefaultImage();
    CKTV_Data model;
    model.LoadFromImage(LiveParameterImage, 0);
    for (int c = 0; c < 12; ++c)
        for (int n = 1; n <= 16; ++n) model.GetOutput(c)->SetMixLevel(n, std::uint8_t((c * 9 + n * 5) % 101));
    CMixInPutCom panel(model);
    panel.InitControls();
    panel.ShowRowsForSource(1);
    panel.show();
    QImage frame(panel.size(), QImage::Format_ARGB32_Premultiplied);
    int channel = 0;
    for (auto _ : state) {
        // Another channel each time, so that every row takes new values.
        SelectedOutputChannel = channel;
        channel = (channel + 1) % 12;
        benchmark::DoNotOptimize(panel.RefreshFromOutput());
        panel.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(MixPageFullRefresh)->Unit(benchmark::kMillisecond);

void MixRowLevelToDevice(benchmark::State& state) {
    const Wire wire = static_cast<Wire>(state.range(0));
    InstallSkin();
    CreateGuiObjects();
    LinkRig rig(RigTime::Real);
    if (wire == Wire::Hid) rig.hid.SetReportTime(1ms);
    if (!rig.Connect(wire, 30s) || !rig.Settle(30s)) {
        state.SkipWithError("connect failed");
        return;
    }
    const double rtt = wire == Wire::Tcp ? LoopbackRoundTripMs() : 0.0;
    constexpr int Channel = 3, Row = 5;
    SelectedOutputChannel = Channel;
    CMixInPutCom panel(rig.model);
    panel.InitControls();
    std::vector<double> samples;
    std::vector<double> ratios;
    int value = 1;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            const int v = value++ % 99 + 1;
            const std::size_t from = rig.device.Log().size();
            const auto start = Clock::now();
            panel.Slider(Row)->SetValue(v);
            panel.OnRowSlider(Row);
            const bool applied = rig.device.WaitForLog(
                [&](const std::vector<devsim::SimFrame>& log) {
                    for (std::size_t k = from; k < log.size(); ++k) {
                        const devsim::SimFrame& f = log[k];
                        if (f.command == FrameCmdWrite && f.dataClass == ClassOutput && f.target == Channel &&
                            f.item == MixItemOfRow(Row) && f.payload.size() >= 8 && f.payload[Row - 1] == v)
                            return true;
                    }
                    return false;
                },
                10s);
            if (!applied) {
                state.SkipWithError("change never reached the device");
                return;
            }
            const double elapsed = Ms(Clock::now() - start);
            samples.push_back(elapsed);
            ratios.push_back(elapsed / FloorMs(rig, from, wire, rtt, nullptr));
            QCoreApplication::processEvents();
            rig.PumpFor(std::chrono::milliseconds(1 + i % 7));
        }
    }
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
