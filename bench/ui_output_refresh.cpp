// A full refresh of the output editor (every control from the selected channel's record, shown
// and painted off screen) as a ratio of a 60 Hz frame.
#include "ui_frame.h"

#include "core/reset_all.h"
#include "model/default_image.h"
#include "model/ktv_data.h"
#include "model/parameter_image.h"
#include "model/view_selection.h"
#include "output/output_dlg.h"
#include "resources/gui_objects.h"
#include "resources/skin.h"

namespace {

void OutputEditorFullRefresh(benchmark::State& state) {
    InstallSkin();
    CreateGuiObjects();
    ResetAll();
    BuildDefaultImage();
    CKTV_Data model;
    model.LoadFromImage(LiveParameterImage, 0);
    COutputDlg editor;
    editor.OnInitDialog();
    editor.BindOutputRoute(&model);
    editor.show();
    QImage frame(editor.size(), QImage::Format_ARGB32_Premultiplied);
    int channel = 0;
    for (auto _ : state) {
        // Another channel each time, so that every control takes a new value.
        SelectedOutputChannel = channel;
        channel = (channel + 1) % 12;
        benchmark::DoNotOptimize(editor.RefreshAll());
        editor.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(OutputEditorFullRefresh)->Unit(benchmark::kMillisecond);

void OutputEditorRefreshOnly(benchmark::State& state) {
    InstallSkin();
    CreateGuiObjects();
    ResetAll();
    BuildDefaultImage();
    CKTV_Data model;
    model.LoadFromImage(LiveParameterImage, 0);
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
