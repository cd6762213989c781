// A machine-preset store and recall through the preset side's road (name rules, then the view's
// transfers) over the simulated device, as a ratio to the link's floor measured in the same run:
// every transaction's 5 ms pause plus the wire's time for its bytes.
#include <benchmark/benchmark.h>

#include <deque>
#include <string>

#include "link/link_state.h"
#include "model/shared_state.h"
#include "model/system_rows.h"
#include "presets/machine_presets.h"
#include "presets/preset_link_port.h"
#include "protocol/link_messages.h"
#include "support/link_rig.h"
#include "link_floor.h"

namespace {

// The view's side of the road: names typed into the name dialog, the rig's transfers.
class BenchHost : public MachinePresetHost {
public:
    bool AskPresetName(int, std::string& name) override
    {
        name = "Bench " + std::to_string(++count);
        return true;
    }
    bool AskYesNo(const std::string&, const std::string&) override { return true; }
    void ShowMessage(const std::string&, int) override {}
    void ShowLivePresetName() override {}
    int count = 0;
};

class RigPort : public PresetLinkPort {
public:
    explicit RigPort(LinkRig& rig) : rig_(rig) {}
    bool DeviceConnected() const override { return ::DeviceConnected.load() != 0; }
    void ReadLiveImage(int slot) override { rig_.transfers.ReadLiveImage(slot); }
    void SendLiveImage(int slot, bool store) override { rig_.transfers.SendLiveImage(slot, store); }
    void SendAllPresets() override { rig_.transfers.SendAllPresets(); }
    void ReadAllPresets() override { rig_.transfers.ReadAllPresets(); }
    void SendSystemItem(int item, int slot) override { rig_.transfers.SendSystemItem(item, slot); }
    void SendPresetNameAndClearCurrent(int slot) override { rig_.transfers.SendSystemItem(0, slot); }
    void AppendSystemWrite(int, int) override {}

private:
    LinkRig& rig_;
};

void BM_MachinePreset(benchmark::State& state)
{
    const Wire wire = static_cast<Wire>(state.range(0));
    const bool store = state.range(1) != 0;
    const double rtt = wire == Wire::Tcp ? LoopbackRoundTripMs() : 0.0;
    LinkRig rig(RigTime::Real);
    if (wire == Wire::Hid) rig.hid.SetReportTime(HidReportTime);
    if (!rig.Connect(wire, 30s) || !rig.Settle(30s)) {
        state.SkipWithError("connect failed");
        return;
    }
    BenchHost host;
    RigPort port(rig);
    MachinePresets presets(host, port);
    FloorTally tally;
    int slot = 0;
    for (auto _ : state) {
        slot = slot % 6 + 1;
        const std::size_t from = rig.device.Log().size();
        const int steps = rig.CountMessages(WM_TRANSFER_STEP);
        const int loaded = rig.shown.rowsLoaded.load();
        const auto start = Clock::now();
        presets.RecallOrStoreMachinePreset(store ? 0 : 1, slot);
        const bool done = store ? rig.PumpUntil([&] { return rig.CountMessages(WM_TRANSFER_STEP) > steps; }, 30s)
                                : rig.PumpUntil([&] { return rig.shown.rowsLoaded.load() > loaded; }, 30s);
        if (!done) {
            state.SkipWithError("the transfer did not end");
            return;
        }
        tally.Add(state, rig, from, wire, rtt, start);
        rig.Settle(30s);
    }
    tally.Report(state);
}

}  // namespace

// Arguments: wire (0 HID, 1 TCP), then 1 store or 0 recall.
BENCHMARK(BM_MachinePreset)->Args({0, 1})->Args({0, 0})->Args({1, 1})->Args({1, 0})->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
