/*
 * Plays the device's network module to the program's socket without a real socket. Send hands the
 * bytes to the device core and turns each reply into time-stamped segments in m_input, and Receive
 * hands them out once link time reaches their stamp. When the module closes, a marker segment goes
 * at the end of the queue; a wrong answer starts the garbage stream, which Receive serves only
 * when the queue is empty. Every wait goes through ReaderWake under m_mutex, so Close, Interrupt
 * and each new reply wake a waiting connect or receive.
 */
#include "devsim/sim_stream.h"

#include <algorithm>
#include <cstring>

#include "link/link_clock.h"

namespace devsim {

namespace {
constexpr char Loopback[] = "127.0.0.1";
}

SimStreamSocket::SimStreamSocket(SimDevice& device) : m_device(device) {}

// Segments stamped after the cut are dropped from the back; the queue is in stamp order because
// Send appends with non-decreasing times. E.g. segments at 5 and 9 and a close at 7 keep the one
// at 5, then the marker at 7.
void SimStreamSocket::CloseFromModuleLocked(std::int64_t at)
{
    // What the module had not sent yet is lost; what it sent is still read before the end.
    while (!m_input.empty() && m_input.back().ready > at) m_input.pop_back();
    Segment end;
    end.ready = at;
    end.closes = true;
    m_input.push_back(std::move(end));
    m_garbage.Stop();
    m_peerClosed = true;
    m_wake.Changed();
}

IoStatus SimStreamSocket::Open(const std::string& address, std::uint16_t /*port*/, int connectTimeoutMs,
                               int /*sendTimeoutMs*/, int receiveTimeoutMs)
{
    // Any earlier connection is closed first, which clears its queue and counts as a close for a
    // silent connect still waiting.
    Close();
    if (address != Loopback) return IoStatus::Failed;
    std::unique_lock lock(m_mutex);
    if (m_interrupted) return IoStatus::Aborted;
    // With a silent module the connect ends only at its deadline, on a Close from this side
    // (m_closes moves) or on Interrupt; the socket never becomes open.
    if (m_silent) {
        ++m_silentConnects;
        const std::int64_t deadline = LinkDeadline(std::max(0, connectTimeoutMs));
        const std::uint64_t closes = m_closes;
        ++m_waits;
        while (LinkTime().NowMs() < deadline && m_closes == closes && !m_interrupted) m_wake.WaitUntil(lock, deadline);
        --m_waits;
        return m_interrupted ? IoStatus::Aborted : IoStatus::TimedOut;
    }
    m_open = true;
    m_peerClosed = false;
    m_receiveTimeoutMs = std::max(0, receiveTimeoutMs);
    // When connections are not accepted, the connection opens and a close marker is queued at
    // once, so the first Receive returns Closed and any Send returns Reset.
    if (!m_accept) {
        // Accepted and closed at once, as a busy module does.
        CloseFromModuleLocked(LinkTime().NowMs());
        return IoStatus::Ok;
    }
    ++m_connections;
    // The core is reset for each accepted connection, as the TCP server does on accept.
    m_device.LinkReset();
    m_wake.Changed();
    return IoStatus::Ok;
}

bool SimStreamSocket::IsOpen()
{
    std::lock_guard lock(m_mutex);
    return m_open;
}

void SimStreamSocket::Close()
{
    std::lock_guard lock(m_mutex);
    if (m_waits > 0) ++m_closesDuringWait;
    ++m_closes;
    m_open = false;
    m_peerClosed = false;
    m_input.clear();
    m_garbage.Stop();
    m_wake.Changed();
}

IoStatus SimStreamSocket::SetReceiveTimeout(int ms)
{
    std::lock_guard lock(m_mutex);
    if (!m_open) return IoStatus::Failed;
    m_receiveTimeoutMs = std::max(0, ms);
    return IoStatus::Ok;
}

void SimStreamSocket::Interrupt()
{
    std::lock_guard lock(m_mutex);
    m_interrupted = true;
    m_wake.Changed();
}

void SimStreamSocket::Resume()
{
    std::lock_guard lock(m_mutex);
    m_interrupted = false;
}

IoStatus SimStreamSocket::Send(const std::uint8_t* data, std::size_t length)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_open) return IoStatus::Failed;
        if (m_interrupted) return IoStatus::Aborted;
        if (m_peerClosed) return IoStatus::Reset;
        ++m_sends;
    }
    // The core is called without the lock, so a receive or close on another thread is not held up
    // by it; the state is checked again afterwards.
    const std::vector<SimReply> replies = m_device.Receive(data, length);

    std::lock_guard lock(m_mutex);
    // A close from either side during the call, or a garbage stream already running, swallows the
    // replies.
    if (!m_open || m_peerClosed || m_garbage.On()) return IoStatus::Ok;  // the answers go nowhere
    // Replies start no sooner than TransitMs from now and never before the last queued segment, so
    // the queue stays in time order; delays add up, e.g. now 100 with delays 0 and 5 gives stamps
    // 101 and 106.
    std::int64_t at = LinkTime().NowMs() + TransitMs;
    if (!m_input.empty()) at = std::max(at, m_input.back().ready);
    for (const SimReply& r : replies) {
        at += std::max(0, r.delayMs);
        // An endless reply starts the garbage at its moment and ends the batch; the replies after
        // it are lost.
        if (r.endless) {
            m_garbage.Start(at);
            break;
        }
        std::size_t from = 0;
        auto segment = [&](std::size_t to) {
            Segment s;
            s.ready = at;
            s.bytes.assign(r.bytes.begin() + static_cast<std::ptrdiff_t>(from), r.bytes.begin() + static_cast<std::ptrdiff_t>(to));
            m_input.push_back(std::move(s));
            from = to;
        };
        // Split points are taken in the listed order, and one outside the reply or not past the
        // previous cut is skipped; e.g. 10 bytes with splits 4 and 4 give segments 0..4 and 4..10,
        // both with the same stamp.
        for (std::size_t cut : r.splitAt)
            if (cut > from && cut < r.bytes.size()) segment(cut);
        if (from < r.bytes.size()) segment(r.bytes.size());
        // A cut reply queues the close with the same stamp as its own bytes, so those bytes are
        // still read before Closed.
        if (r.closeAfter) {
            CloseFromModuleLocked(at);
            break;
        }
    }
    m_wake.Changed();
    return IoStatus::Ok;
}

