// The output editor's edits to the bytes the link writes, in the whole program on the wall clock
// against the simulated device on both wires (the fake HID at 1 ms per 64-byte report, TCP on
// 127.0.0.1): from the user's input to the band's item frame received by the simulator, median
// and 99th percentile, each sample also as a ratio to the floor of that one write measured in the
// same run (link_floor.h: the 5 ms pause plus the wire's time). Three kinds of edit on band 13 of
// the selected channel:
//  - a band drag step: one pointer move of a band held on the response graph;
//  - a typed value: the commit key of a band gain typed into its edit;
//  - the link alone: the band's gain set through the model's setter (no window involved).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "controls/num_edit.h"
#include "controls/response_graph.h"
#include "link/link_state.h"
#include "model/filter.h"
#include "model/ktv_data.h"
#include "model/view_selection.h"
#include "output/output_dlg.h"
#include "resources/output_template.h"
#include "shell/main_frame.h"
#include "shell/tuner_view.h"
#include "support/ui/app_rig.h"
#include "link_floor.h"
#include "ui_frame.h"

namespace {

enum Kind { DragStep, TypedValue, SetterOnly };
const char* KindName(int k) { return k == DragStep ? "band drag step" : k == TypedValue ? "typed value" : "link alone (setter)"; }

constexpr int Band = 12;
constexpr int Samples = 120;

struct Figures {
    double medianMs = 0, p99Ms = 0, medianRatio = 0, p99Ratio = 0, floorMs = 0;
};
std::map<std::string, Figures> results;

double Percentile(std::vector<double> v, int pct) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[std::min(v.size() - 1, v.size() * static_cast<std::size_t>(pct) / 100)];
}

// Handles the program's events for about ms milliseconds, so that edits come at uneven moments of
// the link's poll cycle.
void PumpFor(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

void BM_OutputEditToDevice(benchmark::State& state) {
    const Wire wire = static_cast<Wire>(state.range(0));
    const int kind = static_cast<int>(state.range(1));
    const double rtt = wire == Wire::Tcp ? LoopbackRoundTripMs() : 0.0;
    AppRig::Options options;
    options.steppedTimers = false;
    options.realLinkClock = true;
    if (wire == Wire::Tcp) {
        options.usbPlugged = false;
        options.networkReachable = true;
    }
    AppRig rig(options);
    rig.hid.SetReportTime(HidReportTime);
    if (!rig.Start() || !rig.PumpUntil([&] { return rig.Connected(); }, 60)) {
        state.SkipWithError("the program did not connect");
        return;
    }
    QWidget* frame = rig.App().Frame();
    frame->show();
    QApplication::setActiveWindow(frame);
    auto* editor = dynamic_cast<COutputDlg*>(&rig.View().Output());
    if (!editor || !QTest::qWaitForWindowExposed(frame)) {
        state.SkipWithError("no output editor");
        return;
    }
    const int channel = SelectedOutputChannel;
    CFilter* band = rig.View().Model().GetOutput(channel)->GetBand(Band);
    CFStatic* graph = editor->Graph();
    const GraphRect h = band->GetHandleRect();
    const QPoint held((h.left + h.right) / 2, (h.top + h.bottom) / 2);
    if (kind == DragStep) {
        // The graph picks the band under the pointer as it moves: come from beside the handle.
        graph->repaint();
        QTest::mouseMove(graph, held + QPoint(-20, 20));
        QTest::mouseMove(graph, held);
        QTest::mousePress(graph, Qt::LeftButton, {}, held);
        if (!band->HandleGrabbed) {
            state.SkipWithError("the press did not hold the band");
            return;
        }
    }
    CNumEdit* gainEdit = editor->Edit(output_layout::BandGain + Band);

    // The band item as the device holds it: each edit must bring different bytes.
    const int itemOffset = OutputRowStart(channel) + Band * ItemSize;
    std::vector<std::uint8_t> last = rig.device.Image(0);
    last.assign(last.begin() + itemOffset, last.begin() + itemOffset + ItemSize);

    std::vector<double> ms, ratio, floors;
    for (auto _ : state) {
        for (int i = 0; i < Samples; ++i) {
            const bool up = i % 2 == 0;
            if (kind == TypedValue) {
                QTest::mouseClick(gainEdit, Qt::LeftButton);
                gainEdit->selectAll();
                QTest::keyClicks(gainEdit, up ? QStringLiteral("4.5") : QStringLiteral("-4.5"));
            }
            rig.device.ClearLog();
            const auto start = Clock::now();
            if (kind == DragStep) QTest::mouseMove(graph, held + QPoint(0, up ? -12 : 12));
            else if (kind == TypedValue) QTest::keyClick(gainEdit, Qt::Key_Escape);
            else band->SetGainSteps(up ? 245 : 155);
            std::size_t at = 0;
            auto written = [&](const std::vector<devsim::SimFrame>& log) {
                for (std::size_t k = 0; k < log.size(); ++k) {
                    const devsim::SimFrame& f = log[k];
                    if (f.command == FrameCmdWrite && f.dataClass == ClassOutput && f.target == channel && f.item == Band &&
                        f.payload != last) {
                        at = k;
                        return true;
                    }
                }
                return false;
            };
            bool done = false;
            while (!done && Clock::now() - start < std::chrono::seconds(10)) {
                QCoreApplication::processEvents();
                done = rig.device.WaitForLog(written, std::chrono::milliseconds(1));
            }
            const double elapsed = Ms(Clock::now() - start);
            if (!done) {
                state.SkipWithError("the edit never reached the device");
                return;
            }
            const std::vector<devsim::SimFrame> log = rig.device.Log();
            last = log[at].payload;
            const double floor = FloorMs(std::vector<devsim::SimFrame>{log[at]}, 0, wire, rtt, nullptr);
            ms.push_back(elapsed);
            ratio.push_back(elapsed / floor);
            floors.push_back(floor);
            PumpFor(1 + i % 7);
        }
    }
    if (kind == DragStep) QTest::mouseRelease(graph, Qt::LeftButton, {}, held);
    Figures f{Percentile(ms, 50), Percentile(ms, 99), Percentile(ratio, 50), Percentile(ratio, 99), Percentile(floors, 50)};
    state.counters["median_ms"] = f.medianMs;
    state.counters["p99_ms"] = f.p99Ms;
    state.counters["median_ratio_to_floor"] = f.medianRatio;
    state.counters["p99_ratio_to_floor"] = f.p99Ratio;
    state.counters["floor_ms"] = f.floorMs;
    results[std::string(WireName(wire)) + ", " + KindName(kind)] = f;
    rig.Stop();
}

}  // namespace

BENCHMARK(BM_OutputEditToDevice)
    ->ArgsProduct({{static_cast<int>(Wire::Hid), static_cast<int>(Wire::Tcp)}, {DragStep, TypedValue, SetterOnly}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return ui_bench::RunInApplication(argc, argv, nullptr, [] {
        std::printf("\nUser edit to the bytes the link writes (%d samples each), and as a ratio to the floor of that write:\n", Samples);
        for (const auto& [name, f] : results)
            std::printf("  %-30s median %7.2f ms  p99 %7.2f ms   floor %5.2f ms   ratio median x%.2f  p99 x%.2f\n", name.c_str(),
                        f.medianMs, f.p99Ms, f.floorMs, f.medianRatio, f.p99Ratio);
        // The typed value's tail against the goal of three floors of one write.
        for (const auto& [name, f] : results)
            if (name.find("typed value") != std::string::npos)
                std::printf("  %s: p99 x%.2f of the floor (goal x3.00 or less)\n", name.c_str(), f.p99Ratio);
    });
}
