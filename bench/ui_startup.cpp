// bench_ui_startup: the program's start as a user sees it, against a bare Qt window of the same
// size. Both run as processes, alternating, N runs each (5 unless --runs says otherwise), offline:
// each in a private network namespace with only a down loopback, so nothing they do reaches a
// network, and in a home folder of the benchmark's own (the user's settings stay untouched). Each
// starts once untimed first, as a user who has run it before: the first start of all writes the
// settings. On an X server of its own (Xvfb) when one is installed, on the offscreen platform
// otherwise or with --offscreen.
//
// Measured per run: from the fork to the "first-frame" line the process prints after its first
// paint (VOXA_REPORT_FIRST_FRAME), and the resident memory 2 s later (--settle-ms), with its
// anonymous part. Reported: the medians and the program's ratios to the bare window.
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifndef VOXA_PROGRAM
#define VOXA_PROGRAM ""
#endif
#ifndef VOXA_BARE_WINDOW
#define VOXA_BARE_WINDOW ""
#endif

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    double firstFrameMs = 0;
    double residentMb = 0;
    double anonymousMb = 0;
};

struct Options {
    int runs = 5;
    int settleMs = 2000;
    bool offscreen = false;
    bool verbose = false;
    std::string program = VOXA_PROGRAM;  // --program: another build's, for a before-and-after
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A line from fd, or nothing when none came within the time.
std::optional<std::string> ReadLine(int fd, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    std::string line;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) return std::nullopt;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, int(left)) <= 0) continue;
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n <= 0) return std::nullopt;  // the process ended or closed its output
        if (c == '\n') return line;
        line += c;
    }
}

// VmRSS and RssAnon of a process, in MB.
Sample Memory(pid_t pid) {
    Sample s;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) s.residentMb = std::stod(line.substr(6)) / 1024.0;
        if (line.rfind("RssAnon:", 0) == 0) s.anonymousMb = std::stod(line.substr(8)) / 1024.0;
    }
    return s;
}

bool WriteFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return ok;
}

// Cuts the calling process off every network: a new network namespace (as root), or a new user
// namespace with one (unprivileged), mapping the caller's own ids so files stay its own.
bool LeaveNetwork() {
    if (::unshare(CLONE_NEWNET) == 0) return true;
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return false;
    WriteFile("/proc/self/setgroups", "deny");
    return WriteFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
           WriteFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
}

