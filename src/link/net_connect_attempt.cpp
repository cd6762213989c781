#include "link/net_connect_attempt.h"

#include <utility>

#include "link/link_clock.h"
#include "protocol/view_port.h"
#include "protocol/worker_messages.h"

NetConnectAttempt::~NetConnectAttempt() { End(); }

bool NetConnectAttempt::Run(Steps steps, Finish finish)
{
    if (!background_) {
        const bool opened = steps();
        if (finish) finish(opened);
        return opened;
    }
    Join();  // the previous attempt's thread has posted its outcome and is ending
    pending_ = true;
    finish_ = std::move(finish);
    const std::intptr_t number = ++number_;
    {
        std::lock_guard lock(mutex_);
        running_ = true;
    }
    thread_ = StartLinkThread([this, number, steps = std::move(steps)] {
        const bool opened = steps();
        MainViewPort().PostToView(WM_NET_CONNECT_DONE, opened ? 1 : 0, number);
        std::lock_guard lock(mutex_);
        running_ = false;
        cv_.notify_all();
    });
    return true;
}

bool NetConnectAttempt::Take(std::intptr_t wParam, std::intptr_t lParam)
{
    if (!pending_ || lParam != number_) return false;
    pending_ = false;
    // The finish may show a message box, whose loop may start the next attempt.
    const Finish finish = std::exchange(finish_, {});
    if (finish) finish(wParam != 0);
    return true;
}

void NetConnectAttempt::Redirect(Finish instead)
{
    if (pending_) finish_ = std::move(instead);
}

void NetConnectAttempt::End()
{
    Join();
    pending_ = false;
    finish_ = {};
    ++number_;
}

void NetConnectAttempt::Join()
{
    if (!thread_.joinable()) return;
    {
        // Through the link clock: under a stepped clock the steps wait in link time, which moves
        // only while this thread waits through the clock too.
        std::unique_lock lock(mutex_);
        LinkWait(cv_, lock, [this] { return !running_; });
    }
    thread_.join();
}
