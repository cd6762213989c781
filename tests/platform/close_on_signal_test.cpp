// A stop signal ends the process even when the window's thread never comes back to its loop, and
// a second stop signal ends it at once: the child here installs the watcher and then holds its
// window's thread for good, so only the watcher can end it.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/gui/close_on_signal.h"

namespace {

using namespace std::chrono_literals;

// Only a guard against a hang: a child that is never ended fails the test as "never".
constexpr auto Patience = 30s;

[[noreturn]] void HoldTheWindowsThread(std::chrono::milliseconds grace, int ready)
{
    static int argc = 1;
    static char name[] = "close_on_signal_child";
    static char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const CloseOnSignal stop(grace);
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(ready, &byte, 1);
    // The queued shut-down is never run: this thread never returns to an event loop.
    for (;;) ::pause();
}

bool Pending(pid_t pid, int sig)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const unsigned long long bit = 1ull << (sig - 1);
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("ShdPnd:", 0) != 0 && line.rfind("SigPnd:", 0) != 0) continue;
        if (std::stoull(line.substr(7), nullptr, 16) & bit) return true;
    }
    return false;
}

// The child's end, or -1 when it is still running after the patience.
int EndOf(pid_t pid)
{
    const auto end = std::chrono::steady_clock::now() + Patience;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(5ms);
    }
    return WIFSIGNALED(status) ? WTERMSIG(status) : 1000 + WEXITSTATUS(status);
}

TEST(CloseOnSignal, EndsTheProcessWhenTheWindowsThreadCannotRunItsShutDown)
{
    const struct {
        const char* what;
        std::chrono::milliseconds grace;
        int first, second;  // second 0: only one signal
        int endedBy;
    } cases[] = {
        {"the grace runs out", 50ms, SIGTERM, 0, SIGTERM},
        {"the grace runs out after a hang-up", 50ms, SIGHUP, 0, SIGHUP},
        {"a second signal within a grace no test outlasts", std::chrono::hours(1), SIGTERM, SIGINT, SIGINT},
        {"the same signal twice", std::chrono::hours(1), SIGINT, SIGINT, SIGINT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            HoldTheWindowsThread(c.grace, ready[1]);
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the child never installed the watcher";
        ::close(ready[0]);
        ::kill(pid, c.first);
        if (c.second != 0) {
            // The first taken before the second is sent: two equal pending signals are one.
            const auto end = std::chrono::steady_clock::now() + Patience;
            while (Pending(pid, c.first) && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
            ::kill(pid, c.second);
        }
        // Two signals taken at once by two threads may reach the watcher in either order: the one
        // that comes second to it ends the process, and either is a stop signal the user sent.
        const int end = EndOf(pid);
        if (c.second != 0 && end == c.first)
            SUCCEED();
        else
            EXPECT_EQ(end, c.endedBy) << "-1: still running; 1000 + n: exited with n";
    }
}

}  // namespace
