// One drag step of the bitmap slider (pointer move, position update, repaint into an off-screen
// image) as a ratio of a 60 Hz frame.
#include <QMouseEvent>

#include "ui_frame.h"

#include "controls/bitmap_slider.h"
#include "resources/skin.h"

namespace {

void SliderDragStep(benchmark::State& state) {
    InstallSkin();
    QWidget panel;
    CBitmapSlider slider(&panel);
    slider.SetBitmapChannel(SkinId::GainTrack, SkinId::GainTrackActive, true);
    slider.SetBitmapThumb(SkinId::GainThumb, SkinId::GainThumbActive, true);
    slider.SetMargin(33, 10, 1, 7);
    slider.SetRange(0, 66);
    slider.SetPos(33);
    const int centre = slider.PositionToPixel(33);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(45, centre), QPointF(45, centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&slider, &press);
    QImage frame(slider.size(), QImage::Format_ARGB32_Premultiplied);
    int y = centre, dir = 1;
    for (auto _ : state) {
        y += dir;
        if (y > 200 || y < 20) dir = -dir;
        QMouseEvent move(QEvent::MouseMove, QPointF(45, y), QPointF(45, y), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&slider, &move);
        slider.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(SliderDragStep)->Unit(benchmark::kMicrosecond);

// A disabled slider with a colour-keyed skin repainted into an off-screen image (a page redrawn
// while the device is away shows many of them).
void SliderDisabledRepaint(benchmark::State& state) {
    InstallSkin();
    QWidget panel;
    CBitmapSlider slider(&panel);
    slider.SetBitmapChannel(SkinId::GainTrack, SkinId::GainTrackActive, true);
    slider.SetBitmapThumb(SkinId::GainThumb, SkinId::GainThumbActive, true);
    slider.SetDisabledThumbBitmap(SkinId::GainThumb);
    slider.SetMargin(33, 10, 1, 7);
    slider.SetRange(0, 66);
    slider.SetPos(33);
    slider.Enable(false);
    QImage frame(slider.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        slider.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(SliderDisabledRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return ui_bench::RunWithFrameRatios(argc, argv); }
