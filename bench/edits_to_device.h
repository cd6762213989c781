#pragma once
// Edits timed from the call that makes them to the frame the simulated device applies: every edit
// path runs the same loop, so that their figures compare. Each iteration makes 100 edits with new
// values (1..99) at uneven moments of the poll cycle.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <vector>

#include "support/link_rig.h"

namespace edits_to_device {

// Connects the rig over the wire (HID at the device's 1 ms per report); false, and the benchmark
// skipped, when the device never answers.
inline bool Connect(benchmark::State& state, LinkRig& rig, Wire wire)
{
    using namespace std::chrono_literals;
    if (wire == Wire::Hid) rig.hid.SetReportTime(1ms);
    if (rig.Connect(wire, 30s) && rig.Settle(30s)) return true;
    state.SkipWithError("connect failed");
    return false;
}

// edit(v) makes the change, seen(frame, v) recognises it in the device's log, done(ms, from) takes
// each edit's time and where its frames start in the log. False when an edit never arrived.
template <typename Edit, typename Seen, typename Done>
bool Time(benchmark::State& state, LinkRig& rig, Edit edit, Seen seen, Done done)
{
    using namespace std::chrono_literals;
    using Clock = std::chrono::steady_clock;
    int value = 1;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            const int v = value++ % 99 + 1;
            const std::size_t from = rig.device.Log().size();
            const auto start = Clock::now();
            edit(v);
            const bool applied = rig.device.WaitForLog(
                [&](const std::vector<devsim::SimFrame>& log) {
                    for (std::size_t k = from; k < log.size(); ++k)
                        if (seen(log[k], v)) return true;
                    return false;
                },
                10s);
            if (!applied) {
                state.SkipWithError("change never reached the device");
                return false;
            }
            done(std::chrono::duration<double, std::milli>(Clock::now() - start).count(), from);
            rig.PumpFor(std::chrono::milliseconds(1 + i % 7));
        }
    }
    return true;
}

}  // namespace edits_to_device
