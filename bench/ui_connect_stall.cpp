// The UI thread while the whole program connects to a device that never answers the TCP connect,
// on the wall clock: the device's address found reachable (pings answered) but its port a listening
// socket on 127.0.0.1 whose backlog is full, so the connect waits out its 3 s limit. A 1 ms timer
// on the UI thread notes every gap between its ticks while the connect runs; the longest gap is the
// longest stall of the window, as a ratio of one 16.7 ms display frame.
//
// Every way the program connects over the network is measured:
// - the main connect (the reachable device found at start-up), until "Connection failure!";
// - the firmware dialog's network start (Update with no USB device), until its retry series runs;
// - the reconnect of an open network link (WM_RECONNECT_RETRY), until "Connection failure!".
// Each runs twice in one process: in the caller (as the program ran them before its connects went
// to a thread of their own) and as the program runs them now.
// And LINK on an open link (BM_DisconnectByLink), which closes it after a pause of 500 ms: the way
// the press ran before (the worker stopped, the pause waited and the link closed, all inside the
// press), the way it runs now (the press returns, the view's timer closes the link), and the
// firmware dialog's close of a live link (Update's first step), against the rig's own device
// answering at once or after 300 ms, over TCP and USB: from the press until the link is closed.
// And leaving while such a connect waits, which must not wait for it either:
// - Quit in the firmware dialog while a retry's connect waits, until the dialog has gone;
// - the program's shut-down while the main connect waits, until it has returned;
// - the built program as a process, closed (SIGTERM, as a session end) while its connect waits:
//   the time from the close to the end of the process.
//
// And stopping the link while a request is on the wire and the device has stopped answering for
// good (the simulated device's stall, on the wall clock), until the stop has returned:
// - Quit + YES in the firmware dialog of a network update, the device silent from the n-th packet of
//   MCU data, from the DSP information request, from the n-th packet of DSP data (the dialog's
//   time until it has gone is noted too);
// - LINK while the whole image goes to the device;
// - the program's shut-down during the full read of a connect.
// Each runs with the stop cutting the worker's wait on the socket short (now) and without (before:
// the worker's transport ignores the cut, so the stop waits out the receive limit of the packet).
//
// And stopping while the worker's own reconnect pings a device that has left the network and echoes
// late (BM_StopDuringTheReconnectsPing): LINK, and Quit + YES in a network update, with the stop
// cutting that ping (now) and without (before).
//
// On a busy machine the UI thread also waits for a CPU now and then, however little it does; that
// wait is the machine's, not the program's. Each gap is therefore also shown without the time the
// scheduler kept the runnable UI thread waiting for a CPU (its run-queue wait, from
// /proc/thread-self/schedstat): what is left is the program's own stall, its work and its waits.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>

#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "controls/bit_button.h"
#include "devsim/sim_hang_port.h"
#include "link/connection.h"
#include "link/parameter_transfers.h"
#include "platform/gui/dialog_results.h"
#include "protocol/device_frame.h"
#include "link/firmware_commands.h"
#include "link/link_clock.h"
#include "link/link_state.h"
#include "link/ui/upgrade_dlg.h"
#include "model/shared_state.h"
#include "protocol/view_port.h"
#include "protocol/worker_messages.h"
#include "shell/device_link.h"
#include "shell/tuner_view.h"
#include "support/process_sockets.h"
#include "support/ui/app_rig.h"
#include "support/ui/wire_options.h"
#include "ui_frame.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double FrameMs = 1000.0 / 60.0;

enum Path { MainConnect, FirmwareStart, Reconnect, LeaveFirmwareRetries, QuitWithConnectPending };
const char* const PathNames[] = {"main connect", "firmware dialog start", "reconnect",
                                 "leaving the firmware dialog during its retries", "quitting with a connect pending"};

// "WMCU" and a small image: a file the firmware dialog accepts.
std::string WriteFirmwareFile() {
    const std::string path = "/tmp/voxa-bench-fw-" + std::to_string(::getpid()) + ".bin";
    std::ofstream out(path, std::ios::binary);
    out << "WMCU";
    for (int i = 0; i < 96; ++i) out.put(static_cast<char>(i * 7 + 3));
    return path;
}

