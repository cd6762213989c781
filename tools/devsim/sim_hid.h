#pragma once
// The simulated device on USB: a fake HID device behind the link's transport interface. Output
// reports go to the protocol core (bytes 1..64); each reply comes back as 65-byte input reports
// that start at report byte 1, zero-padded, queued until the program reads them. Every time here
// (reply delays, bus time, read time-outs) is link time, waited for through the link clock.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "devsim/sim_device.h"
#include "devsim/sim_inbox.h"
#include "link/transport.h"

namespace devsim {

constexpr std::uint16_t SimVendorId = 0x0483;
constexpr std::uint16_t SimProductId = 0x5750;
constexpr std::uint16_t SimReleaseNumber = 0x0200;

class SimHidDevice : public HidTransport {
public:
    explicit SimHidDevice(SimDevice& device, std::string path = "/dev/hidraw-sim0");

    // HidTransport
    bool IsOpen() override;
    bool Reopen() override;
    void Close() override;
    IoStatus WriteReport(const std::uint8_t* report, int timeoutMs) override;
    IoStatus ReadReport(std::uint8_t* report, int timeoutMs) override;
    void DiscardInput() override;

    // Opens the device when it is plugged in.
    bool Open();
    // The cable: unplugging closes the handle and loses every queued report; plugging in again
    // (optionally under a new path, as after a firmware restart) leaves the device closed.
    void Unplug();
    void Plug(const std::string& newPath = {});
    bool IsPresent();
    std::string Path();
    // Models the bus: every report, each way, takes this long (link time in whole milliseconds,
    // rounded up; 0 = instant). It starts at the 1 ms of a full-speed interrupt endpoint, so that
    // every exchange takes link time and a test thread that holds the clock holds the link too.
    void SetReportTime(std::chrono::microseconds t);
    // Counts of reports moved, each way.
    int ReportsWritten();
    int ReportsRead();
    int QueuedReports();

private:
    struct InReport {
        std::int64_t ready;  // link time
        std::uint8_t bytes[65];
        bool gone;  // the link breaks here (a cut reply): the device disappears
    };
    void QueueReply(const SimReply& reply, std::int64_t& at);

    SimDevice& m_device;
    std::mutex m_mutex;
    ReaderWake m_wake;
    std::string m_path;
    bool m_present = true;
    bool m_open = false;
    std::int64_t m_reportMs = 1;
    std::deque<InReport> m_input;
    // An answer gone wrong; it ends when the handle closes.
    GarbageStream m_garbage;
    int m_written = 0;
    int m_read = 0;
};

}  // namespace devsim
