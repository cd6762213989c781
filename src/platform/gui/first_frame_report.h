#pragma once
// Says "first-frame" on standard output once the first paint of any window has been handed to
// the screen, when the environment variable VOXA_REPORT_FIRST_FRAME is set; does nothing
// otherwise. The start-up benchmark reads that line to time the program from its start to the
// first frame a user sees, and reads the bare window's line the same way.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdio>

class FirstFrameReport : public QObject {
public:
    // Watches the application's events from now on; the application owns the watcher.
    static void InstallIfAsked() {
        if (!qEnvironmentVariableIsSet("VOXA_REPORT_FIRST_FRAME") || QCoreApplication::instance() == nullptr) return;
        QCoreApplication::instance()->installEventFilter(new FirstFrameReport(QCoreApplication::instance()));
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // The paint that is under way ends with the flush of the window to the screen; the
            // zero timer runs after it, back in the event loop.
            QTimer::singleShot(0, this, [this] {
                std::printf("first-frame\n");
                std::fflush(stdout);
                QCoreApplication::instance()->removeEventFilter(this);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    explicit FirstFrameReport(QObject* parent) : QObject(parent) {}
    bool seen_ = false;
};