IoStatus SimStreamSocket::Receive(std::uint8_t* buffer, std::size_t capacity, std::size_t& received)
{
    received = 0;
    std::unique_lock lock(m_mutex);
    if (!m_open) return IoStatus::Failed;
    if (capacity == 0) return IoStatus::Ok;
    const std::int64_t deadline = LinkDeadline(m_receiveTimeoutMs);
    ++m_waits;
    // The guard lowers the wait count on every return path, so ClosesDuringWait counts only closes
    // that come while a receive is inside this loop.
    struct Waiting {
        int& waits;
        ~Waiting() { --waits; }
    } waiting{m_waits};
    for (;;) {
        if (!m_open) return IoStatus::Aborted;  // closed by this side while waiting
        if (m_interrupted) return IoStatus::Aborted;
        const std::int64_t now = LinkTime().NowMs();
        std::int64_t wake = deadline;
        if (!m_input.empty()) {
            Segment& s = m_input.front();
            if (s.ready <= now) {
                if (s.closes) return IoStatus::Closed;  // stays at the front: every later read ends so
                // One read never crosses a segment's end: capacity 100 against a 30-byte segment
                // gives 30, and a capacity of 8 takes it in pieces through taken.
                const std::size_t n = std::min(capacity, s.bytes.size() - s.taken);
                std::memcpy(buffer, s.bytes.data() + s.taken, n);
                s.taken += n;
                if (s.taken == s.bytes.size()) m_input.pop_front();
                received = n;
                return IoStatus::Ok;
            }
            wake = std::min(wake, s.ready);
        } else if (m_garbage.On()) {
            const std::size_t n = std::min<std::size_t>(capacity, 64);
            if (m_garbage.Take(now, buffer, n, GarbagePaceMs)) {
                received = n;
                return IoStatus::Ok;
            }
            wake = std::min(wake, m_garbage.Due());
        }
        // The deadline is checked only after the queue, so a segment ready by then is still
        // returned even when the time is up.
        if (now >= deadline) return IoStatus::TimedOut;
        // Wakes at the next ready moment, or on a new reply, a close or an interrupt, and then
        // checks everything again.
        m_wake.WaitUntil(lock, wake);
    }
}

void SimStreamSocket::DropConnection()
{
    std::lock_guard lock(m_mutex);
    // Only a live connection is cut; the marker at now also drops replies not yet due.
    if (m_open && !m_peerClosed) CloseFromModuleLocked(LinkTime().NowMs());
}

void SimStreamSocket::SetSilent(bool on)
{
    std::lock_guard lock(m_mutex);
    m_silent = on;
}

int SimStreamSocket::SilentConnects()
{
    std::lock_guard lock(m_mutex);
    return m_silentConnects;
}

void SimStreamSocket::SetAcceptConnections(bool on)
{
    std::lock_guard lock(m_mutex);
    m_accept = on;
}

int SimStreamSocket::Connections()
{
    std::lock_guard lock(m_mutex);
    return m_connections;
}

bool SimStreamSocket::ClientConnected()
{
    std::lock_guard lock(m_mutex);
    return m_open && !m_peerClosed;
}

bool SimStreamSocket::WaitForConnections(int n, std::int64_t timeoutMs)
{
    std::unique_lock lock(m_mutex);
    // Waits on the same condition variable that Changed() notifies, so the notify in Open after
    // counting a connection ends this wait.
    return LinkWaitFor(m_wake.Cv(), lock, timeoutMs, [&] { return m_connections >= n; });
}

int SimStreamSocket::ClosesDuringWait()
{
    std::lock_guard lock(m_mutex);
    return m_closesDuringWait;
}

int SimStreamSocket::SendsSeen()
{
    std::lock_guard lock(m_mutex);
    return m_sends;
}

}  // namespace devsim
