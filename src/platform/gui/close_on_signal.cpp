#include "platform/gui/close_on_signal.h"

#include <QApplication>
#include <QMetaObject>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr int StopSignals[] = {SIGTERM, SIGINT, SIGHUP};
static_assert(std::size(StopSignals) == CloseOnSignal::StopSignalCount);
// The byte with which the owner tells the watcher to end; signal numbers are never 0.
constexpr unsigned char OwnerGoes = 0;

std::atomic<int> writeEnd{-1};
int readEnd = -1;
std::atomic<bool> stopping{false};

// Only what is safe in a handler: one write, errno as it was for the code it interrupted.
void OnStopSignal(int sig)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(writeEnd.load(), &byte, 1);
    errno = saved;
}

void SetHandler(int sig, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(sig, &action, nullptr);
}

bool Ignored(const struct sigaction& action)
{
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

// Ends the process the way the signal itself would have without a handler.
[[noreturn]] void EndNow(int sig)
{
    SetHandler(sig, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(sig);
    ::_exit(128 + sig);
}

// On the window's thread. Every event loop ends first, so that a loop a window still opens while
// it closes (a question) returns at once, and a window that keeps itself open cannot cancel the
// end; then the windows close through their own handling.
void StopOnWindowThread()
{
    QCoreApplication::exit(0);
    QApplication::closeAllWindows();
}

std::chrono::milliseconds GraceFromEnvironment()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("VOXA_STOP_GRACE_MS", &ok);
    return ok && ms >= 0 ? std::chrono::milliseconds(ms) : CloseOnSignal::DefaultGrace;
}

}  // namespace

CloseOnSignal::CloseOnSignal() : CloseOnSignal(GraceFromEnvironment()) {}

CloseOnSignal::CloseOnSignal(std::chrono::milliseconds grace)
{
    if (writeEnd.load() >= 0 || !QCoreApplication::instance()) return;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    readEnd = ends[0];
    writeEnd = ends[1];
    stopping = false;
    installed_ = true;
    for (int i = 0; i < StopSignalCount; ++i) {
        ::sigaction(StopSignals[i], nullptr, &earlier_[i]);
        handled_[i] = !Ignored(earlier_[i]);
    }
    watcher_ = std::thread([this, grace] { Watch(grace); });
    for (int i = 0; i < StopSignalCount; ++i)
        if (handled_[i]) SetHandler(StopSignals[i], OnStopSignal);
}

CloseOnSignal::~CloseOnSignal()
{
    if (!installed_) return;
    GiveBack();
    [[maybe_unused]] const ssize_t n = ::write(writeEnd.load(), &OwnerGoes, 1);
    watcher_.join();
    const int end = writeEnd.exchange(-1);
    ::close(end);
    ::close(readEnd);
    readEnd = -1;
}

bool CloseOnSignal::Stopping() { return stopping.load(); }

void CloseOnSignal::GiveBack()
{
    for (int i = 0; i < StopSignalCount; ++i)
        if (handled_[i]) ::sigaction(StopSignals[i], &earlier_[i], nullptr);
}

void CloseOnSignal::Watch(std::chrono::milliseconds grace)
{
    using Clock = std::chrono::steady_clock;
    int taken = 0;
    Clock::time_point deadline;
    for (;;) {
        int timeout = -1;
        if (taken) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            timeout = left > 0 ? static_cast<int>(left) : 0;
        }
        pollfd p{readEnd, POLLIN, 0};
        const int r = ::poll(&p, 1, timeout);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            // Nothing can be watched any more: the signals do again what they did before.
            GiveBack();
            if (taken) EndNow(taken);
            return;
        }
        // The shut-down has not ended the process in time: the window's thread is held.
        if (r == 0) EndNow(taken);
        unsigned char bytes[16];
        const ssize_t n = ::read(readEnd, bytes, sizeof bytes);
        for (ssize_t i = 0; i < n; ++i) {
            if (bytes[i] == OwnerGoes) return;
            // A second stop signal: the user means it.
            if (taken) EndNow(bytes[i]);
            taken = bytes[i];
            deadline = Clock::now() + grace;
            stopping = true;
            QMetaObject::invokeMethod(QCoreApplication::instance(), &StopOnWindowThread, Qt::QueuedConnection);
        }
    }
}
