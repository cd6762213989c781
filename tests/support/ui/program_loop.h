#pragma once
// The program's event loop as main() runs it (QCoreApplication::exec), for tests in which only
// the program's own end (a stop signal, the last window) may end it.
#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include <chrono>

struct LoopEnd {
    int code = 0;       // what exec() answered
    bool hung = false;  // the guard ended it: the program did not end
};

// Only a guard against a hang, not a measure: a loop that outlasts `guard` is ended with code 1.
inline LoopEnd RunProgramLoop(std::chrono::milliseconds guard = std::chrono::seconds(30)) {
    LoopEnd end;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&end] {
        end.hung = true;
        QCoreApplication::exit(1);
    });
    timer.start(guard);
    end.code = QCoreApplication::exec();
    timer.stop();
    return end;
}