void StopProcess(pid_t pid) {
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// Xvfb on a display number it picks itself; its pid and display, or nothing.
struct XServer {
    pid_t pid = -1;
    std::string display;
};

std::optional<XServer> StartXvfb() {
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
        const std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x900x24", "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    const auto number = ReadLine(fds[0], std::chrono::seconds(10));
    ::close(fds[0]);
    if (pid < 0 || !number || number->empty()) {
        if (pid > 0) StopProcess(pid);
        return std::nullopt;
    }
    return XServer{pid, ":" + *number};
}

bool XvfbInstalled() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        if (::access((dirs.substr(start, end - start) + "/Xvfb").c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// A home folder with a private runtime folder in it; empty when none could be made.
std::string MakeHome() {
    char home[] = "/tmp/voxa-startup-XXXXXX";
    if (!::mkdtemp(home)) return {};
    const std::string runtime = std::string(home) + "/run";
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    return home;
}

// One start of exe; nothing when it never painted or could not be cut off the network.
std::optional<Sample> RunOnce(const std::string& exe, const std::string& home, const std::string& display,
                              const Options& options) {
    const std::string runtime = home + "/run";

    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (!LeaveNetwork()) {
            std::fprintf(stderr, "bench_ui_startup: cannot give %s a private network namespace\n", exe.c_str());
            ::_exit(126);
        }
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::setenv("VOXA_REPORT_FIRST_FRAME", "1", 1);
        ::unsetenv("WAYLAND_DISPLAY");
        if (display.empty()) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::unsetenv("DISPLAY");
        } else {
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
            ::setenv("DISPLAY", display.c_str(), 1);
        }
        ::dup2(fds[1], 1);
        if (!options.verbose) {
            const int devnull = ::open("/dev/null", O_WRONLY);
            ::dup2(devnull, 2);
        }
        ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::optional<Sample> out;
    if (pid > 0) {
        std::optional<std::string> line;
        while ((line = ReadLine(fds[0], std::chrono::seconds(30))) && *line != "first-frame") {
        }
        if (line) {
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            std::this_thread::sleep_for(std::chrono::milliseconds(options.settleMs));
            Sample s = Memory(pid);
            s.firstFrameMs = ms;
            out = s;
        }
        StopProcess(pid);
    }
    ::close(fds[0]);
    return out;
}

int Usage(int status) {
    std::fprintf(status ? stderr : stdout,
                 "usage: bench_ui_startup [--runs N] [--settle-ms MS] [--offscreen] [--verbose] [--program PATH]\n");
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) options.runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--settle-ms" && i + 1 < argc) options.settleMs = std::max(0, std::atoi(argv[++i]));
        else if (a == "--offscreen") options.offscreen = true;
        else if (a == "--verbose") options.verbose = true;
        else if (a == "--program" && i + 1 < argc) options.program = argv[++i];
        else return Usage(a == "--help" || a == "-h" ? 0 : 2);
    }
    const std::string program = options.program, bare = VOXA_BARE_WINDOW;

    std::optional<XServer> x;
    if (!options.offscreen && XvfbInstalled()) {
        x = StartXvfb();
        if (!x) std::fprintf(stderr, "bench_ui_startup: Xvfb did not start; using the offscreen platform\n");
    }
    const std::string display = x ? x->display : std::string();
    std::printf("start-up: %d runs each, alternating, on %s, offline (private network namespace)\n", options.runs,
                x ? ("Xvfb " + display).c_str() : "the offscreen platform");

    std::vector<Sample> bareRuns, programRuns;
    const std::string homes[2] = {MakeHome(), MakeHome()};
    bool failed = homes[0].empty() || homes[1].empty();
    for (bool isProgram : {false, true})
        if (!failed) failed = !RunOnce(isProgram ? program : bare, homes[isProgram], display, options);
    for (int i = 0; i < options.runs && !failed; ++i) {
        for (bool isProgram : {false, true}) {
            const auto s = RunOnce(isProgram ? program : bare, homes[isProgram], display, options);
            if (!s) {
                std::fprintf(stderr, "bench_ui_startup: %s painted no frame\n", (isProgram ? program : bare).c_str());
                failed = true;
                break;
            }
            (isProgram ? programRuns : bareRuns).push_back(*s);
            std::printf("  run %d %-12s first frame %7.1f ms  resident %6.1f MB (anonymous %6.1f MB)\n", i + 1,
                        isProgram ? "program" : "bare window", s->firstFrameMs, s->residentMb, s->anonymousMb);
            std::fflush(stdout);
        }
    }
    if (x) StopProcess(x->pid);
    for (const std::string& home : homes)
        if (!home.empty()) std::filesystem::remove_all(home);
    if (failed) {
        std::fprintf(stderr, "bench_ui_startup: a start failed (no home folder, or no frame painted)\n");
        return 1;
    }

    auto median = [](const std::vector<Sample>& runs, double Sample::*field) {
        std::vector<double> v;
        for (const Sample& s : runs) v.push_back(s.*field);
        return Median(v);
    };
    const double bareFrame = median(bareRuns, &Sample::firstFrameMs), frame = median(programRuns, &Sample::firstFrameMs);
    const double bareRss = median(bareRuns, &Sample::residentMb), rss = median(programRuns, &Sample::residentMb);
    const double bareAnon = median(bareRuns, &Sample::anonymousMb), anon = median(programRuns, &Sample::anonymousMb);
    std::printf("\nmedians               first frame      resident %d ms later   anonymous\n", options.settleMs);
    std::printf("  bare window        %9.1f ms      %9.1f MB            %7.1f MB\n", bareFrame, bareRss, bareAnon);
    std::printf("  program            %9.1f ms      %9.1f MB            %7.1f MB\n", frame, rss, anon);
    std::printf("ratio to the bare window: start to first frame x%.2f (target <= 3), resident memory x%.2f (target <= 2)\n",
                frame / bareFrame, rss / bareRss);
    return 0;
}
