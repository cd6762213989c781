// The end of a full read in the whole program with its window shown (offscreen platform, wall
// clock): the model loaded from the image, every panel refreshed and every paint that follows
// handled, as a ratio of one 16.7 ms display frame; with the number of paints of the output
// editor's response graph per refresh.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "controls/response_graph.h"
#include "model/parameter_image.h"
#include "output/output_dlg.h"
#include "shell/main_frame.h"
#include "shell/tuner_view.h"
#include "support/ui/app_rig.h"
#include "ui_frame.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double FrameMs = 1000.0 / 60.0;
double refreshMs = 0, graphPaints = 0;

class GraphPaints : public QObject {
public:
    explicit GraphPaints(QObject* graph) : graph_(graph) { graph->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == graph_ && event->type() == QEvent::Paint) ++count;
        return false;
    }

private:
    QObject* graph_;
};

void BM_FullReadRefreshWithPaint(benchmark::State& state) {
    AppRig::Options options;
    options.usbPlugged = false;
    AppRig rig(options);
    if (!rig.Start()) {
        state.SkipWithError("no program");
        return;
    }
    QWidget* frame = rig.App().Frame();
    frame->show();
    auto* editor = dynamic_cast<COutputDlg*>(&rig.View().Output());
    if (!editor || !QTest::qWaitForWindowExposed(frame)) {
        state.SkipWithError("no window");
        return;
    }
    GraphPaints paints(editor->Graph());
    // The device's values and the start-up values in turn, so that every read changes the bands.
    const std::vector<std::uint8_t> images[2] = {rig.device.Image(0),
                                                 std::vector<std::uint8_t>(LiveParameterImage, LiveParameterImage + ImageSize)};
    int n = 0;
    for (auto _ : state) {
        std::memcpy(LiveParameterImage, images[n % 2].data(), ImageSize);
        ++n;
        const auto start = Clock::now();
        rig.View().OnRowsReadDone(0);
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    graphPaints = double(paints.count) / n;
    state.counters["graph_paints_per_refresh"] = graphPaints;
    rig.Stop();
}
BENCHMARK(BM_FullReadRefreshWithPaint)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                refreshMs = run.real_accumulated_time * 1000.0 / double(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    Reporter reporter;
    return ui_bench::RunInApplication(argc, argv, &reporter, [] {
        std::printf("\nA full read's refresh with its paint: %.2f ms = %.3f display frames of %.1f ms; graph paints per refresh %.2f\n",
                    refreshMs, refreshMs / FrameMs, FrameMs, graphPaints);
    });
}
