/*
 * Emulates a HID handle on top of SimDevice with 65-byte reports: byte 0 is the report number,
 * followed by 64 data bytes, all timed by the link clock. WriteReport waits one report time, hands
 * the 64 data bytes to the device and queues its replies as input reports, each ready one report
 * time after the previous. ReadReport hands them out when their time comes, then endless garbage
 * if a reply asked for it. Close, Unplug and a disconnect marker clear the queue and stop the
 * garbage; Plug also resets the device's link.
 */
#include "devsim/sim_hid.h"

#include <algorithm>
#include <cstring>

#include "link/link_clock.h"

namespace devsim {

SimHidDevice::SimHidDevice(SimDevice& device, std::string path) : m_device(device), m_path(std::move(path)) {}

bool SimHidDevice::IsOpen()
{
    std::lock_guard lock(m_mutex);
    return m_open;
}

bool SimHidDevice::Open()
{
    std::lock_guard lock(m_mutex);
    if (!m_present) return false;
    m_open = true;
    return true;
}

bool SimHidDevice::Reopen()
{
    // Unlike Plug, this does not reset the device's link.
    Close();
    return Open();
}

void SimHidDevice::Close()
{
    std::lock_guard lock(m_mutex);
    m_open = false;
    m_input.clear();  // reports buffered for a handle go with it
    m_garbage.Stop();
    m_wake.Changed();
}

void SimHidDevice::Unplug()
{
    std::lock_guard lock(m_mutex);
    m_present = false;
    m_open = false;
    m_input.clear();
    m_garbage.Stop();
    m_wake.Changed();
}

void SimHidDevice::Plug(const std::string& newPath)
{
    {
        std::lock_guard lock(m_mutex);
        m_present = true;
        if (!newPath.empty()) m_path = newPath;
    }
    // Called after m_mutex is released, so this lock and the device's lock are not held together
    // here.
    m_device.LinkReset();  // the device starts afresh
}

bool SimHidDevice::IsPresent()
{
    std::lock_guard lock(m_mutex);
    return m_present;
}

std::string SimHidDevice::Path()
{
    std::lock_guard lock(m_mutex);
    return m_path;
}

void SimHidDevice::SetReportTime(std::chrono::microseconds t)
{
    std::lock_guard lock(m_mutex);
    // Rounded up to whole milliseconds: 125 microseconds gives 1.
    m_reportMs = std::chrono::ceil<std::chrono::milliseconds>(t).count();
}

int SimHidDevice::ReportsWritten()
{
    std::lock_guard lock(m_mutex);
    return m_written;
}

int SimHidDevice::ReportsRead()
{
    std::lock_guard lock(m_mutex);
    return m_read;
}

int SimHidDevice::QueuedReports()
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_input.size());
}

IoStatus SimHidDevice::WriteReport(const std::uint8_t* report, int /*timeoutMs*/)
{
    std::int64_t busMs;
    {
        std::lock_guard lock(m_mutex);
        if (!m_open) return IoStatus::Closed;
        busMs = m_reportMs;
    }
    LinkSleep(busMs);
    // The device is called without m_mutex held. The whole report goes in, zero padding included,
    // since the scanner skips bytes outside frames.
    std::vector<SimReply> replies = m_device.Receive(report + 1, 64);

    std::lock_guard lock(m_mutex);
    // The device has already acted on the report; only its replies are dropped.
    if (!m_open) return IoStatus::Closed;  // unplugged while the report was on the bus
    ++m_written;
    if (m_garbage.On()) return IoStatus::Ok;  // answers are lost in the stream
    std::int64_t at = LinkTime().NowMs();
    // New replies never become ready before ones already queued, so they stay in order.
    if (!m_input.empty()) at = std::max(at, m_input.back().ready);
    for (const SimReply& r : replies) {
        QueueReply(r, at);
        if (r.endless) {
            // Garbage starts when this reply's last report is due, and later replies are not
            // queued.
            m_garbage.Start(at);
            break;
        }
    }
    if (!replies.empty()) m_wake.Changed();
    return IoStatus::Ok;
}

void SimHidDevice::QueueReply(const SimReply& reply, std::int64_t& at)
{
    if (reply.delayMs > 0) at += reply.delayMs;
    std::vector<std::uint8_t> stream(static_cast<std::size_t>(std::max(0, reply.hidLeadBytes)), 0);
    stream.insert(stream.end(), reply.bytes.begin(), reply.bytes.end());
    // Each 64-byte chunk is ready one report time t after the previous one, and InReport{}
    // zero-fills the tail of the last. A 70-byte reply gives reports at at+t and at+2t, the second
    // holding 6 bytes.
    for (std::size_t pos = 0; pos < stream.size(); pos += 64) {
        InReport in{};
        at += m_reportMs;
        in.ready = at;
        const std::size_t n = std::min<std::size_t>(64, stream.size() - pos);
        std::memcpy(in.bytes + 1, stream.data() + pos, n);
        m_input.push_back(in);
    }
    // The marker shares the last report's time, so ReadReport hands out that report first and then
    // reports the link closed.
    if (reply.closeAfter) {
        InReport gone{};
        gone.ready = at;
        gone.gone = true;
        m_input.push_back(gone);
    }
}

IoStatus SimHidDevice::ReadReport(std::uint8_t* report, int timeoutMs)
{
    const std::int64_t deadline = LinkDeadline(std::max(0, timeoutMs));
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (!m_open) return IoStatus::Closed;
        const std::int64_t now = LinkTime().NowMs();
        std::int64_t wake = deadline;
        if (!m_input.empty()) {
            InReport& front = m_input.front();
            if (front.ready <= now) {
                // A disconnect marker acts as an unplug.
                if (front.gone) {
                    m_present = false;
                    m_open = false;
                    m_input.clear();
                    m_wake.Changed();
                    return IoStatus::Closed;
                }
                std::memcpy(report, front.bytes, 65);
                m_input.pop_front();
                ++m_read;
                return IoStatus::Ok;
            }
            wake = std::min(wake, front.ready);
        } else if (m_garbage.On()) {
            if (m_garbage.Take(now, report + 1, 64, std::max<std::int64_t>(GarbagePaceMs, m_reportMs))) {
                report[0] = 0;
                ++m_read;
                return IoStatus::Ok;
            }
            wake = std::min(wake, m_garbage.Due());
        }
        // Checked after the queue, so a timeout of 0 still returns a report that is already ready.
        if (now >= deadline) return IoStatus::TimedOut;
        m_wake.WaitUntil(lock, wake);
    }
}

void SimHidDevice::DiscardInput()
{
    std::lock_guard lock(m_mutex);
    const std::int64_t now = LinkTime().NowMs();
    while (!m_input.empty() && m_input.front().ready <= now && !m_input.front().gone) m_input.pop_front();
    // The garbage stream is told to skip only when no queued reply is left.
    if (m_input.empty()) m_garbage.Skip(now, GarbagePaceMs);
}

}  // namespace devsim
