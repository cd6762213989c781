// A stop signal ends the process even when the window's thread never comes back to its loop, and
// a second stop signal ends it at once; the first one ends every event loop even when a window
// refuses to close; a stop signal ignored at the start stays ignored; and the end gives every
// signal back what it had. The children here install the watcher as the program does; a child
// tells the test through a pipe what it saw, so that no outcome depends on the machine's pace.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QWidget>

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
constexpr auto AnHour = std::chrono::hours(1);

int argc_ = 1;
char name_[] = "close_on_signal_child";
char* argv_[] = {name_, nullptr};

void Tell(int fd)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
}

// True when a byte came; false when the other side closed its end (it ended) first.
bool Heard(int fd)
{
    char byte = 0;
    ssize_t n;
    while ((n = ::read(fd, &byte, 1)) < 0 && errno == EINTR) {
    }
    return n == 1;
}

// The child holds its window's thread for good, so only the watcher can end it. It says on
// `ready` that the watcher is in place and on `saw` that a stop signal reached it.
[[noreturn]] void HoldTheWindowsThread(std::chrono::milliseconds grace, int ready, int saw)
{
    QCoreApplication app(argc_, argv_);
    const CloseOnSignal stop(grace);
    // Ends with the child, which only a signal ends.
    std::thread([saw] {
        while (!CloseOnSignal::Stopping()) std::this_thread::sleep_for(1ms);
        Tell(saw);
    }).detach();
    Tell(ready);
    // The queued shut-down is never run: this thread never returns to an event loop.
    for (;;) ::pause();
}

// The signals of the process's mask named by field ("SigCgt:" caught, "SigIgn:" ignored).
unsigned long long SignalMask(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::stoull(line.substr(field.size()), nullptr, 16);
    return 0;
}
bool In(unsigned long long mask, int sig) { return (mask & (1ull << (sig - 1))) != 0; }

// The child's end: its signal, 1000 + its exit code, or -1 when it is still running after the
// patience.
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

struct Pipe {
    int ends[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(ends), 0); }
    ~Pipe()
    {
        CloseRead();
        CloseWrite();
    }
    int Read() const { return ends[0]; }
    int Write() const { return ends[1]; }
    void CloseRead() { Close(ends[0]); }
    void CloseWrite() { Close(ends[1]); }
    static void Close(int& fd)
    {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

TEST(CloseOnSignal, EndsTheProcessWhenTheWindowsThreadCannotRunItsShutDown)
{
    const struct {
        const char* what;
        std::chrono::milliseconds grace;
        int first, second;  // second 0: only one signal
    } cases[] = {
        {"the grace runs out", 50ms, SIGTERM, 0},
        {"the grace runs out after a hang-up", 50ms, SIGHUP, 0},
        {"a second signal within a grace no test outlasts", AnHour, SIGTERM, SIGINT},
        {"the same signal twice", AnHour, SIGINT, SIGINT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Pipe ready, saw;
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) HoldTheWindowsThread(c.grace, ready.Write(), saw.Write());
        ready.CloseWrite();
        saw.CloseWrite();
        ASSERT_TRUE(Heard(ready.Read())) << "the child never installed the watcher";
        // The signals are the watcher's, not their default action's: each one is caught.
        const unsigned long long caught = SignalMask(pid, "SigCgt:");
        for (int sig : {SIGTERM, SIGINT, SIGHUP}) EXPECT_TRUE(In(caught, sig)) << "signal " << sig << " not caught";
        ::kill(pid, c.first);
        int endedBy = c.first;
        if (c.second != 0) {
            // The first stop has reached the watcher, and the child runs on within its grace.
            EXPECT_TRUE(Heard(saw.Read())) << "the first signal ended the child";
            ::kill(pid, c.second);
            endedBy = c.second;
        }
        EXPECT_EQ(EndOf(pid), endedBy) << "-1: still running; 1000 + n: exited with n";
    }
}

// A window that keeps itself open whatever asks it to close.
class RefusingWindow : public QWidget {
protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

TEST(CloseOnSignal, TheFirstSignalEndsTheEventLoopThoughAWindowRefusesToClose)
{
    Pipe ready;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        int code = 2;
        {
            QApplication app(argc_, argv_);
            RefusingWindow window;
            window.show();
            // A grace no test outlasts: only the end of the event loop can end the child.
            const CloseOnSignal stop(AnHour);
            Tell(ready.Write());
            code = QApplication::exec();
            // The window refused: the loop ended by the stop itself, not by the last window.
            if (code == 0 && !window.isVisible()) code = 3;
        }
        ::_exit(code);
    }
    ready.CloseWrite();
    ASSERT_TRUE(Heard(ready.Read())) << "the child never installed the watcher";
    ::kill(pid, SIGTERM);
    EXPECT_EQ(EndOf(pid), 1000) << "-1: still running; 1000 + n: exited with n (3: the window closed)";
}

TEST(CloseOnSignal, AStopSignalIgnoredAtTheStartStaysIgnored)
{
    const struct {
        const char* what;
        int ignored;  // as the start left it
        int ender;    // a stop signal that still ends the child through its loop
    } cases[] = {
        {"started under nohup", SIGHUP, SIGTERM},
        {"started in the background by a shell", SIGINT, SIGTERM},
        {"a terminate ignored", SIGTERM, SIGINT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Pipe ready, probe, answer;
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::signal(c.ignored, SIG_IGN);
            qputenv("QT_QPA_PLATFORM", "offscreen");
            int code = 2;
            {
                QApplication app(argc_, argv_);
                const CloseOnSignal stop(AnHour);
                // Each probe is answered from the event loop: the child runs on and its window's
                // thread answers.
                QSocketNotifier notifier(probe.Read(), QSocketNotifier::Read);
                QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
                    char byte = 0;
                    if (::read(probe.Read(), &byte, 1) == 1) Tell(answer.Write());
                });
                Tell(ready.Write());
                code = QApplication::exec();
            }
            ::_exit(code);
        }
        ready.CloseWrite();
        probe.CloseRead();
        answer.CloseWrite();
        ASSERT_TRUE(Heard(ready.Read())) << "the child never installed the watcher";
        EXPECT_TRUE(In(SignalMask(pid, "SigIgn:"), c.ignored)) << "no longer ignored";
        EXPECT_FALSE(In(SignalMask(pid, "SigCgt:"), c.ignored)) << "caught";
        EXPECT_TRUE(In(SignalMask(pid, "SigCgt:"), c.ender)) << "the other stop signal is not caught";
        ::kill(pid, c.ignored);
        // Asked after the signal was sent (an ignored signal is dropped as it is sent).
        Tell(probe.Write());
        EXPECT_TRUE(Heard(answer.Read())) << "the ignored signal ended the child";
        ::kill(pid, c.ender);
        EXPECT_EQ(EndOf(pid), 1000) << "-1: still running; 1000 + n: exited with n";
    }
}

