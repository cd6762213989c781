#pragma once
// The program as it stands after a start with no device: the skin and drawing objects in place,
// every setting reset, the image holding the defaults, and the model loaded from it.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QWidget>

#include "core/reset_all.h"
#include "model/default_image.h"
#include "model/ktv_data.h"
#include "model/parameter_image.h"
#include "model/view_selection.h"
#include "resources/gui_objects.h"
#include "resources/skin.h"

namespace ui_bench {

inline void StartFromDefaults(CKTV_Data& model)
{
    InstallSkin();
    CreateGuiObjects();
    ResetAll();
    BuildDefaultImage();
    model.LoadFromImage(LiveParameterImage, 0);
}

// Each step selects another output channel, so that every control takes new values, refreshes the
// page from it and paints the whole page off screen.
template <typename Refresh>
void RefreshEachChannelAndPaint(benchmark::State& state, QWidget& page, Refresh refresh)
{
    page.show();
    QImage frame(page.size(), QImage::Format_ARGB32_Premultiplied);
    int channel = 0;
    for (auto _ : state) {
        SelectedOutputChannel = channel;
        channel = (channel + 1) % 12;
        benchmark::DoNotOptimize(refresh());
        page.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}

}  // namespace ui_bench
