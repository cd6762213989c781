#pragma once
// Helpers for the control tests: one QApplication for the whole test program, synthetic mouse and
// wheel events and a message target that records what reaches it. Pictures for a reviewer are
// drawn by the gallery program, not by tests (tests/gallery/gallery.h).
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QString>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/gui/messages.h"

inline QApplication& ControlsApp() {
    static int argc = 1;
    static char name[] = "controls_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

inline void ProcessEvents() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// What the window shows where `widget` is: the window's pixels as last flushed to the screen, not
// a fresh rendering of the widget, so a widget that missed its repaint shows as it was.
inline QImage OnScreen(QWidget& widget) {
    ProcessEvents();
    QWidget* window = widget.window();
    const QImage screen = window->windowHandle()->screen()->grabWindow(window->winId()).toImage();
    return screen.copy(QRect(widget.mapTo(window, QPoint(0, 0)), widget.size())).convertToFormat(QImage::Format_RGB32);
}

// Delivers a mouse event at a widget point straight to the widget (no window system involved).
inline void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// One wheel turn of delta (120 a notch, positive away from the user) over the widget.
inline void SendWheel(QWidget* w, int delta) {
    QWheelEvent e(QPointF(5, 5), QPointF(w->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

struct RecordedMessage {
    unsigned msg;
    std::intptr_t wParam;
    std::intptr_t lParam;
    friend bool operator==(const RecordedMessage&, const RecordedMessage&) = default;
};

// A window that records every numbered message it gets, with an optional hook that runs inside
// the handler (to look at the sender's state at that moment). The message target comes first, so
// it outlives the widget part: children that post while the window goes (a focus loss) still
// find it.
class RecordingWindow : public MessageTarget, public QWidget {
public:
    explicit RecordingWindow(QWidget* parent = nullptr) : QWidget(parent) {}
    std::intptr_t OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override {
        messages.push_back({msg, wParam, lParam});
        if (onMessage) onMessage(messages.back());
        return 0;
    }
    std::vector<RecordedMessage> Of(unsigned msg) const {
        std::vector<RecordedMessage> out;
        for (const auto& m : messages)
            if (m.msg == msg) out.push_back(m);
        return out;
    }
    // Handles what is posted, returns the messages with these ids and forgets all recorded so far.
    std::vector<RecordedMessage> Take(std::initializer_list<unsigned> ids) {
        ProcessEvents();
        std::vector<RecordedMessage> out;
        for (const auto& m : messages)
            for (unsigned id : ids)
                if (m.msg == id) out.push_back(m);
        messages.clear();
        return out;
    }
    std::vector<RecordedMessage> messages;
    std::function<void(const RecordedMessage&)> onMessage;
};

inline QColor PixelAt(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

// Inherit it before any widget member so the application exists first.
struct WithControlsApp {
    WithControlsApp() { ControlsApp(); }
};
