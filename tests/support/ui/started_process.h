#pragma once
// The built program and the simulated device started as processes, as a user starts them: a test
// reads their standard output line by line and always stops both, whatever way it leaves.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>

// Only a guard against a hang: every wait ends on the output it waits for.
constexpr auto StartedPatience = std::chrono::seconds(120);

// A process that is stopped (asked, then killed) whatever way the test leaves.
class Started {
public:
    Started(const QString& program, const QStringList& args,
            const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(), const QString& folder = {});
    ~Started() { Stop(); }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    QProcess& Process() { return process_; }
    bool Running() const { return process_.state() == QProcess::Running; }
    void Stop();

    // Reads standard output line by line until take() answers true for one; false when the
    // process ended or the guard ran out first.
    bool ReadUntil(const std::function<bool(const QString&)>& take);
    const QStringList& Lines() const { return lines_; }

private:
    QProcess process_;
    QStringList lines_;
};

// The port the simulator says it listens on, 0 when it never says so.
int ListeningPort(Started& devsim);

// A profile of its own (settings, documents, runtime folder) on the offscreen platform.
QProcessEnvironment FreshProfile(const QTemporaryDir& home);

// One line of the simulator's --report output: a request that reached the device.
struct Request {
    bool read = false;
    int dataClass = -1, target = -1, slot = -1;
};
bool ParseRequest(const QString& line, Request& r);