bool FailureShown(const AppRig& rig, std::size_t from) {
    return std::any_of(rig.boxes.begin() + static_cast<std::ptrdiff_t>(from), rig.boxes.end(),
                       [](const RecordedBox& b) { return b.text == "Connection failure!"; });
}

// Milliseconds the calling thread has spent runnable but waiting for a CPU.
double RunQueueWaitMs() {
    std::ifstream in("/proc/thread-self/schedstat");
    unsigned long long running = 0, waiting = 0;
    in >> running >> waiting;
    return static_cast<double>(waiting) / 1e6;
}

struct Stall {
    double wall = -1;  // the longest gap between ticks
    double own = -1;   // the longest gap less the run-queue wait within it
};

// Runs the UI thread until done() holds; the longest gaps between ticks of a 1 ms timer while
// measuring() holds, or negative values when done() never held.
template <class Measuring, class Done>
Stall LongestStall(AppRig& rig, Measuring measuring, Done done) {
    Stall longest{0, 0};
    QElapsedTimer since;
    since.start();
    double queued = RunQueueWaitMs();
    const auto note = [&] {
        const double gap = static_cast<double>(since.nsecsElapsed()) / 1e6;
        const double nowQueued = RunQueueWaitMs();
        if (measuring()) {
            longest.wall = std::max(longest.wall, gap);
            longest.own = std::max(longest.own, gap - (nowQueued - queued));
        }
        queued = nowQueued;
        since.restart();
    };
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, note);
    tick.start(1);
    const bool ended = rig.PumpUntil(done, 20);
    // A stall that ends in the same pass as the wait is followed by no tick.
    note();
    tick.stop();
    return ended ? longest : Stall{};
}

std::map<std::string, Stall> stalls;

// The iteration's figure: its longest stall.
void NoteStall(benchmark::State& state, const Stall& longest) {
    state.SetIterationTime(longest.wall / 1000.0);
    state.counters["longest_stall_ms"] = longest.wall;
    state.counters["frames"] = longest.wall / FrameMs;
    state.counters["own_stall_ms"] = longest.own;
    state.counters["own_frames"] = longest.own / FrameMs;
}

// The whole program on the wall clock, no device on USB and the network device reachable.
AppRig::Options WallClockNetworkOnly() {
    AppRig::Options options;
    options.steppedTimers = false;
    options.realLinkClock = true;
    options.usbPlugged = false;
    options.networkReachable = true;
    return options;
}

