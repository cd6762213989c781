/*
 * The network transport over an injected stream socket, adapter lister and pinger. A connect needs
 * the reachable flag and a fresh ping before it opens the socket. Receive statuses are turned into
 * the transport's return codes. The ping thread runs PingStep on its timer to keep the reachable
 * flag current. The worker's connects share one stop source, which InterruptWaits requests and
 * ResumeWaits replaces, so a stop cuts only the worker's own waits.
 */
#include "link/net_socket.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

#include "link/link_state.h"
#include "protocol/view_port.h"
#include "protocol/worker_messages.h"

namespace {

bool ParseOctets(const std::string& text, std::array<int, 4>& octets)
{
    const char* p = text.data();
    const char* end = p + text.size();
    for (int i = 0; i < 4; ++i) {
        int value = -1;
        auto [next, ec] = std::from_chars(p, end, value);
        if (ec != std::errc() || next == p || value < 0 || value > 255) return false;
        octets[i] = value;
        p = next;
        if (i < 3) {
            if (p == end || *p != '.') return false;
            ++p;
        }
    }
    // Any text after the fourth octet, a trailing space included, fails the parse.
    return p == end;
}

std::string DeviceAddressText() { return DeviceIpAddress.Get(); }

}  // namespace

bool AdapterCoversAddress(const NetAdapter& adapter, const std::string& deviceAddress)
{
    std::array<int, 4> mask{}, address{}, device{};
    if (!ParseOctets(adapter.mask, mask) || !ParseOctets(adapter.address, address) ||
        !ParseOctets(deviceAddress, device))
        return false;
    int counted = 0;
    int matched = 0;
    for (int i = 0; i < 4; ++i) {
        if (mask[i] != 255) continue;  // partial mask octets are not compared
        ++counted;
        if (address[i] == device[i]) ++matched;
    }
    return counted > 0 && counted == matched;
}

CNet_Socket::CNet_Socket(StreamSocket& socket, AdapterSource& adapters, Pinger& pinger)
    : socket_(socket), adapters_(adapters), pinger_(pinger)
{
}

CNet_Socket::~CNet_Socket()
{
    // The step target is cleared before Quit so that no step started by the thread reaches this
    // object while it is being destroyed.
    thread_.StopTimer();
    thread_.SetStepTarget(nullptr);
    thread_.Quit();
}

// An empty stop token can never be requested, so a UI-thread connect is not cut by InterruptWaits.
bool CNet_Socket::Connect() { return ConnectUnlessCut({}); }

bool CNet_Socket::ConnectOnWorker() { return ConnectUnlessCut(WorkerCut()); }

std::stop_token CNet_Socket::WorkerCut()
{
    // ResumeWaits may swap workerCut_ at the same time, so the token is taken under the same
    // mutex.
    std::lock_guard lock(workerCutMutex_);
    return workerCut_.get_token();
}

void CNet_Socket::InterruptWaits()
{
    {
        std::lock_guard lock(workerCutMutex_);
        workerCut_.request_stop();
    }
    socket_.Interrupt();
}

void CNet_Socket::ResumeWaits()
{
    {
        std::lock_guard lock(workerCutMutex_);
        // The source is replaced only once it is stopped. Tokens already handed out from a source
        // that was never stopped keep following the live one.
        if (workerCut_.stop_requested()) workerCut_ = std::stop_source();
    }
    socket_.Resume();
}

bool CNet_Socket::ConnectUnlessCut(std::stop_token cut)
{
    // With reachable_ false (set by PingStep or SetReachable) the connect fails at once, without a
    // ping or socket call.
    if (!reachable_) return false;
    if (!Ping(cut)) return false;
    // The socket's own waits end by its Interrupt, which the same stop has made.
    if (cut.stop_requested()) return false;
    // Any earlier connection is dropped first. A failed Open is closed again so that no half-open
    // socket remains.
    socket_.Close();
    const IoStatus status = socket_.Open(DeviceAddressText(), static_cast<std::uint16_t>(DevicePort.load()),
                                         ConnectLimitMs, sendTimeoutMs_, receiveTimeoutMs_);
    if (status != IoStatus::Ok) {
        socket_.Close();
        return false;
    }
    return true;
}

bool CNet_Socket::Close()
{
    socket_.Close();
    return true;
}

bool CNet_Socket::Send(const std::uint8_t* data, int length)
{
    if (!data || length <= 0) return false;
    return socket_.Send(data, static_cast<std::size_t>(length)) == IoStatus::Ok;
}

