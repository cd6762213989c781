#pragma once
// Numbered messages between windows: posted ones queue in FIFO order through the Qt event queue
// of the receiver's thread; sent ones are a direct call on the receiver's thread and, from any
// other thread, a blocking call that a stop can interrupt (the worker must never deadlock a UI
// thread that is busy stopping it).
#include <atomic>
#include <cstdint>
#include <memory>

class QObject;
class QWidget;

class MessagePort;  // the receiver's QObject on its thread (messages.cpp)

// A window lists MessageTarget first among its bases, so that it outlives the widget part: a
// child that posts while the window's widget part is torn down then still finds its target.
class MessageTarget {
public:
    // Binds the target to the calling thread: messages are handled there.
    MessageTarget();
    virtual ~MessageTarget();
    MessageTarget(const MessageTarget&) = delete;
    MessageTarget& operator=(const MessageTarget&) = delete;

    // The one entry for numbered messages; the result is what a send returns (posts drop it).
    virtual std::intptr_t OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) = 0;

    MessagePort* Port() const { return port_.get(); }

private:
    std::unique_ptr<MessagePort> port_;
};

// Queues msg for target and returns at once; safe from any thread. Messages from one thread to
// one target arrive in the order they were posted. False when target is null or being destroyed. The target must
// outlive posts made from other threads (the view stops the worker before it is destroyed).
bool PostMessage(MessageTarget* target, unsigned msg, std::intptr_t wParam, std::intptr_t lParam);

// Handles msg on the target's thread and returns the handler's result. On that thread it is a
// plain call. From another thread it waits until the handler ran, or returns 0 without running
// it when *stop becomes true, InterruptSends(target) is called or the target is destroyed.
// A handler that already started always finishes before the sender resumes (lParam may point
// into the sender's stack).
std::intptr_t SendMessage(MessageTarget* target, unsigned msg, std::intptr_t wParam,
                          std::intptr_t lParam, const std::atomic<bool>* stop = nullptr);

// Gives up every send that waits for target and has not started; those senders get 0. Call it
// on the target's thread before waiting for a thread that may be sending to it.
void InterruptSends(MessageTarget* target);

// Handles now, in order, every message posted to target and still queued, except those numbered
// `drop`, which are discarded (a handler that must not see a stale notice of a state it just
// changed). UI thread only; sent messages are handled as usual.
void DrainPostedMessages(MessageTarget* target, unsigned drop);

// How many senders on other threads wait for target: their message is queued and not yet handled,
// and they no longer touch the target (it may be destroyed under them).
int WaitingSends(MessageTarget* target);

// The message target behind a widget (the widget itself or null), and the usual way a control
// talks to the window that holds it.
MessageTarget* TargetOf(QWidget* widget);
bool PostToParent(QWidget* control, unsigned msg, std::intptr_t wParam, std::intptr_t lParam);
std::intptr_t SendToParent(QWidget* control, unsigned msg, std::intptr_t wParam, std::intptr_t lParam);
