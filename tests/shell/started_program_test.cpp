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
#include "support/ui/controls_support.h"

namespace {

// Only a guard against a hang: every wait ends on the output it waits for.
constexpr auto Patience = std::chrono::seconds(120);

// A process that is stopped (asked, then killed) whatever way the test leaves.
class Started {
public:
    Started(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
        process_.setProcessEnvironment(env);
        process_.start(program, args);
        process_.waitForStarted(-1);
    }
    ~Started() { Stop(); }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    QProcess& Process() { return process_; }
    bool Running() const { return process_.state() == QProcess::Running; }
    void Stop() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(-1);
        }
    }

    // Reads standard output line by line until take() answers true for one; false when the
    // process ended or the guard ran out first.
    bool ReadUntil(const std::function<bool(const QString&)>& take) {
        const auto end = std::chrono::steady_clock::now() + Patience;
        for (;;) {
            while (process_.canReadLine()) {
                const QString line = QString::fromUtf8(process_.readLine()).trimmed();
                lines_.push_back(line);
                if (take(line)) return true;
            }
            if (std::chrono::steady_clock::now() > end) return false;
            if (!process_.waitForReadyRead(1000) && process_.state() == QProcess::NotRunning) return false;
        }
    }
    const QStringList& Lines() const { return lines_; }

private:
    QProcess process_;
    QStringList lines_;
};

// The port the simulator says it listens on, 0 when it never says so.
int ListeningPort(Started& devsim) {
    int port = 0;
    devsim.ReadUntil([&port](const QString& line) {
        static const QRegularExpression listening(QStringLiteral("^voxa-devsim listening on 127\\.0\\.0\\.1:(\\d+)$"));
        const QRegularExpressionMatch m = listening.match(line);
        if (m.hasMatch()) port = m.captured(1).toInt();
        return m.hasMatch();
    });
    return port;
}

QString BuiltProgram() { return QStringLiteral(VOXA_PROGRAM); }
QString BuiltDevsim() { return QStringLiteral(VOXA_DEVSIM); }

// A profile of its own (settings, documents) on the offscreen platform.
QProcessEnvironment FreshProfile(const QTemporaryDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    return env;
}

struct Request {
    bool read = false;
    int dataClass = -1, target = -1, slot = -1;
};

bool ParseRequest(const QString& line, Request& r) {
    static const QRegularExpression form(
        QStringLiteral("^request (read|write) class (\\d+) target (\\d+) slot (\\d+) item (\\d+) bytes (\\d+)$"));
    const QRegularExpressionMatch m = form.match(line);
    if (!m.hasMatch()) return false;
    r.read = m.captured(1) == QStringLiteral("read");
    r.dataClass = m.captured(2).toInt();
    r.target = m.captured(3).toInt();
    r.slot = m.captured(4).toInt();
    return true;
}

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
        const auto guard = std::chrono::steady_clock::now() + Patience;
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
