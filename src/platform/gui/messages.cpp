#include "platform/gui/messages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <QWidget>

#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>

namespace {

// One cross-thread send, shared by the waiting sender and the event that carries it.
struct PendingSend {
    enum State { Waiting, Running, Done, Cancelled };
    std::mutex mutex;
    std::condition_variable cv;
    State state = Waiting;
    bool posted = false;  // the sender is done with the port and only waits on this record
    std::intptr_t result = 0;
};

const QEvent::Type MessageEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

class MessageEvent : public QEvent {
public:
    MessageEvent(unsigned m, std::intptr_t w, std::intptr_t l, std::shared_ptr<PendingSend> s = {})
        : QEvent(MessageEventType), msg(m), wParam(w), lParam(l), send(std::move(s)) {}
    unsigned msg;
    std::intptr_t wParam;
    std::intptr_t lParam;
    std::shared_ptr<PendingSend> send;
};

}  // namespace

class MessagePort : public QObject {
public:
    explicit MessagePort(MessageTarget* target) : target_(target) {}
    ~MessagePort() override { CancelAll(); }

    // Builds the event under the port's lock, which the receiving side takes before it reads the
    // event: the Qt queue orders the two threads as well, but a race checker cannot see into Qt.
    MessageEvent* Make(unsigned msg, std::intptr_t w, std::intptr_t l, std::shared_ptr<PendingSend> send = {}) {
        std::lock_guard lock(mutex_);
        if (send) sends_.push_back(send);
        return new MessageEvent(msg, w, l, std::move(send));
    }

    void customEvent(QEvent* e) override {
        std::shared_ptr<PendingSend> send;
        {
            std::lock_guard lock(mutex_);
            if (e->type() != MessageEventType) return;
            send = static_cast<MessageEvent*>(e)->send;
            if (send) sends_.remove(send);
        }
        auto* m = static_cast<MessageEvent*>(e);
        if (!send) {
            if (dropping_ != 0 && m->msg == dropping_) return;
            target_->OnMessage(m->msg, m->wParam, m->lParam);
            return;
        }
        {
            std::lock_guard lock(send->mutex);
            if (send->state != PendingSend::Waiting) return;  // the sender gave up
            send->state = PendingSend::Running;
        }
        std::intptr_t result = target_->OnMessage(m->msg, m->wParam, m->lParam);
        {
            std::lock_guard lock(send->mutex);
            send->result = result;
            send->state = PendingSend::Done;
        }
        send->cv.notify_all();
    }

    int Waiting() {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& s : sends_) {
            std::lock_guard sendLock(s->mutex);
            n += s->posted && s->state == PendingSend::Waiting;
        }
        return n;
    }

    void CancelAll() {
        std::list<std::shared_ptr<PendingSend>> sends;
        {
            std::lock_guard lock(mutex_);
            sends.swap(sends_);
        }
        for (auto& s : sends) Cancel(*s);
    }
    static void Cancel(PendingSend& s) {
        {
            std::lock_guard lock(s.mutex);
            if (s.state == PendingSend::Waiting) s.state = PendingSend::Cancelled;
        }
        s.cv.notify_all();
    }

    // The message number a drain discards (0 none); UI thread only.
    unsigned dropping_ = 0;

private:
    MessageTarget* target_;
    std::mutex mutex_;
    std::list<std::shared_ptr<PendingSend>> sends_;  // sends queued here and not yet handled
};

MessageTarget::MessageTarget() : port_(std::make_unique<MessagePort>(this)) {}
// The port goes first, so that a child posting to a window that is half destroyed (a focus-out
// during the window's own teardown) finds no port and drops the message. Waiting senders are
// freed under the port's lock before that, which orders their earlier look at the port before it
// goes.
MessageTarget::~MessageTarget() {
    port_->CancelAll();
    port_.reset();
}

bool PostMessage(MessageTarget* target, unsigned msg, std::intptr_t wParam, std::intptr_t lParam) {
    MessagePort* port = target ? target->Port() : nullptr;
    if (!port) return false;
    QCoreApplication::postEvent(port, port->Make(msg, wParam, lParam));
    return true;
}

std::intptr_t SendMessage(MessageTarget* target, unsigned msg, std::intptr_t wParam,
                          std::intptr_t lParam, const std::atomic<bool>* stop) {
    MessagePort* port = target ? target->Port() : nullptr;
    if (!port) return 0;
    if (port->thread() == QThread::currentThread()) return target->OnMessage(msg, wParam, lParam);

    auto send = std::make_shared<PendingSend>();
    QCoreApplication::postEvent(port, port->Make(msg, wParam, lParam, send));
    std::unique_lock lock(send->mutex);
    send->posted = true;
    for (;;) {
        if (send->state == PendingSend::Done) return send->result;
        if (send->state == PendingSend::Cancelled) return 0;
        if (send->state == PendingSend::Waiting && stop && stop->load()) {
            send->state = PendingSend::Cancelled;  // the queued event drops it
            return 0;
        }
        // A stop flag is polled; InterruptSends and the handler wake the wait at once.
        send->cv.wait_for(lock, std::chrono::milliseconds(stop ? 5 : 100));
    }
}

void DrainPostedMessages(MessageTarget* target, unsigned drop) {
    MessagePort* port = target ? target->Port() : nullptr;
    if (!port) return;
    const unsigned before = port->dropping_;
    port->dropping_ = drop;
    QCoreApplication::sendPostedEvents(port, MessageEventType);
    port->dropping_ = before;
}

void InterruptSends(MessageTarget* target) {
    if (target && target->Port()) target->Port()->CancelAll();
}

int WaitingSends(MessageTarget* target) {
    return target && target->Port() ? target->Port()->Waiting() : 0;
}

MessageTarget* TargetOf(QWidget* widget) { return dynamic_cast<MessageTarget*>(widget); }

bool PostToParent(QWidget* control, unsigned msg, std::intptr_t wParam, std::intptr_t lParam) {
    return control && PostMessage(TargetOf(control->parentWidget()), msg, wParam, lParam);
}

std::intptr_t SendToParent(QWidget* control, unsigned msg, std::intptr_t wParam, std::intptr_t lParam) {
    return control ? SendMessage(TargetOf(control->parentWidget()), msg, wParam, lParam) : 0;
}
