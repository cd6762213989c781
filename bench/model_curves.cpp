// Cost of the response curves: one output channel (33 filters over the 241 grid points) and all
// twelve channels, against one plain biquad magnitude loop over the same 241 points measured in
// the same run. Printed as ratios after the usual table.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "baseline_ratio.h"
#include "core/reset_all.h"
#include "model/filter_curve.h"
#include "model/ktv_eq.h"
#include "model/shared_state.h"

namespace {

constexpr int ChannelCount = 12;

// A channel as a user leaves it: most bands boosted or cut, a 24 dB/oct crossover pair.
void Tune(CKTVEQ& set, int seed)
{
    set.CreateOutputSet(30, 32, 12, 20, 20000);
    set.SetPlotArea({0, 0, 600, 240});
    for (int i = 0; i < 31; ++i) {
        CFilter& band = *set.GetAt(i);
        band.SetBandwidthIndex(40 + (i * 7 + seed) % 150);
        band.SetGainSteps(200 + ((i * 13 + seed) % 21 - 10) * 10);
    }
    set.GetHighPass()->SetSlope(3);
    set.GetHighPass()->SetFreq(60 + seed, false);
    set.GetLowPass()->SetSlope(3);
    set.GetLowPass()->SetFreq(8000 - seed * 10, false);
}

void RecalcChannel(CKTVEQ& set)
{
    for (int i = 0; i < set.GetSize(); ++i)
        set.GetAt(i)->RecalcResponse();
    set.CalcCombinedCurve();
}

// One peaking biquad evaluated the plain way: angle, cos, sin and a logarithm at every point.
void BM_BaselineBiquadLoop(benchmark::State& state)
{
    const double w0 = 2.0 * M_PI * 1000.0 / 96000.0;
    const double a = std::pow(10.0, 6.0 / 40.0), alpha = std::sin(w0) / 2.0;
    const double b0 = 1 + alpha * a, b1 = -2 * std::cos(w0), b2 = 1 - alpha * a;
    const double a0 = 1 + alpha / a, a1 = b1, a2 = 1 - alpha / a;
    double out[PlotPointCount];
    for (auto _ : state) {
        for (int i = 0; i < PlotPointCount; ++i) {
            const double w = 2.0 * M_PI * PlotFrequencyTable[i] / 96000.0;
            const double c = std::cos(w), s = std::sin(w);
            const double nr = (b0 + b2) * c + b1, ni = (b0 - b2) * s;
            const double dr = (a0 + a2) * c + a1, di = (a0 - a2) * s;
            out[i] = 20.0 * std::log10(std::sqrt((nr * nr + ni * ni) / (dr * dr + di * di)));
        }
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BaselineBiquadLoop);

void BM_ChannelCurve(benchmark::State& state)
{
    ResetAll();
    CKTVEQ set;
    Tune(set, 3);
    for (auto _ : state) {
        RecalcChannel(set);
        benchmark::DoNotOptimize(set.GetGraphPoints().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ChannelCurve);

void BM_AllChannelCurves(benchmark::State& state)
{
    ResetAll();
    std::vector<std::unique_ptr<CKTVEQ>> sets;
    for (int c = 0; c < ChannelCount; ++c) {
        sets.push_back(std::make_unique<CKTVEQ>());
        Tune(*sets.back(), c);
    }
    for (auto _ : state) {
        for (auto& set : sets)
            RecalcChannel(*set);
        benchmark::DoNotOptimize(sets.front()->GetGraphPoints().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AllChannelCurves);

// One mouse-move step of a band drag: the band's curve, then the channel's sum.
void BM_DragStep(benchmark::State& state)
{
    ResetAll();
    CKTVEQ set;
    Tune(set, 5);
    CFilter& band = *set.GetAt(17);
    int step = 0;
    for (auto _ : state) {
        band.SetGainSteps(150 + (step++ % 100));
        set.CalcCombinedCurve();
        benchmark::DoNotOptimize(set.GetGraphPoints().data());
    }
}
BENCHMARK(BM_DragStep);

} // namespace

int main(int argc, char** argv)
{
    return core_bench::RunWithBaselineRatios(argc, argv, "one plain biquad magnitude loop over the 241 grid points");
}
