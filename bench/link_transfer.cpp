// The link against the simulated device, on the wall clock:
//  1. the connect with its first full read, and a whole-image send, over the fake HID (the device
//     takes 1 ms per 64-byte report each way) and over TCP on 127.0.0.1, each as a ratio to the
//     floor measured in the same run: every transaction's 5 ms pause plus the wire's time for its
//     bytes (HID: 1 ms per report each way; TCP: one loopback round trip of a plain socket);
//  2. edit-to-device latency on an idle link: from the setter call to the frame applied in the
//     simulator, median and 99th percentile;
//  3. CPU time over 10 s of idle polling: the worker, the rig's stand-in for the UI thread and
//     the process in total (the simulated device's threads included).
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "link/link_state.h"
#include "model/ktv_out_data.h"
#include "model/shared_state.h"
#include "protocol/device_frame.h"
#include "protocol/link_messages.h"
#include "support/link_rig.h"
#include "link_floor.h"
#include "process_usage.h"

using namespace std::chrono_literals;

namespace {

void PrepareRig(LinkRig& rig, Wire wire)
{
    if (wire == Wire::Hid) rig.hid.SetReportTime(HidReportTime);
}

// Opens the link and waits for it to go idle; false, with the benchmark marked as failed, when it
// does not.
bool ConnectedAndIdle(benchmark::State& state, LinkRig& rig, Wire wire)
{
    PrepareRig(rig, wire);
    if (rig.Connect(wire, 30s) && rig.Settle(30s)) return true;
    state.SkipWithError("connect failed");
    return false;
}

void BM_ConnectAndFullRead(benchmark::State& state)
{
    const Wire wire = static_cast<Wire>(state.range(0));
    const double rtt = wire == Wire::Tcp ? LoopbackRoundTripMs() : 0.0;
    FloorTally tally;
    for (auto _ : state) {
        LinkRig rig(RigTime::Real);
        PrepareRig(rig, wire);
        const auto start = Clock::now();
        if (!rig.Connect(wire, 30s)) {
            state.SkipWithError("connect failed");
            return;
        }
        tally.Add(state, rig, 0, wire, rtt, start);
    }
    tally.Report(state);
}

void BM_WholeImageSend(benchmark::State& state)
{
    const Wire wire = static_cast<Wire>(state.range(0));
    const double rtt = wire == Wire::Tcp ? LoopbackRoundTripMs() : 0.0;
    LinkRig rig(RigTime::Real);
    if (!ConnectedAndIdle(state, rig, wire)) return;
    FloorTally tally;
    for (auto _ : state) {
        const std::size_t from = rig.device.Log().size();
        const int steps = rig.CountMessages(WM_TRANSFER_STEP);
        const auto start = Clock::now();
        rig.transfers.SendLiveImage(0, true);
        if (!rig.PumpUntil([&] { return rig.CountMessages(WM_TRANSFER_STEP) > steps; }, 30s)) {
            state.SkipWithError("send did not end");
            return;
        }
        tally.Add(state, rig, from, wire, rtt, start);
        rig.Settle(30s);
    }
    tally.Report(state);
}

void BM_EditToDevice(benchmark::State& state)
{
    const Wire wire = static_cast<Wire>(state.range(0));
    LinkRig rig(RigTime::Real);
    if (!ConnectedAndIdle(state, rig, wire)) return;
    std::vector<double> samples;
    int value = 100;
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            const std::int16_t gain = static_cast<std::int16_t>(value++ % 500 + 50);
            const std::size_t from = rig.device.Log().size();
            const auto start = Clock::now();
            rig.model.GetOutput(3)->SetGain(gain);
            const bool applied = rig.device.WaitForLog(
                [gain, from](const std::vector<devsim::SimFrame>& log) {
                    for (std::size_t k = from; k < log.size(); ++k) {
                        const devsim::SimFrame& f = log[k];
                        if (f.command == FrameCmdWrite && f.dataClass == ClassOutput && f.target == 3 && f.item == ItemBasic &&
                            ReadI16(f.payload.data() + (OutRow::Gain - ItemSize * ItemBasic)) == gain)
                            return true;
                    }
                    return false;
                },
                10s);
            if (!applied) {
                state.SkipWithError("edit never reached the device");
                return;
            }
            samples.push_back(Ms(Clock::now() - start));
            rig.PumpFor(std::chrono::milliseconds(1 + i % 7));  // edits at uneven moments of the poll cycle
        }
    }
    std::sort(samples.begin(), samples.end());
    const double median = samples[samples.size() / 2];
    const double p99 = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["samples"] = static_cast<double>(samples.size());
}

void BM_IdlePollingCpu(benchmark::State& state)
{
    const Wire wire = static_cast<Wire>(state.range(0));
    LinkRig rig(RigTime::Real);
    if (!ConnectedAndIdle(state, rig, wire)) return;
    for (auto _ : state) {
        const auto before = process_usage::ThreadCpuMs();
        const double processBefore = process_usage::ProcessCpuMs();
        const int polls = rig.device.Counters().polls;
        const auto start = Clock::now();
        rig.PumpFor(10s);  // the UI thread answers what the link posts, as the view does
        const double wall = Ms(Clock::now() - start);
        const auto after = process_usage::ThreadCpuMs();
        // The main thread is the rig's stand-in for the UI thread, the busiest of the others the
        // worker (the simulated device's threads are lighter).
        const int mainThread = static_cast<int>(::getpid());
        double worker = 0, standIn = 0;
        for (const auto& [tid, ms] : after) {
            const auto it = before.find(tid);
            const double used = ms - (it == before.end() ? 0.0 : it->second);
            if (tid == mainThread) standIn = used;
            else worker = std::max(worker, used);
        }
        state.SetIterationTime(wall / 1000.0);
        state.counters["worker_cpu_ms"] = worker;
        state.counters["ui_stand_in_cpu_ms"] = standIn;
        state.counters["process_cpu_ms"] = process_usage::ProcessCpuMs() - processBefore;
        state.counters["polls"] = rig.device.Counters().polls - polls;
        state.counters["worker_percent"] = 100.0 * worker / wall;
        state.counters["process_percent"] = 100.0 * (process_usage::ProcessCpuMs() - processBefore) / wall;
    }
}

}  // namespace

BENCHMARK(BM_ConnectAndFullRead)->Arg(static_cast<int>(Wire::Hid))->Arg(static_cast<int>(Wire::Tcp))->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeImageSend)->Arg(static_cast<int>(Wire::Hid))->Arg(static_cast<int>(Wire::Tcp))->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditToDevice)->Arg(static_cast<int>(Wire::Hid))->Arg(static_cast<int>(Wire::Tcp))->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdlePollingCpu)->Arg(static_cast<int>(Wire::Hid))->Arg(static_cast<int>(Wire::Tcp))->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
