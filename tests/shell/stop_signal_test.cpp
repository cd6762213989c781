// A stop signal ends the built program in every state, run after run: idle, during a transfer with
// its progress window, and while the window's thread waits for another copy's settings lock. Where
// the program can end through its own shut-down, the tests make the watcher's grace time long, so
// that only that shut-down can end it; a program that does not end waits out a generous limit,
// so a failure shows as "never", not as "late". How long an end takes is measured outside the
// tests.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "support/ui/controls_support.h"
#include "support/ui/started_process.h"

namespace {

constexpr int Runs = 20;
constexpr int EndLimitMs = 30000;
// Longer than any test waits: only the program's own shut-down can end it.
const QString OnlyTheShutDown = QStringLiteral("600000");

QString BuiltProgram() { return QStringLiteral(VOXA_PROGRAM); }
QString BuiltDevsim() { return QStringLiteral(VOXA_DEVSIM); }

QProcessEnvironment ProgramEnvironment(const QTemporaryDir& home, const QString& graceMs)
{
    QProcessEnvironment env = FreshProfile(home);
    env.insert(QStringLiteral("VOXA_STOP_GRACE_MS"), graceMs);
    return env;
}

QStringList DeviceArgument(int port) { return {QStringLiteral("--device"), QStringLiteral("127.0.0.1:%1").arg(port)}; }

constexpr int ClassMusic = 3, ClassOutput = 4, ClassSystem = 9;
constexpr int ItemPoll = 3;

bool RowOfLiveImage(const Request& r) { return r.read && (r.dataClass == ClassMusic || r.dataClass == ClassOutput) && r.slot == 0; }

// The folder of the settings file that the program takes with this profile.
QString SettingsFolder(const QTemporaryDir& home) { return home.path() + QStringLiteral("/config/voxa218k"); }

// Another copy of the program holding the settings locks: the settings folder and the lock file
// beside the settings file, both, whichever of them the store takes. A child process, so that the
// locks belong to another process; it holds them until the test lets go (or ends).
class OtherCopyHoldsTheLock {
public:
    explicit OtherCopyHoldsTheLock(const QString& folder)
    {
        const std::string dir = folder.toStdString();
        const std::string lockFile = dir + "/voxa218k.ini.lck";
        int ready[2], release[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) return;
        if (::pipe2(release, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only calls that are safe after a fork of a process with threads. The child keeps no
            // copy of the test's end, so that the test's close is the release.
            ::close(release[1]);
            ::close(ready[0]);
            const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
            const int f = ::open(lockFile.c_str(), O_RDWR | O_CREAT, 0600);
            if (d < 0 || f < 0 || ::flock(d, LOCK_EX) != 0 || ::flock(f, LOCK_EX) != 0) ::_exit(1);
            char byte = 1;
            if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
            while (::read(release[0], &byte, 1) < 0 && errno == EINTR) {
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char byte = 0;
        held_ = pid_ > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~OtherCopyHoldsTheLock()
    {
        if (release_ >= 0) ::close(release_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    OtherCopyHoldsTheLock(const OtherCopyHoldsTheLock&) = delete;
    OtherCopyHoldsTheLock& operator=(const OtherCopyHoldsTheLock&) = delete;
    bool Held() const { return held_; }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool held_ = false;
};

// The program has the settings folder open: it does only while it takes or holds the settings
// lock, and here another copy holds that lock, so it is waiting for it.
bool WaitsForALock(qint64 pid, const QString& folder)
{
    const QString wanted = QFileInfo(folder).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
        if (QFileInfo(fd.symLinkTarget()).canonicalFilePath() == wanted) return true;
    return false;
}

// The signals of the process's status line `field` ("SigCgt:" caught, "ShdPnd:" pending, ...).
unsigned long long SignalMask(qint64 pid, const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith(field)) continue;
        bool ok = false;
        const unsigned long long mask = line.mid(field.size()).trimmed().toULongLong(&ok, 16);
        return ok ? mask : 0;
    }
    return 0;
}
bool In(unsigned long long mask, int sig) { return (mask & (1ull << (sig - 1))) != 0; }

// The signal has not yet been taken by the process (still pending for it).
bool SignalPending(qint64 pid, int sig)
{
    return In(SignalMask(pid, "ShdPnd:"), sig) || In(SignalMask(pid, "SigPnd:"), sig);
}

template <class Done>
bool WaitFor(Done done)
{
    const auto end = std::chrono::steady_clock::now() + StartedPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The program ended through its own shut-down: a normal exit with code 0.
void ExpectShutDownEnded(Started& program)
{
    ASSERT_TRUE(program.Process().waitForFinished(EndLimitMs))
        << "still running after the stop signal: " << program.Process().readAllStandardError().toStdString();
    EXPECT_EQ(program.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.Process().exitCode(), 0);
}

// Ended either by the stop signal's default action or through the shut-down with code 0.
void ExpectEndedEitherWay(Started& program, int sig)
{
    ASSERT_TRUE(program.Process().waitForFinished(EndLimitMs)) << "still running after the stop signal";
    if (program.Process().exitStatus() != QProcess::CrashExit) {
        EXPECT_EQ(program.Process().exitCode(), 0);
        return;
    }
    EXPECT_EQ(program.Process().exitCode(), sig) << "ended by another signal";
}

class StopSignal : public ::testing::Test {
protected:
    void SetUp() override
    {
        ControlsApp();
        ASSERT_TRUE(home.isValid());
    }

    // The simulated device, reporting what reaches it; its port.
    int StartDevice(const QStringList& extra = {})
    {
        devsim = std::make_unique<Started>(BuiltDevsim(), QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                                                                      QStringLiteral("--report")} + extra);
        return ListeningPort(*devsim);
    }

    // Another copy holds the settings lock for the whole test.
    void HoldTheSettingsLock()
    {
        ASSERT_TRUE(QDir().mkpath(SettingsFolder(home)));
        other = std::make_unique<OtherCopyHoldsTheLock>(SettingsFolder(home));
        ASSERT_TRUE(other->Held());
    }

    // Starts the program, which waits for the lock at its start (with no device: it stops at the
    // lock before it looks for one): for the lock's limit, or with `unlimited` for as long as the
    // other copy holds the lock.
    std::unique_ptr<Started> StartWaitingForTheLock(const QString& graceMs, bool unlimited = false)
    {
        QProcessEnvironment env = ProgramEnvironment(home, graceMs);
        if (unlimited) env.insert(QStringLiteral("VOXA_LOCK_WAIT_UNLIMITED"), QStringLiteral("1"));
        auto program = std::make_unique<Started>(BuiltProgram(), DeviceArgument(1), env);
        const qint64 pid = program->Process().processId();
        EXPECT_TRUE(WaitFor([&] { return WaitsForALock(pid, SettingsFolder(home)) || !program->Running(); }));
        EXPECT_TRUE(program->Running()) << "the program did not wait for the lock";
        return program;
    }

    QTemporaryDir home;
    std::unique_ptr<Started> devsim;
    std::unique_ptr<OtherCopyHoldsTheLock> other;
};

TEST_F(StopSignal, EndsTheIdleProgramThroughItsShutDown) {
    const int port = StartDevice();
    ASSERT_GT(port, 0) << devsim->Lines().join('\n').toStdString();

    const int signals_[] = {SIGTERM, SIGINT, SIGHUP};
    for (int run = 0; run < Runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        Started program(BuiltProgram(), DeviceArgument(port), ProgramEnvironment(home, OnlyTheShutDown));
        // Connected, read, and polling the idle device.
        std::set<std::pair<int, int>> rows;
        int polls = 0;
        ASSERT_TRUE(devsim->ReadUntil([&](const QString& line) {
            Request r;
            if (!ParseRequest(line, r)) return false;
            if (RowOfLiveImage(r)) rows.insert({r.dataClass, r.target});
            if (r.dataClass == ClassSystem && r.target == ItemPoll && rows.size() == 16) ++polls;
            return polls >= 2;
        }));
        ::kill(static_cast<pid_t>(program.Process().processId()), signals_[run % 3]);
        ExpectShutDownEnded(program);
    }
}

// The live image's read at the connect shows the progress window, which the user cannot close.
// Each reply of the device is slow, so the signal comes while rows are still on their way.
TEST_F(StopSignal, EndsTheProgramDuringATransferWithItsProgressWindow) {
    const int port = StartDevice({QStringLiteral("--delay"), QStringLiteral("40")});
    ASSERT_GT(port, 0) << devsim->Lines().join('\n').toStdString();

    for (int run = 0; run < Runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        Started program(BuiltProgram(), DeviceArgument(port), ProgramEnvironment(home, OnlyTheShutDown));
        // The device may still report rows of the run before, read after its test looked: only
        // the rows from this program's first one on count, or the signal could come before this
        // program has its handler.
        int rows = 0;
        ASSERT_TRUE(devsim->ReadUntil([&](const QString& line) {
            Request r;
            if (!ParseRequest(line, r) || !RowOfLiveImage(r)) return false;
            if (rows == 0 && !(r.dataClass == ClassMusic && r.target == 0)) return false;
            return ++rows == 2;
        }));
        ::kill(static_cast<pid_t>(program.Process().processId()), SIGTERM);
        ExpectShutDownEnded(program);
    }
}

// Another copy holds the settings lock for ever and the window's thread waits for it at the start
// (a change waits at most the lock's limit, then fails and is told). The signal ends the program
// during that wait: by the watcher when its grace runs out first, else through the shut-down once
// the wait is over. That the watcher ends a window's thread that never answers is pinned by the
// watcher's own test.
TEST_F(StopSignal, EndsTheProgramWhileTheWindowsThreadWaitsForTheSettingsLock) {
    HoldTheSettingsLock();
    if (HasFatalFailure()) return;
    for (int run = 0; run < Runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // A short grace keeps the runs cheap; how long the default one takes is measured outside
        // the tests.
        const std::unique_ptr<Started> program = StartWaitingForTheLock(QStringLiteral("100"));
        if (HasFailure()) return;
        ::kill(static_cast<pid_t>(program->Process().processId()), SIGTERM);
        ExpectEndedEitherWay(*program, SIGTERM);
    }
}

// The same wait, held for as long as the other copy holds the lock, with a grace time no test
// outlasts: neither the shut-down nor the grace can end the program, the first signal leaves it
// running, and the second ends it at once, by the signal.
TEST_F(StopSignal, ASecondSignalEndsTheProgramWhileTheWindowsThreadWaits) {
    HoldTheSettingsLock();
    if (HasFatalFailure()) return;

    const std::pair<int, int> pairs[] = {{SIGTERM, SIGTERM}, {SIGTERM, SIGINT}, {SIGHUP, SIGTERM}};
    for (int run = 0; run < Runs; ++run) {
        const auto [first, second] = pairs[run % 3];
        SCOPED_TRACE("run " + std::to_string(run) + ", signals " + std::to_string(first) + " then " + std::to_string(second));
        const std::unique_ptr<Started> program = StartWaitingForTheLock(OnlyTheShutDown, true);
        if (HasFailure()) return;
        const qint64 pid = program->Process().processId();
        // The stop signals are the program's own: none of them takes its default action.
        const unsigned long long caught = SignalMask(pid, "SigCgt:");
        for (int sig : {SIGTERM, SIGINT, SIGHUP}) ASSERT_TRUE(In(caught, sig)) << "signal " << sig << " not caught";
        ::kill(static_cast<pid_t>(pid), first);
        // The first one taken (two equal signals pending at once are one), the second follows.
        ASSERT_TRUE(WaitFor([&] { return !SignalPending(pid, first) || !program->Running(); }));
        EXPECT_TRUE(program->Running()) << "the first signal ended the program";
        ::kill(static_cast<pid_t>(pid), second);
        ASSERT_TRUE(program->Process().waitForFinished(EndLimitMs)) << "still running after the second signal";
        // Two signals taken at once by two threads may reach the watcher in either order: the
        // one that comes second to it ends the program.
        EXPECT_EQ(program->Process().exitStatus(), QProcess::CrashExit) << "exited with " << program->Process().exitCode();
        const int code = program->Process().exitCode();
        EXPECT_TRUE(code == second || code == first) << "ended by signal " << code;
    }
}

}  // namespace