void BM_ConnectToASilentDevice(benchmark::State& state) {
    const Path path = static_cast<Path>(state.range(0));
    const bool background = state.range(1) != 0;
    devsim::HangingPort silent;
    if (silent.Port() == 0) {
        state.SkipWithError("no silent port on 127.0.0.1");
        return;
    }
    for (auto _ : state) {
        AppRig::Options options = WallClockNetworkOnly();
        // The reconnect needs an open link first: the rig's own device, silenced afterwards.
        // Leaving and quitting wait for nothing, whichever way the connects run.
        options.externalPort = path == Reconnect ? 0 : silent.Port();
        AppRig rig(options);
        if (!rig.Start()) {
            state.SkipWithError("no program");
            return;
        }
        DeviceLink& link = rig.View().Link();
        link.conn.RunConnectsInBackground(background);
        Stall longest;
        if (path == MainConnect) {
            // The reachability step pings once; the connect pings again: only gaps from then on are
            // stalls of the connect (the start-up's own are not).
            longest = LongestStall(rig, [&] { return rig.pinger.pings.load() >= 2; }, [&] { return FailureShown(rig, 0); });
        } else if (path == FirmwareStart || path == LeaveFirmwareRetries) {
            // The start-up's own connect to the silent device fails first; then the user opens the
            // firmware dialog and presses Update with no USB device there.
            if (!rig.PumpUntil([&] { return FailureShown(rig, 0) && LinkType == LinkNone; }, 20)) {
                state.SkipWithError("the start-up connect never failed");
                return;
            }
            const std::string file = WriteFirmwareFile();
            FirmwareCommands commands(
                {link.firmware, link.command, link.worker, link.devices, link.net, link.conn, link.transfers, nullptr});
            auto dialog = std::make_unique<CUpgradeDlg>(commands);
            dialog->show();
            dialog->PathEditor()->setText(QString::fromStdString(file));
            bool pressed = false;
            QTimer::singleShot(20, [&] {
                pressed = true;
                dialog->OnUpdate();
            });
            const Stall pressing = LongestStall(rig, [&] { return pressed; }, [&] { return dialog->RetriesRunning(); });
            if (path == FirmwareStart) {
                longest = pressing;
            } else {
                // A retry's connect waits for the silent device; the user leaves.
                if (!rig.PumpUntil([&] { return link.firmware.RetryAttemptsRunning() > 0; }, 20)) {
                    state.SkipWithError("no retry ever ran");
                    return;
                }
                bool leaving = false, gone = false;
                QTimer::singleShot(20, [&] {
                    leaving = true;
                    dialog->OnQuit();
                    dialog.reset();
                    gone = true;
                });
                longest = LongestStall(rig, [&] { return leaving; }, [&] { return gone; });
            }
            if (dialog) dialog->OnQuit();
            dialog.reset();
            std::remove(file.c_str());
        } else if (path == QuitWithConnectPending) {
            if (!rig.PumpUntil([&] { return rig.pinger.pings.load() >= 2 && link.conn.NetConnectPending(); }, 20)) {
                state.SkipWithError("the main connect never started");
                return;
            }
            bool quitting = false, down = false;
            QTimer::singleShot(20, [&] {
                quitting = true;
                rig.View().Shutdown();
                down = true;
            });
            longest = LongestStall(rig, [&] { return quitting; }, [&] { return down; });
        } else {
            if (!rig.PumpUntil([&] { return rig.Connected(); }, 20)) {
                state.SkipWithError("the program never connected");
                return;
            }
            // The device goes silent; the link is asked to reconnect.
            DevicePort = silent.Port();
            const std::size_t boxes = rig.boxes.size();
            bool posted = false;
            QTimer::singleShot(20, [&] {
                posted = true;
                MainViewPort().PostToView(WM_RECONNECT_RETRY, 0, 0);
            });
            longest = LongestStall(rig, [&] { return posted; }, [&] { return FailureShown(rig, boxes); });
        }
        if (longest.wall < 0) {
            state.SkipWithError("the connect never ended");
            return;
        }
        NoteStall(state, longest);
        stalls[std::string(PathNames[path]) + (background ? ", on its own thread (now)" : ", in the caller (before)")] =
            longest;
        rig.Stop();
    }
}
// Each path in the caller (the earlier way) and on the connect's own thread; quitting with a
// connect pending exists only on its own thread: in the caller the connect holds the window until
// it ends, which "main connect, in the caller" measures.
void ConnectPaths(benchmark::internal::Benchmark* b) {
    for (int path : {MainConnect, FirmwareStart, Reconnect, LeaveFirmwareRetries, QuitWithConnectPending})
        for (int background : {0, 1})
            if (path != QuitWithConnectPending || background) b->Args({path, background});
}
BENCHMARK(BM_ConnectToASilentDevice)
    ->Apply(ConnectPaths)
    ->ArgNames({"path", "background"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// LINK on an open link, pressed a few times at different moments of the device's polling.
enum DisconnectWay { PressBefore, PressNow, FirmwareClose };
const char* const DisconnectWayNames[] = {"LINK disconnect, in the press (before)", "LINK disconnect, by the timer (now)",
                                          "firmware dialog's close of a live link"};
constexpr int DisconnectPresses = 6;
std::map<std::string, Stall> disconnectStalls;

void PumpForMs(int ms) {
    QElapsedTimer since;
    since.start();
    while (since.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_DisconnectByLink(benchmark::State& state) {
    const auto way = static_cast<DisconnectWay>(state.range(0));
    const int delayMs = static_cast<int>(state.range(1));
    const Wire wire = state.range(2) != 0 ? Wire::Hid : Wire::Tcp;
    for (auto _ : state) {
        AppRig::Options options = RigOptionsFor(wire);
        options.steppedTimers = false;
        options.realLinkClock = true;
        AppRig rig(options);
        if (!rig.Start()) {
            state.SkipWithError("no program");
            return;
        }
        DeviceLink& link = rig.View().Link();
        FirmwareCommands commands(
            {link.firmware, link.command, link.worker, link.devices, link.net, link.conn, link.transfers, nullptr});
        CBitButton* button = rig.View().Button(1413);
        Stall longest{0, 0};
        for (int press = 0; press < DisconnectPresses; ++press) {
            rig.device.SetDelay(0);
            if (!rig.PumpUntil([&] { return rig.Connected(); }, 20)) {
                state.SkipWithError("the program never connected");
                return;
            }
            rig.device.SetDelay(delayMs);
            PumpForMs(40 + 97 * press);
            bool pressed = false;
            QTimer::singleShot(20, [&] {
                pressed = true;
                if (way == PressNow) {
                    QTest::mouseClick(button, Qt::LeftButton);
                } else if (way == PressBefore) {
                    link.worker.StopTransfer(StopMode::Full);
                    LinkSleep(ConnectionManager::DisconnectPauseMs);
                    link.conn.CloseByLinkType();
                } else {
                    commands.PrepareFirmwareUpdate();
                }
            });
            const Stall stall = LongestStall(rig, [&] { return pressed; }, [&] {
                return pressed && LinkType == LinkNone && !link.conn.DisconnectPending();
            });
            if (stall.wall < 0) {
                state.SkipWithError("the link never closed");
                return;
            }
            longest.wall = std::max(longest.wall, stall.wall);
            longest.own = std::max(longest.own, stall.own);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        NoteStall(state, longest);
        disconnectStalls[std::string(DisconnectWayNames[way]) + ", " + WireName(wire) + ", device answers after " +
                         std::to_string(delayMs) + " ms"] = longest;
        rig.Stop();
    }
}
BENCHMARK(BM_DisconnectByLink)
    ->ArgsProduct({{PressBefore, PressNow, FirmwareClose}, {0, 300}, {0, 1}})
    ->ArgNames({"way", "delay_ms", "usb"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The built program as a user runs it, pointed at the silent device: closed while its connect
// waits, the time from the close to the end of the process.
std::vector<double> exits;

void BM_ProgramEndsWithAConnectHanging(benchmark::State& state) {
    devsim::HangingPort silent;
    QTemporaryDir home;
    if (silent.Port() == 0 || !home.isValid()) {
        state.SkipWithError("no silent port on 127.0.0.1");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    for (auto _ : state) {
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(VOXA_PROGRAM),
                      {QStringLiteral("--device"), QStringLiteral("127.0.0.1:%1").arg(silent.Port())});
        if (!program.waitForStarted(-1)) {
            state.SkipWithError("the program did not start");
            return;
        }
        const auto guard = Clock::now() + std::chrono::seconds(60);
        while (!ConnectUnderWay(static_cast<long>(program.processId()), silent.Port()) && Clock::now() < guard)
            ::usleep(2000);
        if (Clock::now() >= guard) {
            program.kill();
            program.waitForFinished(-1);
            state.SkipWithError("the program never connected");
            return;
        }
        const auto closed = Clock::now();
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        program.waitForFinished(-1);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - closed).count();
        exits.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
        state.counters["close_to_end_ms"] = ms;
    }
}
BENCHMARK(BM_ProgramEndsWithAConnectHanging)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The network link as the program ran it before its stops cut the worker's waits short: every
// call goes to the program's own link, but a cut is ignored.
class UncutNet : public NetTransport {
public:
    explicit UncutNet(NetTransport& net) : net_(net) {}
    bool Connect() override { return net_.Connect(); }
    bool Close() override { return net_.Close(); }
    bool Send(const std::uint8_t* data, int length) override { return net_.Send(data, length); }
    int Receive(int& count) override { return net_.Receive(count); }
    int ReceiveSmall(int& count) override { return net_.ReceiveSmall(count); }
    bool SetReceiveTimeout(int ms) override { return net_.SetReceiveTimeout(ms); }
    bool IsDeviceInSubnet() override { return net_.IsDeviceInSubnet(); }

protected:
    NetTransport& net_;
};

// The network link as the program ran it before a stop cut the ping of the worker's reconnect: the
// socket's waits are cut as now, but the reconnect's ping runs to its end.
class UncutPingNet : public UncutNet {
public:
    using UncutNet::UncutNet;
    void InterruptWaits() override { net_.InterruptWaits(); }
    void ResumeWaits() override { net_.ResumeWaits(); }
};

enum StopRoad { QuitMcuData, QuitDspInfo, QuitDspData, LinkDuringImageSend, CloseDuringFullRead };
const char* const StopRoadNames[] = {"Quit during MCU data", "Quit during the DSP information request",
                                     "Quit during DSP data", "LINK while the image goes out",
                                     "closing the program during a full read"};

struct StopFigures {
    Stall stall;
    double goneMs = -1;  // the firmware dialog: from Quit until it has gone
};
std::map<std::string, StopFigures> stops;

// "WMCU" and 996 bytes, or "WDSP" and a DSP image.
std::string WriteUpdateFile(bool dsp) {
    const std::string path = "/tmp/voxa-bench-stop-" + std::to_string(::getpid()) + ".bin";
    std::ofstream out(path, std::ios::binary);
    out << (dsp ? "WDSP" : "WMCU");
    const std::size_t n = dsp ? 0x3FFFF + 1 : 996;  // a DSP file is at least 0x40004 bytes long
    for (std::size_t i = 0; i < n; ++i) out.put(static_cast<char>(i * 7 + 3));
    return path;
}

// The firmware dialog, shown, with an update of file started over the open network link; the device
// leaves the packet of the given exchange code unanswered after skip of them. Null when it never
// saw that packet.
std::unique_ptr<CUpgradeDlg> UpdateUntilStalled(AppRig& rig, FirmwareCommands& commands, const std::string& file,
                                                int code, int skip) {
    commands.SetMessageBox([](const std::string&, unsigned, int) { return IDYES; });
    auto dialog = std::make_unique<CUpgradeDlg>(commands);
    dialog->show();
    dialog->PathEditor()->setText(QString::fromStdString(file));
    rig.device.StallAt({FrameCmdWrite, 9, code}, skip);
    dialog->OnUpdate();
    if (!rig.PumpUntil([&] { return rig.device.Counters().stalled > 0; }, 60)) return nullptr;
    return dialog;
}

void BM_StopWithARequestOnTheWire(benchmark::State& state) {
    const StopRoad road = static_cast<StopRoad>(state.range(0));
    const bool cut = state.range(1) != 0;
    for (auto _ : state) {
        AppRig::Options options = WallClockNetworkOnly();
        AppRig rig(options);
        if (!rig.Start() || !rig.PumpUntil([&] { return rig.Connected(); }, 30)) {
            state.SkipWithError("the program never connected");
            return;
        }
        DeviceLink& link = rig.View().Link();
        UncutNet uncut(link.net);
        if (!cut) link.worker.SetNetTransport(&uncut);
        const auto stalled = [&] { return rig.device.Counters().stalled > 0; };
        bool stopping = false, stopped = false;
        StopFigures figures;
        if (road <= QuitDspData) {
            const bool dsp = road != QuitMcuData;
            const std::string file = WriteUpdateFile(dsp);
            FirmwareCommands commands(
                {link.firmware, link.command, link.worker, link.devices, link.net, link.conn, link.transfers, nullptr});
            const int code = road == QuitMcuData ? '8' : road == QuitDspInfo ? ':' : ';';
            auto dialog = UpdateUntilStalled(rig, commands, file, code, road == QuitDspInfo ? 0 : 3);
            if (!dialog) {
                state.SkipWithError("the device never saw the packet it leaves unanswered");
                return;
            }
            QTimer::singleShot(20, [&] {
                stopping = true;
                QElapsedTimer gone;
                gone.start();
                dialog->OnQuit();
                figures.goneMs = dialog->isVisible() ? -1 : static_cast<double>(gone.nsecsElapsed()) / 1e6;
                stopped = true;
            });
            figures.stall = LongestStall(rig, [&] { return stopping; }, [&] { return stopped; });
            dialog.reset();
            std::remove(file.c_str());
        } else {
            if (road == LinkDuringImageSend) {
                rig.device.StallAt({FrameCmdWrite, ClassOutput}, 3);
                link.transfers.SendLiveImage(0, false);
            } else {
                link.conn.ToggleConnection();
                if (!rig.PumpUntil([&] { return LinkType == LinkNone; }, 20)) {
                    state.SkipWithError("LINK never closed the link");
                    return;
                }
                rig.device.StallAt({FrameCmdRead, ClassOutput}, 3);
                link.conn.ToggleConnection();
            }
            if (!rig.PumpUntil(stalled, 60)) {
                state.SkipWithError("the device never stalled");
                return;
            }
            QTimer::singleShot(20, [&] {
                stopping = true;
                if (road == LinkDuringImageSend) link.conn.ToggleConnection();
                else rig.View().Shutdown();
                stopped = true;
            });
            figures.stall = LongestStall(rig, [&] { return stopping; }, [&] { return stopped; });
        }
        // The stop is over: the program's own link again before it goes.
        link.worker.SetNetTransport(&link.net);
        if (figures.stall.wall < 0) {
            state.SkipWithError("the stop never returned");
            return;
        }
        NoteStall(state, figures.stall);
        if (figures.goneMs >= 0) state.counters["dialog_gone_ms"] = figures.goneMs;
        stops[std::string(StopRoadNames[road]) + (cut ? ", cut short (now)" : ", uncut (before)")] = figures;
        rig.Stop();
    }
}
BENCHMARK(BM_StopWithARequestOnTheWire)
    ->ArgsProduct({{QuitMcuData, QuitDspInfo, QuitDspData, LinkDuringImageSend, CloseDuringFullRead}, {0, 1}})
    ->ArgNames({"road", "cut"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A device that leaves the network while the link is open: it stops answering and echoes a ping only
// after EchoMs. The worker's receive runs out (1 s), it reconnects after its pause (2 s) and pings
// first; the user stops the link while that ping waits:
// - LINK, whose pause of 500 ms ends in the middle of the ping;
// - Quit + YES in the firmware dialog of a network update (the update's own reconnect pings).
// From the press until the link is closed (LINK) or the dialog has gone (Quit), with the stop
// cutting the ping (now) and without (before: the reconnect's ping is not cut).
enum PingRoad { LinkDuringPing, QuitDuringPing };
const char* const PingRoadNames[] = {"LINK during the reconnect's ping", "Quit + YES during the update's reconnect ping"};
constexpr int EchoMs = 1000;
std::map<std::string, Stall> pingStops;

void BM_StopDuringTheReconnectsPing(benchmark::State& state) {
    const PingRoad road = static_cast<PingRoad>(state.range(0));
    const bool cut = state.range(1) != 0;
    for (auto _ : state) {
        AppRig rig(WallClockNetworkOnly());
        if (!rig.Start() || !rig.PumpUntil([&] { return rig.Connected(); }, 30)) {
            state.SkipWithError("the program never connected");
            return;
        }
        DeviceLink& link = rig.View().Link();
        UncutPingNet uncut(link.net);
        if (!cut) link.worker.SetNetTransport(&uncut);
        FirmwareCommands commands(
            {link.firmware, link.command, link.worker, link.devices, link.net, link.conn, link.transfers, nullptr});
        std::unique_ptr<CUpgradeDlg> dialog;
        const std::string file = WriteUpdateFile(false);
        if (road == QuitDuringPing) {
            dialog = UpdateUntilStalled(rig, commands, file, '8', 3);
            if (!dialog) {
                state.SkipWithError("the device never saw the packet it leaves unanswered");
                return;
            }
        } else {
            rig.device.SetStall(true);
        }
        rig.pinger.SetEchoDelay(EchoMs);
        if (!rig.PumpUntil([&] { return rig.pinger.Waiting() > 0; }, 30)) {
            state.SkipWithError("the worker never reconnected");
            return;
        }
        bool pressed = false, gone = false;
        QTimer::singleShot(0, [&] {
            pressed = true;
            if (road == LinkDuringPing) {
                QTest::mouseClick(rig.View().Button(1413), Qt::LeftButton);
                return;
            }
            dialog->OnQuit();
            gone = !dialog->isVisible();
        });
        const Stall stall = LongestStall(rig, [&] { return pressed; }, [&] {
            return pressed && (road == QuitDuringPing ? gone : LinkType == LinkNone && !link.conn.DisconnectPending());
        });
        link.worker.SetNetTransport(&link.net);
        dialog.reset();
        std::remove(file.c_str());
        if (stall.wall < 0) {
            state.SkipWithError("the stop never ended");
            return;
        }
        NoteStall(state, stall);
        Stall& kept = pingStops[std::string(PingRoadNames[road]) + (cut ? ", ping cut (now)" : ", ping uncut (before)")];
        kept.wall = std::max(kept.wall, stall.wall);
        kept.own = std::max(kept.own, stall.own);
        rig.pinger.SetEchoDelay(0);
        rig.Stop();
    }
}
BENCHMARK(BM_StopDuringTheReconnectsPing)
    ->ArgsProduct({{LinkDuringPing, QuitDuringPing}, {0, 1}})
    ->ArgNames({"road", "cut"})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return ui_bench::RunInApplication(argc, argv, nullptr, [] {
        std::printf("\nLongest stall of the UI thread while connecting to a silent device (127.0.0.1), in display\n"
                    "frames of %.1f ms; \"own\": less the time the machine kept the UI thread waiting for a CPU:\n",
                    FrameMs);
        for (const auto& [name, s] : stalls)
            std::printf("  %-50s %8.1f ms = %6.2f frames   own %8.1f ms = %6.2f frames\n", name.c_str(), s.wall,
                        s.wall / FrameMs, s.own, s.own / FrameMs);
        if (!stops.empty())
            std::printf("\nStopping with a request on the wire to a device that stopped answering: the longest stall\n"
                        "of the UI thread, and for the firmware dialog the time from Quit until it has gone:\n");
        for (const auto& [name, f] : stops)
            std::printf("  %-60s %8.1f ms = %7.2f frames   own %8.1f ms   dialog gone %8.1f ms\n", name.c_str(),
                        f.stall.wall, f.stall.wall / FrameMs, f.stall.own, f.goneMs);
        if (!disconnectStalls.empty())
            std::printf("Longest stall of the UI thread from LINK on an open link until the link has closed, %d presses:\n",
                        DisconnectPresses);
        for (const auto& [name, s] : disconnectStalls)
            std::printf("  %-80s %8.1f ms = %6.2f frames   own %8.1f ms = %6.2f frames\n", name.c_str(), s.wall,
                        s.wall / FrameMs, s.own, s.own / FrameMs);
        if (!pingStops.empty())
            std::printf("\nStopping while the worker's reconnect pings a device that echoes after %d ms: the longest\n"
                        "stall of the UI thread from the press until the link is closed or the dialog has gone:\n",
                        EchoMs);
        for (const auto& [name, s] : pingStops)
            std::printf("  %-70s %8.1f ms = %6.2f frames   own %8.1f ms\n", name.c_str(), s.wall, s.wall / FrameMs,
                        s.own);
        if (!exits.empty())
            std::printf("The built program closed while its connect waits: from the close to the end of the process\n"
                        "  longest %.1f ms of %zu runs\n",
                        *std::max_element(exits.begin(), exits.end()), exits.size());
    });
}
