// The grid control with 1000 rows and 20 columns of text in a window the size of a dialog
// (600 x 400): one line step of the scroll bar with the repaint it causes, and a full repaint of
// the visible cells. Reported as a fraction of one 16.7 ms display frame.
#include <QApplication>
#include <QImage>
#include <QWidget>

#include "controls/gridctrl.h"
#include "resources/skin.h"
#include "ui_frame.h"

namespace {

struct BenchGrid {
    BenchGrid() : grid(1000, 20, 1, 1) {
        InstallSkin();
        window.resize(620, 420);
        grid.Create(QRect(10, 10, 600, 400), &window, 1);
        grid.SetGridFont({"Arial", 14, 400});
        for (int r = 0; r < 1000; ++r) {
            grid.SetRowHeight(r, 20);
            for (int c = 0; c < 20; ++c) grid.SetItemText(r, c, "r" + std::to_string(r) + " c" + std::to_string(c));
        }
        for (int c = 0; c < 20; ++c) grid.SetColumnWidth(c, 70);
        grid.SetFocusCellAt(5, 3);
        grid.SetSelectedRange(2, 2, 8, 6);
        grid.ResetScrollBars();
        window.show();
        QApplication::processEvents();
    }
    QWidget window;
    CGridCtrl grid;
};

// A line step down (back to the top at the end) and the repaint of what it uncovered.
void BM_GridScrollStep(benchmark::State& state) {
    BenchGrid b;
    QImage frame(b.grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    const int limit = b.grid.GetScrollLimit(GridBar::Vertical);
    for (auto _ : state) {
        if (b.grid.GetScrollPos32(GridBar::Vertical) >= limit) b.grid.OnVScroll(GridScroll::Top);
        b.grid.OnVScroll(GridScroll::LineDown);
        QApplication::processEvents();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_GridScrollStep)->Unit(benchmark::kMicrosecond);

// Every visible cell painted again into an image of the client area.
void BM_GridFullRepaint(benchmark::State& state) {
    BenchGrid b;
    b.grid.SetScrollPos32(GridBar::Vertical, 10000);
    QImage frame(b.grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        b.grid.viewport()->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_GridFullRepaint)->Unit(benchmark::kMicrosecond);

// Selecting every cell of the grid (20 000 cells) and painting the result.
void BM_GridSelectAll(benchmark::State& state) {
    BenchGrid b;
    QImage frame(b.grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        b.grid.SelectAllCells();
        b.grid.viewport()->render(&frame);
        b.grid.SetSelectedRange(-1, -1, -1, -1);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_GridSelectAll)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ui_bench::RunWithFrameRatios(argc, argv); }
