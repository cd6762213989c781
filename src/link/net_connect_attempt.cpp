#include "link/net_connect_attempt.h"

#include "link/link_clock.h"
#include "link/transport.h"
#include "protocol/view_port.h"
#include "protocol/worker_messages.h"

NetConnectAttempt::NetConnectAttempt(NetTransport& net) : net_(net) {}

NetConnectAttempt::~NetConnectAttempt() { End(); }

bool NetConnectAttempt::RunHere() { return net_.IsDeviceInSubnet() && net_.Connect(); }

void NetConnectAttempt::Start()
{
    Join();  // the previous attempt's thread has posted its outcome and is ending
    pending_ = true;
    const std::intptr_t number = ++number_;
    {
        std::lock_guard lock(mutex_);
        running_ = true;
    }
    thread_ = StartLinkThread([this, number] {
        const bool opened = RunHere();
        MainViewPort().PostToView(WM_NET_CONNECT_DONE, opened ? 1 : 0, number);
        std::lock_guard lock(mutex_);
        running_ = false;
        cv_.notify_all();
    });
}

bool NetConnectAttempt::Take(std::intptr_t wParam, std::intptr_t lParam, bool& opened)
{
    if (!pending_ || lParam != number_) return false;
    pending_ = false;
    opened = wParam != 0;
    return true;
}

void NetConnectAttempt::End()
{
    Join();
    pending_ = false;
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
