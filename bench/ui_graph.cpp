// One drag step on the response graph at the output editor's size: the band follows the pointer
// (model update and curve recompute), the graph redraws its plot into its off-screen picture.
// Reported as a fraction of one 16.7 ms display frame.
#include "controls/response_graph.h"
#include "model/filter.h"
#include "model/ktv_data.h"
#include "model/view_selection.h"
#include "ui_frame.h"

namespace {

void BM_GraphDragStep(benchmark::State& state) {
    CKTV_Data root;
    CKTV_OutData& out = *root.GetOutput(0);
    for (int i = 0; i < 31; i += 3) out.GetBand(i)->SetGainSteps(200 + (i % 7) * 20 - 60);
    out.GetHighPass()->SetFreq(60, false);
    out.GetLowPass()->SetFreq(9000, false);
    const bool extraCurves = state.range(0) != 0;
    ChannelCurveShown[2] = extraCurves;
    ChannelCurveShown[5] = extraCurves;

    CFStatic graph;
    graph.resize(1210, 320);
    graph.AttachData(&root, 4);
    graph.ShowOutputChannel(0);
    graph.SetMode(4);
    graph.RenderAll();

    CFilter& band = *out.GetBand(16);
    const GraphPoint start = band.GetHandleRect().Centre();
    graph.TrackPointer(start);
    graph.BeginHandleDrag(start);

    // Range 1 set: a fast pointer that leaves the handle on every step before the band catches up.
    const int far = state.range(1) != 0 ? 5 : 1;
    int step = 0;
    for (auto _ : state) {
        // Back and forth, so every step changes frequency and gain.
        const int dx = ((step & 1) ? 6 : -6) * far;
        const int dy = ((step & 1) ? -12 : 12) * far;
        graph.TrackPointer({start.x + dx, start.y + dy});
        ++step;
        benchmark::DoNotOptimize(graph.Surface().constBits());
    }
    graph.EndHandleDrag();
    ChannelCurveShown[2] = 0;
    ChannelCurveShown[5] = 0;
}
BENCHMARK(BM_GraphDragStep)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ui_bench::RunWithFrameRatios(argc, argv); }