int CNet_Socket::ReceiveInto(int capacity, int& count)
{
    std::size_t got = 0;
    // Reads at most capacity bytes into NetReceiveBuffer; Receive uses 400 and ReceiveSmall 16. A
    // peer close and a failure both return 0, and only count tells them apart: 0 for a close, -1
    // for a failure. Timeouts and interrupts both map to NetTimedOut.
    const IoStatus status = socket_.Receive(NetReceiveBuffer.data(), static_cast<std::size_t>(capacity), got);
    switch (status) {
    case IoStatus::Ok:
        count = static_cast<int>(got);
        return count;
    case IoStatus::Closed:
        count = 0;
        return 0;
    case IoStatus::TimedOut:
    case IoStatus::Interrupted:
        count = -1;
        return NetTimedOut;
    case IoStatus::WouldBlock:
        count = -1;
        return NetWouldBlock;
    case IoStatus::Aborted:
        count = -1;
        return NetAborted;
    case IoStatus::Reset:
        count = -1;
        return NetReset;
    case IoStatus::Failed:
        break;
    }
    count = -1;
    return 0;
}

int CNet_Socket::Receive(int& count) { return ReceiveInto(ReceiveChunk, count); }

int CNet_Socket::ReceiveSmall(int& count) { return ReceiveInto(SmallReceiveChunk, count); }

// The socket refuses the time-out only when no connection is open: there is nothing to close.
bool CNet_Socket::SetReceiveTimeout(int ms) { return socket_.SetReceiveTimeout(ms) == IoStatus::Ok; }

bool CNet_Socket::IsDeviceInSubnet()
{
    std::vector<NetAdapter> adapters;
    if (!adapters_.ListAdapters(adapters)) return false;
    const std::string device = DeviceAddressText();
    for (const NetAdapter& adapter : adapters)
        if (AdapterCoversAddress(adapter, device)) return true;
    return false;
}

bool CNet_Socket::Ping(std::stop_token cut)
{
    const std::string address = DeviceAddressText();
    if (address.empty()) return false;
    // The command line of the original had 80 bytes; an address that would not fit is refused.
    char line[80];
    // The line is only measured. "ping -n 1 " takes 10 characters, so an address of up to 69
    // characters fits within the 80 bytes, and a 70-character one is refused.
    const int needed = std::snprintf(line, sizeof line, "ping -n 1 %s", address.c_str());
    if (needed < 0 || needed >= static_cast<int>(sizeof line)) return false;
    return pinger_.Ping(address, PingLimitMs, cut);
}

bool CNet_Socket::PingStep(const std::atomic<bool>& runFlag)
{
    // An already-reachable device is not pinged again here; it stays reachable until it leaves
    // every adapter's subnet. The ping takes an empty cut, so a worker stop never ends it.
    if (IsDeviceInSubnet()) {
        if (!runFlag) return false;
        bool result = reachable_;
        if (!result && Ping()) {
            result = true;
            bool post = true;
            // After a firmware update the device needs a moment before it takes a connection.
            if (PostUpdatePause) {
                // If this wait ends early because the run flag dropped, PostUpdatePause is kept
                // for the next step and no message is posted.
                post = thread_.WaitWhileRunning(runFlag, PostUpdateWaitMs);
                if (post) PostUpdatePause = 0;
            }
            if (post && runFlag) {
                // The view answers this message with a connect, which needs the flag: it is set
                // before the message can be handled, not after.
                reachable_ = true;
                MainViewPort().PostToView(WM_NET_REACHABLE, 0, 0);
            }
        }
        if (!runFlag) return false;
        // After a failed ping result is still false, so the flag drops; after a successful ping it
        // stays true.
        reachable_ = result;
        thread_.WaitWhileRunning(runFlag, StepWaitMs);
        return reachable_;
    }
    if (!runFlag) return false;
    reachable_ = false;
    // The one-second wait here and at the end of the subnet branch sets the pace between steps,
    // alongside the 500 ms timer.
    thread_.WaitWhileRunning(runFlag, StepWaitMs);
    return false;
}

unsigned CNet_Socket::StartPing()
{
    thread_.SetStepTarget(this);
    return thread_.StartTimer(PingPeriodMs);
}

void CNet_Socket::Abort()
{
    // The pinger is aborted before the socket, so a ping under way ends before the socket stops
    // its own waits.
    pinger_.Abort();
    socket_.Abort();
}

void CNet_Socket::StopPing(int keep)
{
    thread_.StopTimer();
    // A nonzero keep leaves the thread alive, so StartPing can start the timer again.
    if (keep == 0) thread_.Quit();
}
