// voxa-devsim: the simulated device on 127.0.0.1, for manual runs and any client that wants a
// device to talk to. Prints one line when it listens and runs until stopped (Ctrl-C, SIGTERM).
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "devsim/sim_device.h"
#include "devsim/sim_hang_port.h"
#include "devsim/sim_tcp_server.h"

namespace {

// Prints to standard error; main calls it both for --help and for any argument it cannot take.
void Usage()
{
    std::fprintf(stderr,
                 "usage: voxa-devsim [--port N] [--delay MS] [--version TEXT] [--seed N] [--drop-after MS] [--report]\n"
                 "       voxa-devsim --hang-connects\n"
                 "  --port N       TCP port on 127.0.0.1 (0 picks a free one; default 8899)\n"
                 "  --delay MS     every reply waits MS milliseconds\n"
                 "  --version TEXT the version the device reports (default VURI-BV1.00)\n"
                 "  --seed N       makes another factory setting (default 218)\n"
                 "  --drop-after MS  drop a client that leaves an answer untaken this long\n"
                 "                 (default 5000)\n"
                 "  --report       print one line per request received on standard output:\n"
                 "                 request read|write class C target T slot S item I bytes N\n"
                 "  --hang-connects  the WIFI module takes no connection: on a free port every\n"
                 "                 connect waits unanswered (its listen queue is full)\n");
}

// Stores the value in out and returns true only when strtol reports no error, nothing follows the
// digits and the value lies in lo..hi; otherwise out keeps its old value. For example "65536" with
// hi 65535, or "80x", returns false.
bool ParseInt(const char* s, long lo, long hi, long& out)
{
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    if (errno || !end || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Any command other than CmdRead is printed as write.
void PrintRequest(const devsim::SimFrame& f)
{
    std::printf("request %s class %d target %d slot %d item %d bytes %zu\n",
                f.command == devsim::CmdRead ? "read" : "write", f.dataClass, f.target, f.slot, f.item,
                f.payload.size());
}

}  // namespace

// Parses the options, then either holds a hanging port or runs the simulated device behind a TCP
// server until SIGINT or SIGTERM, printing a summary on the way out.
int main(int argc, char** argv)
{
    long port = 8899;
    long delay = 0;
    long seed = static_cast<long>(devsim::FactorySeed);
    long dropAfter = static_cast<long>(devsim::SimTcpServer::DefaultSendLimit.count());
    std::string version;
    bool report = false;
    bool hang = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A value option matches only when a next argument exists and parses in range; otherwise
        // it falls to the usage branch, so --port 70000 ends the run with status 2.
        const bool hasValue = i + 1 < argc;
        if (a == "--port" && hasValue && ParseInt(argv[i + 1], 0, 65535, port)) {
            ++i;
        } else if (a == "--delay" && hasValue && ParseInt(argv[i + 1], 0, 600000, delay)) {
            ++i;
        } else if (a == "--seed" && hasValue && ParseInt(argv[i + 1], 0, 1000000000, seed)) {
            ++i;
        } else if (a == "--drop-after" && hasValue && ParseInt(argv[i + 1], 1, 86400000, dropAfter)) {
            ++i;
        } else if (a == "--hang-connects") {
            hang = true;
        } else if (a == "--report") {
            report = true;
        } else if (a == "--version" && hasValue) {
            version = argv[++i];
        } else {
            Usage();
            return a == "--help" || a == "-h" ? 0 : 2;
        }
    }

    // Block the stop signals before any thread starts, then wait for them here.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    // Threads started after this inherit the blocked mask, so a stop signal stays pending until
    // sigwait takes it here rather than ending the process in another thread.
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    int sig = 0;

    if (hang) {
        // The HangingPort lives until this block returns; a Port of 0 means it could not be set
        // up.
        const devsim::HangingPort hanging;
        if (hanging.Port() == 0) {
            std::fprintf(stderr, "voxa-devsim: cannot make a connect on 127.0.0.1 hang\n");
            return 1;
        }
        std::printf("voxa-devsim listening on 127.0.0.1:%u\n", static_cast<unsigned>(hanging.Port()));
        std::fflush(stdout);
        sigwait(&stop, &sig);
        return 0;
    }

    devsim::SimDevice device;
    device.LoadDefaults(static_cast<std::uint64_t>(seed));
    if (!version.empty()) device.SetVersion({version.begin(), version.end()});
    device.SetDelay(static_cast<int>(delay));
    devsim::SimTcpServer server(device);
    server.SetSendLimit(std::chrono::milliseconds(dropAfter));
    server.SetNotice([](const std::string& text) { std::fprintf(stderr, "voxa-devsim: %s\n", text.c_str()); });
    std::string error;
    // Start returns the port actually bound, or 0 with the reason in error; asking for port 0 gets
    // a free one, which is why the printed line uses bound.
    const std::uint16_t bound = server.Start(static_cast<std::uint16_t>(port), &error);
    if (bound == 0) {
        std::fprintf(stderr, "voxa-devsim: cannot listen on 127.0.0.1:%ld: %s\n", port, error.c_str());
        return 1;
    }
    std::printf("voxa-devsim listening on 127.0.0.1:%u\n", static_cast<unsigned>(bound));
    // Flushed at once so a process reading standard output through a pipe sees the listening line
    // before any request.
    std::fflush(stdout);

    // Whoever drives the device from outside (a test of the whole program) learns from these lines
    // what reached it, as it happens.
    std::atomic<bool> stopping{false};
    std::thread reporter;
    if (report) {
        // seen counts the log entries already printed; each pass waits up to 100 ms for one more,
        // prints every entry from seen on and rechecks stopping, so the thread ends about one wait
        // after stopping is set.
        reporter = std::thread([&device, &stopping] {
            std::size_t seen = 0;
            while (!stopping) {
                device.WaitForFrames(seen + 1, std::chrono::milliseconds(100));
                for (const devsim::SimFrame& f : device.LogFrom(seen)) {
                    PrintRequest(f);
                    ++seen;
                }
                std::fflush(stdout);
            }
        });
    }

    sigwait(&stop, &sig);
    // The server stops first so no new frames arrive, then the reporter is told to end and joined
    // before the counters are read.
    server.Stop();
    stopping = true;
    if (reporter.joinable()) reporter.join();
    const devsim::SimCounters c = device.Counters();
    std::fprintf(stderr, "voxa-devsim: stopped after %d connections, %d frames (%d bad), %d clients dropped\n",
                 server.Connections(), c.frames, c.badFrames, server.SlowClientsDropped());
    return 0;
}
