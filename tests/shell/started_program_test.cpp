// The built program started as a user starts it without an amplifier: the simulated device runs
// as its own process on loopback, the program is pointed at it with --device, finds it, connects
// and reads it. What reached the device is read from the simulator's report lines. Both processes
// are always stopped at the end.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <signal.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "support/process_sockets.h"
#include "support/ui/started_process.h"
#include "support/ui/controls_support.h"

namespace {

constexpr auto Patience = StartedPatience;

QString BuiltProgram() { return QStringLiteral(VOXA_PROGRAM); }
QString BuiltDevsim() { return QStringLiteral(VOXA_DEVSIM); }

constexpr int ClassMusic = 3, ClassOutput = 4, ClassSystem = 9;
constexpr int ItemPoll = 3, ItemVersion = 4, ItemHandshake = 204;

}  // namespace

TEST(StartedProgram, FindsTheSimulatedDeviceAtTheAddressGivenAndReadsIt) {
    ControlsApp();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());

    Started devsim(BuiltDevsim(), {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--report")});
    const int port = ListeningPort(devsim);
    ASSERT_GT(port, 0) << devsim.Lines().join('\n').toStdString();

    Started program(BuiltProgram(), {QStringLiteral("--device"), QStringLiteral("127.0.0.1:%1").arg(port)},
                    FreshProfile(home));

    // The handshake and the version come first; then every row of the live image is read, and
    // once the read is done the program polls the idle device.
    bool handshake = false, version = false;
    std::set<std::pair<int, int>> rowsRead;
    int pollsAfterRead = 0;
    const bool read = devsim.ReadUntil([&](const QString& line) {
        Request r;
        if (!ParseRequest(line, r) || !r.read) return false;
        if (r.dataClass == ClassSystem && r.target == ItemHandshake) handshake = true;
        if (r.dataClass == ClassSystem && r.target == ItemVersion && handshake) version = true;
        if ((r.dataClass == ClassMusic || r.dataClass == ClassOutput) && r.slot == 0 && version)
            rowsRead.insert({r.dataClass, r.target});
        if (r.dataClass == ClassSystem && r.target == ItemPoll && rowsRead.size() == 16) ++pollsAfterRead;
        return pollsAfterRead >= 3;
    });
    const QString programErrors = QString::fromUtf8(program.Process().readAllStandardError());
    EXPECT_TRUE(read) << "handshake " << handshake << ", version " << version << ", rows " << rowsRead.size()
                      << "\nprogram: " << programErrors.toStdString();
    EXPECT_TRUE(program.Running()) << "exit " << program.Process().exitCode() << " status " << program.Process().exitStatus()
                                   << "\n" << programErrors.toStdString();
    program.Stop();
    devsim.Stop();
}

TEST(StartedProgram, ABadDeviceAddressEndsTheProgramWithAMessage) {
    ControlsApp();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    for (const QString& value : {QStringLiteral("127.0.0.1:99999"), QStringLiteral("device.local")}) {
        Started program(BuiltProgram(), {QStringLiteral("--device"), value}, FreshProfile(home));
        ASSERT_TRUE(program.Process().waitForFinished(120000)) << value.toStdString();
        EXPECT_EQ(program.Process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.Process().exitCode(), 2) << value.toStdString();
        const QString errors = QString::fromUtf8(program.Process().readAllStandardError());
        EXPECT_TRUE(errors.contains(QStringLiteral("--device"))) << errors.toStdString();
        EXPECT_TRUE(errors.contains(value)) << errors.toStdString();
    }
}

// --help and --version print and end, an unknown option is refused, each before anything of the
// window system starts: the program is given a window system that does not exist, which would end
// it with an abort at the first step of its window.
TEST(StartedProgram, HelpVersionAndAnUnknownOptionEndItBeforeAnyWindow) {
    ControlsApp();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = FreshProfile(home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-window-system"));
    const struct {
        const char* arg;
        int exitCode;
        QRegularExpression out, err;
    } cases[] = {
        {"--help", 0, QRegularExpression(QStringLiteral("^Usage: voxa218k .*--device ADDRESS\\[:PORT\\]")),
         QRegularExpression(QStringLiteral("\\A\\z"))},
        {"--version", 0,
         QRegularExpression(
             QStringLiteral("^voxa218k %1\\n$").arg(QRegularExpression::escape(QStringLiteral(VOXA_VERSION)))),
         QRegularExpression(QStringLiteral("\\A\\z"))},
        {"--bogus", 2, QRegularExpression(QStringLiteral("\\A\\z")),
         QRegularExpression(QStringLiteral("^voxa218k: unknown option --bogus[^\\n]*\\n$"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg);
        Started program(BuiltProgram(), {QString::fromLatin1(c.arg)}, env);
        ASSERT_TRUE(program.Process().waitForFinished(120000));
        EXPECT_EQ(program.Process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.Process().exitCode(), c.exitCode);
        const QString out = QString::fromUtf8(program.Process().readAllStandardOutput());
        const QString err = QString::fromUtf8(program.Process().readAllStandardError());
        EXPECT_TRUE(c.out.match(out).hasMatch()) << out.toStdString();
        EXPECT_TRUE(c.err.match(err).hasMatch()) << err.toStdString();
    }
}

// A device whose WIFI module takes no connection: the program finds it reachable and its connect
// hangs (the module's listen queue is full), much longer than the bound below. Closed while that
// connect is under way, the program's window goes and the process ends without waiting for the
// connect, run after run. A healthy end takes a small part of the bound; an end that waited for
// the connect would need the rest of the program's own 3 s connect limit.
TEST(StartedProgram, ClosedWhileAConnectHangsItEndsWithoutWaitingForIt) {
    constexpr int EndBoundMs = 2000;
    ControlsApp();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    Started devsim(BuiltDevsim(), {QStringLiteral("--hang-connects")});
    const int port = ListeningPort(devsim);
    ASSERT_GT(port, 0) << devsim.Lines().join('\n').toStdString();

    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        Started program(BuiltProgram(), {QStringLiteral("--device"), QStringLiteral("127.0.0.1:%1").arg(port)},
                        FreshProfile(home));
        const qint64 pid = program.Process().processId();
        const auto guard = std::chrono::steady_clock::now() + StartedPatience;
        while (!ConnectUnderWay(pid, port) && program.Running() && std::chrono::steady_clock::now() < guard)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(ConnectUnderWay(pid, port))
            << "the program never connected: " << program.Process().readAllStandardError().toStdString();
        ::kill(static_cast<pid_t>(pid), SIGTERM);  // the session closes the program's window
        EXPECT_TRUE(program.Process().waitForFinished(EndBoundMs)) << "still running after the close";
        EXPECT_EQ(program.Process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.Process().exitCode(), 0);
    }
}
