#include "devsim/sim_hid.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "link/link_clock.h"

namespace devsim {

using Clock = std::chrono::steady_clock;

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
    Close();
    return Open();
}

void SimHidDevice::Close()
{
    std::lock_guard lock(m_mutex);
    m_open = false;
    m_input.clear();  // reports buffered for a handle go with it
    m_cv.notify_all();
}

void SimHidDevice::Unplug()
{
    std::lock_guard lock(m_mutex);
    m_present = false;
    m_open = false;
    m_input.clear();
    m_cv.notify_all();
}

void SimHidDevice::Plug(const std::string& newPath)
{
    {
        std::lock_guard lock(m_mutex);
        m_present = true;
        if (!newPath.empty()) m_path = newPath;
    }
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
    m_reportTime = t;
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
    std::chrono::microseconds busTime;
    {
        std::lock_guard lock(m_mutex);
        if (!m_open) return IoStatus::Closed;
        busTime = m_reportTime;
    }
    if (busTime.count() > 0) std::this_thread::sleep_for(busTime);
    std::vector<SimReply> replies = m_device.Receive(report + 1, 64);

    std::lock_guard lock(m_mutex);
    if (!m_open) return IoStatus::Closed;  // unplugged while the report was on the bus
    ++m_written;
    Clock::time_point at = Clock::now();
    if (!m_input.empty()) at = std::max(at, m_input.back().ready);
    for (const SimReply& r : replies) QueueReply(r, at);
    if (!replies.empty()) m_cv.notify_all();
    return IoStatus::Ok;
}

void SimHidDevice::QueueReply(const SimReply& reply, Clock::time_point& at)
{
    if (reply.delayMs > 0) at += std::chrono::duration_cast<Clock::duration>(LinkTime().ToReal(reply.delayMs));
    std::vector<std::uint8_t> stream(static_cast<std::size_t>(std::max(0, reply.hidLeadBytes)), 0);
    stream.insert(stream.end(), reply.bytes.begin(), reply.bytes.end());
    for (std::size_t pos = 0; pos < stream.size(); pos += 64) {
        InReport in{};
        at += m_reportTime;
        in.ready = at;
        const std::size_t n = std::min<std::size_t>(64, stream.size() - pos);
        std::memcpy(in.bytes + 1, stream.data() + pos, n);
        m_input.push_back(in);
    }
    if (reply.closeAfter) {
        InReport gone{};
        gone.ready = at;
        gone.gone = true;
        m_input.push_back(gone);
    }
}

IoStatus SimHidDevice::ReadReport(std::uint8_t* report, int timeoutMs)
{
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(LinkTime().ToReal(std::max(0, timeoutMs)));
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (!m_open) return IoStatus::Closed;
        const Clock::time_point now = Clock::now();
        Clock::time_point wake = deadline;
        if (!m_input.empty()) {
            InReport& front = m_input.front();
            if (front.ready <= now) {
                if (front.gone) {
                    m_present = false;
                    m_open = false;
                    m_input.clear();
                    return IoStatus::Closed;
                }
                std::memcpy(report, front.bytes, 65);
                m_input.pop_front();
                ++m_read;
                return IoStatus::Ok;
            }
            wake = std::min(wake, front.ready);
        }
        if (now >= deadline) return IoStatus::TimedOut;
        m_cv.wait_until(lock, wake);
    }
}

void SimHidDevice::DiscardInput()
{
    std::lock_guard lock(m_mutex);
    const Clock::time_point now = Clock::now();
    while (!m_input.empty() && m_input.front().ready <= now && !m_input.front().gone) m_input.pop_front();
}

}  // namespace devsim
