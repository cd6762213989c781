// A full refresh of the output editor (every control from the selected channel's record, shown
// and painted off screen) as a ratio of a 60 Hz frame.
#include "ui_frame.h"
#include "ui_default_world.h"

#include "model/ktv_data.h"
#include "model/view_selection.h"
#include "output/output_dlg.h"

namespace {

void OutputEditorFullRefresh(benchmark::State& state) {
    CKTV_Data model;
    ui_bench::StartFromDefaults(model);
    COutputDlg editor;
    editor.OnInitDialog();
    editor.BindOutputRoute(&model);
    ui_bench::RefreshEachChannelAndPaint(state, editor, [&] { return editor.RefreshAll(); });
}
BENCHMARK(OutputEditorFullRefresh)->Unit(benchmark::kMillisecond);

void OutputEditorRefreshOnly(benchmark::State& state) {
    CKTV_Data model;
    ui_bench::StartFromDefaults(model);
    COutputDlg editor;
    editor.OnInitDialog();
    editor.BindOutputRoute(&model);
    int channel = 0;
    for (auto _ : state) {
        SelectedOutputChannel = channel;
        channel = (channel + 1) % 12;
        benchmark::DoNotOptimize(editor.RefreshAll());
    }
}
BENCHMARK(OutputEditorRefreshOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ui_bench::RunWithFrameRatios(argc, argv); }
