/*
 * One mutex and condition variable guard the record, the UI thread's queue and the answers. Each
 * sent message gets a serial; without a handler its sender waits until PumpSent raises pumpedUpTo_
 * past it, and with a handler it is queued and waits until Answer puts its serial in answered_.
 * Posted messages are queued with serial 0, which Answer ignores. All waits run through the link
 * clock.
 */
#include "support/recording_view_port.h"

#include <algorithm>

#include "link/link_clock.h"

std::ostream& operator<<(std::ostream& os, const PostedMessage& m)
{
    return os << (m.sent ? "sent " : "posted ") << m.msg << "(" << m.wParam << ", " << m.lParam << ")";
}

RecordingViewPort::RecordingViewPort() { SetMainViewPort(this); }

RecordingViewPort::~RecordingViewPort()
{
    // The global is cleared only when no other port has taken over since.
    if (&MainViewPort() == this) SetMainViewPort(nullptr);
}

void RecordingViewPort::PostToView(unsigned msg, std::intptr_t wParam, std::intptr_t lParam)
{
    std::lock_guard lock(mutex_);
    const PostedMessage m{msg, wParam, lParam, false};
    posted_.push_back(m);
    if (handler_) queue_.push_back({m, 0});
    cv_.notify_all();
}

std::intptr_t RecordingViewPort::SendToView(unsigned msg, std::intptr_t wParam, std::intptr_t lParam)
{
    const PostedMessage m{msg, wParam, lParam, true};
    std::function<void()> hook;
    std::uint64_t serial = 0;
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(m);
        // Serials start at 1, leaving 0 for posted messages.
        serial = nextSerial_++;
        hook = onSend_;
        cv_.notify_all();
    }
    // The hook runs outside the lock, so it may call back into this port.
    if (hook) hook();
    std::unique_lock lock(mutex_);
    if (handler_) {
        queue_.push_back({m, serial});
        cv_.notify_all();
        // The sender waits in link time until RunPending or RunSent answers its serial, then
        // removes that serial so answered_ does not grow.
        LinkWait(cv_, lock, [&] { return std::find(answered_.begin(), answered_.end(), serial) != answered_.end(); });
        answered_.erase(std::find(answered_.begin(), answered_.end(), serial));
        return 0;
    }
    if (answerAtOnce_) return 0;
    ++waiting_;
    // Three sends get serials 1 to 3; PumpSent sets pumpedUpTo_ to 3 and frees all three, while a
    // later send gets 4 and waits for the next pump.
    LinkWait(cv_, lock, [&] { return pumpedUpTo_ >= serial; });
    --waiting_;
    return 0;
}

void RecordingViewPort::ShowNotice(const std::string& text, int kind)
{
    std::lock_guard lock(mutex_);
    notices_.emplace_back(text, kind);
}

void RecordingViewPort::PumpSent()
{
    std::lock_guard lock(mutex_);
    // nextSerial_ - 1 is the newest serial given out; with none yet it is 0, which frees nobody.
    pumpedUpTo_ = nextSerial_ - 1;
    cv_.notify_all();
}

void RecordingViewPort::OnSend(std::function<void()> hook)
{
    std::lock_guard lock(mutex_);
    onSend_ = std::move(hook);
}

void RecordingViewPort::HandleWith(Handler handler)
{
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

bool RecordingViewPort::Next(bool sentOnly, Waiting& out)
{
    std::lock_guard lock(mutex_);
    // With sentOnly, posted messages ahead of a sent one are skipped and keep their place.
    auto it = sentOnly ? std::find_if(queue_.begin(), queue_.end(), [](const Waiting& w) { return w.message.sent; })
                       : queue_.begin();
    if (it == queue_.end()) return false;
    out = *it;
    queue_.erase(it);
    return true;
}

void RecordingViewPort::Answer(std::uint64_t serial)
{
    if (serial == 0) return;  // a posted message: nobody waits
    std::lock_guard lock(mutex_);
    answered_.push_back(serial);
    cv_.notify_all();
}

int RecordingViewPort::RunPending()
{
    int ran = 0;
    // Each message is taken under the lock but run without it, so a message the handler posts
    // joins the queue and runs in this same loop.
    for (Waiting w; Next(false, w); ++ran) {
        handler_(w.message.msg, w.message.wParam, w.message.lParam);
        Answer(w.serial);
    }
    return ran;
}

void RecordingViewPort::RunSent()
{
    for (Waiting w; Next(true, w);) {
        handler_(w.message.msg, w.message.wParam, w.message.lParam);
        Answer(w.serial);
    }
}

void RecordingViewPort::WaitForWork(std::int64_t untilMs)
{
    std::unique_lock lock(mutex_);
    auto work = [this] { return !queue_.empty(); };
    // Ends once the queue holds anything, or when the clock reaches untilMs.
    LinkTime().WaitUntil(cv_, lock, untilMs, work);
}

std::vector<PostedMessage> RecordingViewPort::Posted() const
{
    std::lock_guard lock(mutex_);
    return posted_;
}

int RecordingViewPort::CountPosted(unsigned msg) const
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(posted_.begin(), posted_.end(), [msg](const PostedMessage& m) { return m.msg == msg; }));
}

bool RecordingViewPort::WaitForPosted(unsigned msg, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return LinkWaitFor(cv_, lock, timeout.count(), [&] {
        return std::any_of(posted_.begin(), posted_.end(), [msg](const PostedMessage& m) { return m.msg == msg; });
    });
}

std::vector<std::pair<std::string, int>> RecordingViewPort::Notices() const
{
    std::lock_guard lock(mutex_);
    return notices_;
}

int RecordingViewPort::SentWaiting() const
{
    std::lock_guard lock(mutex_);
    return waiting_;
}

void RecordingViewPort::Clear()
{
    std::lock_guard lock(mutex_);
    // Queued messages, serials and answers are kept; only the record is emptied.
    posted_.clear();
    notices_.clear();
}
