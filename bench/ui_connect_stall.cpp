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
//
// On a busy machine the UI thread also waits for a CPU now and then, however little it does; that
// wait is the machine's, not the program's. Each gap is therefore also shown without the time the
// scheduler kept the runnable UI thread waiting for a CPU (its run-queue wait, from
// /proc/thread-self/schedstat): what is left is the program's own stall, its work and its waits.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <QLineEdit>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "link/firmware_commands.h"
#include "link/link_state.h"
#include "link/ui/upgrade_dlg.h"
#include "model/shared_state.h"
#include "protocol/view_port.h"
#include "protocol/worker_messages.h"
#include "shell/device_link.h"
#include "shell/tuner_view.h"
#include "support/ui/app_rig.h"
#include "ui_frame.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double FrameMs = 1000.0 / 60.0;

// A listening socket on 127.0.0.1 that takes no more connections: its backlog is filled by clients
// that are never accepted, so a further connect gets no answer at all.
class SilentPort {
public:
    SilentPort() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 0) != 0) return;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Fill the backlog until a connect stays unanswered.
        for (int i = 0; i < 16 && !Silent(); ++i) Knock(addr);
    }
    ~SilentPort() {
        for (int fd : clients_) ::close(fd);
        if (listener_ >= 0) ::close(listener_);
    }
    std::uint16_t Port() const { return Silent() ? port_ : 0; }

private:
    int Knock(const sockaddr_in& addr) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
        clients_.push_back(fd);
        return fd;
    }
    // A probe connect gets no answer within 200 ms.
    bool Silent() const {
        if (port_ == 0) return false;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(port_);
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
        pollfd p{fd, POLLOUT, 0};
        const int ready = ::poll(&p, 1, 200);
        ::close(fd);
        return ready == 0;
    }

    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::vector<int> clients_;
};

enum Path { MainConnect, FirmwareStart, Reconnect };
const char* const PathNames[] = {"main connect", "firmware dialog start", "reconnect"};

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

void BM_ConnectToASilentDevice(benchmark::State& state) {
    const Path path = static_cast<Path>(state.range(0));
    const bool background = state.range(1) != 0;
    SilentPort silent;
    if (silent.Port() == 0) {
        state.SkipWithError("no silent port on 127.0.0.1");
        return;
    }
    for (auto _ : state) {
        AppRig::Options options;
        options.steppedTimers = false;
        options.realLinkClock = true;
        options.usbPlugged = false;
        options.networkReachable = true;
        // The reconnect needs an open link first: the rig's own device, silenced afterwards.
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
        } else if (path == FirmwareStart) {
            // The start-up's own connect to the silent device fails first; then the user opens the
            // firmware dialog and presses Update with no USB device there.
            if (!rig.PumpUntil([&] { return FailureShown(rig, 0) && LinkType == LinkNone; }, 20)) {
                state.SkipWithError("the start-up connect never failed");
                return;
            }
            const std::string file = WriteFirmwareFile();
            FirmwareCommands commands(
                {link.firmware, link.command, link.worker, link.devices, link.net, link.conn, link.transfers, nullptr});
            {
                CUpgradeDlg dialog(commands);
                dialog.show();
                dialog.PathEditor()->setText(QString::fromStdString(file));
                bool pressed = false;
                QTimer::singleShot(20, [&] {
                    pressed = true;
                    dialog.OnUpdate();
                });
                longest = LongestStall(rig, [&] { return pressed; }, [&] { return dialog.RetriesRunning(); });
                dialog.OnQuit();
            }
            std::remove(file.c_str());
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
        state.SetIterationTime(longest.wall / 1000.0);
        state.counters["longest_stall_ms"] = longest.wall;
        state.counters["frames"] = longest.wall / FrameMs;
        state.counters["own_stall_ms"] = longest.own;
        state.counters["own_frames"] = longest.own / FrameMs;
        stalls[std::string(PathNames[path]) + (background ? ", on its own thread (now)" : ", in the caller (before)")] =
            longest;
        rig.Stop();
    }
}
BENCHMARK(BM_ConnectToASilentDevice)
    ->ArgsProduct({{MainConnect, FirmwareStart, Reconnect}, {0, 1}})
    ->ArgNames({"path", "background"})
    ->UseManualTime()
    ->Iterations(1)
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
    });
}