void OwnHandler(int) {}
void OwnInfoHandler(int, siginfo_t*, void*) {}

struct sigaction Current(int sig)
{
    struct sigaction now {};
    ::sigaction(sig, nullptr, &now);
    return now;
}

bool Same(const struct sigaction& a, const struct sigaction& b)
{
    if (a.sa_flags != b.sa_flags) return false;
    if ((a.sa_flags & SA_SIGINFO) ? a.sa_sigaction != b.sa_sigaction : a.sa_handler != b.sa_handler) return false;
    for (int sig = 1; sig <= SIGRTMAX; ++sig)
        if (sigismember(&a.sa_mask, sig) != sigismember(&b.sa_mask, sig)) return false;
    return true;
}

TEST(CloseOnSignal, TheEndGivesEachSignalBackWhatItHadBefore)
{
    QCoreApplication app(argc_, argv_);
    struct Case {
        const char* what;
        int sig;
        struct sigaction own;
    };
    Case cases[3] = {{"a handler with its information, flags and mask", SIGTERM, {}},
                     {"ignored", SIGINT, {}},
                     {"a plain handler with a mask", SIGHUP, {}}};
    cases[0].own.sa_sigaction = OwnInfoHandler;
    cases[0].own.sa_flags = SA_SIGINFO | SA_RESTART | SA_NODEFER;
    sigemptyset(&cases[0].own.sa_mask);
    sigaddset(&cases[0].own.sa_mask, SIGUSR1);
    cases[1].own.sa_handler = SIG_IGN;
    sigemptyset(&cases[1].own.sa_mask);
    cases[2].own.sa_handler = OwnHandler;
    sigemptyset(&cases[2].own.sa_mask);
    sigaddset(&cases[2].own.sa_mask, SIGUSR2);

    struct sigaction test[3], before[3];
    for (int i = 0; i < 3; ++i) {
        ::sigaction(cases[i].sig, &cases[i].own, &test[i]);
        // As the system keeps it (it may add flags of its own).
        before[i] = Current(cases[i].sig);
    }
    {
        const CloseOnSignal stop(AnHour);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(cases[i].what);
            // While it lives, the ignored one stays as it was; the others are the watcher's.
            EXPECT_EQ(Same(Current(cases[i].sig), before[i]), cases[i].sig == SIGINT);
        }
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_TRUE(Same(Current(cases[i].sig), before[i]));
        ::sigaction(cases[i].sig, &test[i], nullptr);
    }
}

}  // namespace
