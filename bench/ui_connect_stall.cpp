// The UI thread while the whole program connects to a device that never answers the TCP connect,
// on the wall clock: the device's address found reachable (pings answered) but its port a listening
// socket on 127.0.0.1 whose backlog is full, so the connect waits out its 3 s limit. A 1 ms timer
// on the UI thread notes every gap between its ticks from the start-up until the "Connection
// failure!" text; the longest gap is the longest stall of the window, as a ratio of one 16.7 ms
// display frame. Two runs in one process: the connect in the caller (as the program ran it before
// its connects went to a thread of their own) and the program as it runs now.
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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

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

std::map<std::string, double> stalls;

void BM_ConnectToASilentDevice(benchmark::State& state) {
    const bool background = state.range(0) != 0;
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
        options.externalPort = silent.Port();
        AppRig rig(options);
        if (!rig.Start()) {
            state.SkipWithError("no program");
            return;
        }
        rig.View().Link().conn.RunConnectsInBackground(background);
        double longest = 0;
        QElapsedTimer since;
        since.start();
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const double gap = static_cast<double>(since.nsecsElapsed()) / 1e6;
            // The reachability step pings once; the connect pings again: only gaps from then on
            // are stalls of the connect (the start-up's own are not).
            if (rig.pinger.pings.load() >= 2) longest = std::max(longest, gap);
            since.restart();
        });
        tick.start(1);
        const auto failed = [&] {
            return std::any_of(rig.boxes.begin(), rig.boxes.end(),
                               [](const RecordedBox& b) { return b.text == "Connection failure!"; });
        };
        const bool done = rig.PumpUntil(failed, 20);
        tick.stop();
        if (!done) {
            state.SkipWithError("the connect never failed");
            return;
        }
        state.SetIterationTime(longest / 1000.0);
        state.counters["longest_stall_ms"] = longest;
        state.counters["frames"] = longest / FrameMs;
        stalls[background ? "on its own thread (now)" : "in the caller (before)"] = longest;
        rig.Stop();
    }
}
BENCHMARK(BM_ConnectToASilentDevice)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return ui_bench::RunInApplication(argc, argv, nullptr, [] {
        std::printf("\nLongest stall of the UI thread while connecting to a silent device (127.0.0.1):\n");
        for (const auto& [name, ms] : stalls)
            std::printf("  connect %-26s %8.1f ms  = %.2f display frames of %.1f ms\n", name.c_str(), ms, ms / FrameMs, FrameMs);
    });
}
