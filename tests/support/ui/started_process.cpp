/*
 * Starts a child process with its own environment, which should end if the test process dies, and
 * reads its standard output line by line with a deadline. ReadUntil keeps every line it reads in
 * Lines(). ListeningPort and ParseRequest match the simulator's output lines against fixed
 * patterns. FreshProfile points the child's settings and runtime folders into a temporary
 * directory on the offscreen platform.
 */
#include "support/ui/started_process.h"

#include <QRegularExpression>

#include <unistd.h>

#include "support/die_with_parent.h"

Started::Started(const QString& program, const QStringList& args, const QProcessEnvironment& env, const QString& folder)
{
    process_.setProcessEnvironment(env);
    if (!folder.isEmpty()) process_.setWorkingDirectory(folder);
    // The parent's pid is read here, before the fork, because getpid inside the modifier would
    // return the child's own pid.
    const pid_t parent = ::getpid();
    process_.setChildProcessModifier([parent] { DieWithParent(parent); });
    process_.start(program, args);
    // Waits with no time limit until the process has started or failed to start.
    process_.waitForStarted(-1);
}

void Started::Stop()
{
    if (process_.state() == QProcess::NotRunning) return;
    // Asks politely first, allows up to ten seconds, and only then kills and waits for the end.
    process_.terminate();
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(-1);
    }
}

bool Started::ReadUntil(const std::function<bool(const QString&)>& take)
{
    const auto end = std::chrono::steady_clock::now() + StartedPatience;
    for (;;) {
        // Lines that are already buffered are drained before the deadline or the end of the
        // process is checked, so output written just before exit is not lost.
        while (process_.canReadLine()) {
            const QString line = QString::fromUtf8(process_.readLine()).trimmed();
            lines_.push_back(line);
            if (take(line)) return true;
        }
        if (std::chrono::steady_clock::now() > end) return false;
        // Waits in one-second slices and gives up only when nothing arrived and the process has
        // ended.
        if (!process_.waitForReadyRead(1000) && process_.state() == QProcess::NotRunning) return false;
    }
}

int ListeningPort(Started& devsim)
{
    int port = 0;
    devsim.ReadUntil([&port](const QString& line) {
        // The static pattern is compiled only once.
        static const QRegularExpression listening(QStringLiteral("^voxa-devsim listening on 127\\.0\\.0\\.1:(\\d+)$"));
        const QRegularExpressionMatch m = listening.match(line);
        if (m.hasMatch()) port = m.captured(1).toInt();
        return m.hasMatch();
    });
    return port;
}

QProcessEnvironment FreshProfile(const QTemporaryDir& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    return env;
}

bool ParseRequest(const QString& line, Request& r)
{
    static const QRegularExpression form(
        QStringLiteral("^request (read|write) class (\\d+) target (\\d+) slot (\\d+) item (\\d+) bytes (\\d+)$"));
    const QRegularExpressionMatch m = form.match(line);
    // On a line that does not match, r is left as it was.
    if (!m.hasMatch()) return false;
    r.read = m.captured(1) == QStringLiteral("read");
    r.dataClass = m.captured(2).toInt();
    r.target = m.captured(3).toInt();
    r.slot = m.captured(4).toInt();
    return true;
}
