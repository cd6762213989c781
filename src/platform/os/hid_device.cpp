#include "platform/os/hid_device.h"

#include <hidapi.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

#include "link/link_clock.h"
#include "platform/os/node_hold.h"
#include "protocol/send_data.h"

namespace {

std::once_flag hidInitOnce;

void InitHidapi()
{
    std::call_once(hidInitOnce, [] { hid_init(); });
}

// A link time-out as hidapi's wall-clock milliseconds (0 stays 0: only what already arrived).
int RealMs(int linkMs)
{
    if (linkMs <= 0) return 0;
    const auto real = std::chrono::ceil<std::chrono::milliseconds>(LinkTime().ToReal(linkMs)).count();
    return static_cast<int>(std::clamp<long long>(real, 1, 24LL * 3600 * 1000));
}

class HidapiDevice : public HidDeviceIo {
public:
    HidapiDevice(hid_device* device, int lockFd) : device_(device), lockFd_(lockFd) {}
    ~HidapiDevice() override
    {
        hid_close(device_);
        if (lockFd_ >= 0) ::close(lockFd_);  // releases the exclusive hold
    }
    HidapiDevice(const HidapiDevice&) = delete;
    HidapiDevice& operator=(const HidapiDevice&) = delete;

    IoStatus Write(const std::uint8_t* report, int) override
    {
        const int written = hid_write(device_, report, HidReportSize);
        // hidraw takes the report id byte off for a device without numbered reports, so a
        // complete write reports either length.
        if (written == HidReportSize || written == HidPieceSize) return IoStatus::Ok;
        return IoStatus::Failed;
    }

    IoStatus Read(std::uint8_t* report, int timeoutMs) override
    {
        std::memset(report, 0, HidReportSize);
        // The device has no numbered reports: hidraw hands over the 64 data bytes alone.
        errno = 0;
        const int n = hid_read_timeout(device_, report + 1, HidPieceSize, RealMs(timeoutMs));
        // hidapi's wait is a poll, which a signal handler ends with EINTR whatever its flags: the
        // device is still there.
        if (n < 0) return errno == EINTR ? IoStatus::Interrupted : IoStatus::Failed;
        if (n == 0) return IoStatus::TimedOut;
        return IoStatus::Ok;
    }

private:
    hid_device* device_;
    int lockFd_;
};

HidDeviceInfo ToInfo(const hid_device_info* d)
{
    HidDeviceInfo info;
    info.path = d->path ? d->path : "";
    info.vendorId = d->vendor_id;
    info.productId = d->product_id;
    info.releaseNumber = d->release_number;
    return info;
}

}  // namespace

HidapiBackend::HidapiBackend() { InitHidapi(); }

bool HidapiBackend::Enumerate(std::vector<HidDeviceInfo>& found)
{
    found.clear();
    hid_device_info* list = hid_enumerate(0, 0);
    for (const hid_device_info* d = list; d; d = d->next)
        if (d->path) found.push_back(ToInfo(d));
    hid_free_enumeration(list);
    return true;
}

bool HidapiBackend::QueryAttributes(const std::string& path, HidDeviceInfo& info)
{
    hid_device_info* list = hid_enumerate(0, 0);
    bool found = false;
    for (const hid_device_info* d = list; d && !found; d = d->next) {
        if (d->path && path == d->path) {
            info = ToInfo(d);
            found = true;
        }
    }
    hid_free_enumeration(list);
    return found;
}

std::unique_ptr<HidDeviceIo> HidapiBackend::Open(const std::string& path)
{
    if (path.empty()) return nullptr;
    const int lockFd = TakeNodeHold(path);
    if (lockFd < 0) return nullptr;  // another copy holds it, or it cannot be opened
    hid_device* device = hid_open_path(path.c_str());
    if (!device) {
        ::close(lockFd);
        return nullptr;
    }
    return std::make_unique<HidapiDevice>(device, lockFd);
}

HidHolder HidapiBackend::WhoHolds(const std::string& path) { return AskHidHolder(path); }

HidHolder AskHidHolder(const std::string& node)
{
    switch (AskNodeHolder(node)) {
    case NodeHolder::Nobody:
        return HidHolder::Nobody;
    case NodeHolder::Someone:
        return HidHolder::Someone;
    case NodeHolder::Unknown:
        break;
    }
    return HidHolder::Unknown;
}
