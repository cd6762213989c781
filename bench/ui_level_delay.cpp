// The level-and-delay page: a full refresh from the model (every level, switch, label, place and
// delay), alone and with a paint of the whole page, and one step of a linked group's delay (the
// stepped channel and its two mates in the model and on their spins), each as a ratio of a 60 Hz
// frame.
#include "ui_frame.h"
#include "ui_default_world.h"

#include <QImage>

#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "model/ktv_data.h"
#include "model/parameter_image.h"
#include "model/speaker_positions.h"
#include "output/level_delay_dlg.h"
#include "support/ui/recording_view_ops.h"

namespace {

struct PageWorld {
    PageWorld() {
        ui_bench::StartFromDefaults(model);
        const int positions[12] = {1, 2, 3, 7, 8, 9, 13, 14, 19, 20, 22, 23};
        InitSpeakerPositions();
        for (int c = 0; c < 12; ++c) SpeakerAssignment(c) = static_cast<std::uint8_t>(positions[c]);
        ApplyAssignedSpeakerPositions();
        SpeakerGroups.Rebuild();
        page = std::make_unique<CLevel_Delay_Dlg>(&model, view);
    }
    CKTV_Data model;
    RecordingViewOps view;
    std::unique_ptr<CLevel_Delay_Dlg> page;
};

void LevelPageRefreshOnly(benchmark::State& state) {
    PageWorld w;
    int n = 0;
    for (auto _ : state) {
        // New values each time, so that every control takes one.
        w.model.GetOutput(n % 12)->SetGain(static_cast<std::int16_t>(n % 600));
        ++n;
        benchmark::DoNotOptimize(w.page->RefreshAll());
    }
}
BENCHMARK(LevelPageRefreshOnly)->Unit(benchmark::kMillisecond);

void LevelPageRefreshAndPaint(benchmark::State& state) {
    PageWorld w;
    w.page->show();
    QImage frame(w.page->size(), QImage::Format_ARGB32_Premultiplied);
    int n = 0;
    for (auto _ : state) {
        w.model.GetOutput(n % 12)->SetGain(static_cast<std::int16_t>(n % 600));
        ++n;
        benchmark::DoNotOptimize(w.page->RefreshAll());
        w.page->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(LevelPageRefreshAndPaint)->Unit(benchmark::kMillisecond);

void LevelPageLinkedDelayStep(benchmark::State& state) {
    PageWorld w;
    SpeakerGroups.FrontLeftActive = 1;  // channels 0, 1 and 2 step together
    w.page->RefreshAll();
    const int spinId = CLevel_Delay_Dlg::DelaySpin + w.page->PlaceOfChannel(0);
    CNumSpin* spin = w.page->Spin(spinId);
    int delta = 1;
    for (auto _ : state) {
        if (spin->Position() >= 1900) delta = -1;
        if (spin->Position() <= 20) delta = 1;
        spin->StepBy(delta);
        w.page->StepLinkedDelays(spinId, delta);
        benchmark::DoNotOptimize(w.model.GetOutput(2)->GetDelay());
    }
}
BENCHMARK(LevelPageLinkedDelayStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return ui_bench::RunWithFrameRatios(argc, argv); }
