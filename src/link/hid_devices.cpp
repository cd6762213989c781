#include "link/hid_devices.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "link/link_state.h"
#include "link/settings_store.h"

HidDevices::HidDevices(HidBackend& backend, SettingsStore& store) : backend_(backend), store_(store), marks_(store) {}

HidDevices::~HidDevices()
{
    std::lock_guard lock(mutex_);
    CloseLocked();
}

// ---- In-use marks -------------------------------------------------------------------------------

void HidDevices::EnsureUsbRegistryKey() { marks_.Queue(MarkWriter::Change::Create); }

void HidDevices::RecreateUsbRegistryKey()
{
    // Decided now, on what stands now: a mark that another copy saves while the wipe waits for the
    // disk is not this wipe's to remove.
    std::vector<std::string> standing;
    store_.ReadValueNames(UsbMarkKey, standing);
    marks_.QueueWipe({standing.begin(), standing.end()});
}

bool HidDevices::IsHidDeviceFree(const std::string& path)
{
    std::lock_guard lock(mutex_);
    return IsFreeLocked(path);
}

bool HidDevices::IsFreeLocked(const std::string& path)
{
    // A missing key is made, and then nothing on disk marks the device. A creation still queued
    // makes it anyway: a second one changes nothing.
    if (!store_.KeyExists(UsbMarkKey)) marks_.Queue(MarkWriter::Change::Create);
    // The hold is the truth wherever it can be asked: it ends with the copy that has the device,
    // however that copy ends, and it comes and goes with the open itself. The marks lag behind
    // the disk: a copy's late delete, or a wipe decided on a mark that was then written again,
    // removes the mark of a device that another copy has open, and a copy that ended without its
    // end (a crash, a kill, a power cut) leaves its mark behind.
    switch (backend_.WhoHolds(path)) {
    case HidHolder::Nobody:
        return true;
    case HidHolder::Someone:
        return false;
    case HidHolder::Unknown:
        break;
    }
    // Only the marks can tell. This copy's own changes answer first and count as made, saved or
    // not: a device it closed a moment ago is free again, one it opened is taken, even before the
    // key itself is on disk.
    std::optional<bool> marked = marks_.PendingMark(path);
    if (!marked) {
        std::string data;
        marked = store_.ReadValue(UsbMarkKey, path, data);
    }
    return !*marked;
}

bool HidDevices::WriteUsbPathValue()
{
    const std::string target = ConnectionTarget.Get();
    // Without a target there is no device to mark; an empty name would mark nothing useful.
    if (!target.empty()) {
        const std::uint64_t ticket = marks_.Queue(MarkWriter::Change::Write, target);
        std::lock_guard lock(mutex_);
        openMark_ = ticket;
    }
    return true;
}

bool HidDevices::DeleteUsbPathValue()
{
    const std::string target = ConnectionTarget.Get();
    if (!target.empty()) marks_.Queue(MarkWriter::Change::Delete, target);
    return true;
}

void HidDevices::WaitForMarks() { marks_.Flush(); }

bool HidDevices::MarksSaved() const { return marks_.Idle(); }

bool HidDevices::WaitForMark(std::int64_t ms)
{
    std::uint64_t ticket;
    {
        std::lock_guard lock(mutex_);
        ticket = openMark_;
    }
    return marks_.WaitSaved(ticket, ms);
}

// ---- Finding, choosing, opening -------------------------------------------------------------------

bool HidDevices::EnumerateHidDevices()
{
    std::lock_guard lock(mutex_);
    return EnumerateLocked();
}

bool HidDevices::EnumerateLocked()
{
    DeviceListA.clear();
    std::vector<HidDeviceInfo> found;
    const bool complete = backend_.Enumerate(found);
    for (const HidDeviceInfo& info : found)
        if (IsAmplifier(info)) DeviceListA.push_back(info.path);
    if (!complete) return false;  // the list stays as far as the enumeration got
    if (!DeviceListA.empty()) return true;
    // No device at all: marks left behind by a copy that ended abnormally go too.
    RecreateUsbRegistryKey();
    TransferOn = 0;
    return false;
}

bool HidDevices::ChooseHidDevice()
{
    std::lock_guard lock(mutex_);
    bool enumerated = false;
    return ChooseLocked(enumerated);
}

bool HidDevices::ChooseLocked(bool& enumerated)
{
    const std::string target = ConnectionTarget.Get();
    if (!target.empty() && IsFreeLocked(target)) return true;
    EnumerateLocked();
    enumerated = true;
    if (DeviceListA.empty()) return false;
    for (const std::string& path : DeviceListA) {
        if (IsFreeLocked(path)) {
            ConnectionTarget = path;
            return true;
        }
    }
    ConnectionTarget = "";
    return false;
}

bool HidDevices::OpenHidDevice()
{
    std::lock_guard lock(mutex_);
    return OpenTargetLocked();
}

bool HidDevices::OpenTargetLocked()
{
    const std::string target = ConnectionTarget.Get();
    if (target.empty()) return false;
    // A handle still open would otherwise be lost (and its exclusive hold would make the device
    // look taken to this very open).
    CloseLocked();
    std::unique_ptr<HidDeviceIo> opened = backend_.Open(target);
    if (!opened) return false;
    device_ = std::move(opened);
    TransferOn = 1;
    WriteUsbPathValue();
    return true;
}

bool HidDevices::OpenFreePath(const std::string& path)
{
    std::lock_guard lock(mutex_);
    if (path.empty() || !IsFreeLocked(path)) return false;
    ConnectionTarget = path;
    return OpenTargetLocked();
}

bool HidDevices::OpenFirstHidDevice()
{
    std::lock_guard lock(mutex_);
    bool enumerated = false;
    if (ChooseLocked(enumerated) && OpenTargetLocked()) {
        LinkType = LinkUsb;
        return true;
    }
    // The remembered path was taken without a look at the present devices. A device that came
    // back (after a firmware restart) may have a new path, so the walk below needs a fresh list.
    if (!enumerated) EnumerateLocked();
    const std::vector<std::string> paths = DeviceListA;
    for (const std::string& path : paths) {
        if (!IsFreeLocked(path)) continue;
        ConnectionTarget = path;
        if (OpenTargetLocked()) {
            LinkType = LinkUsb;
            return true;
        }
    }
    ConnectionTarget = "";
    return false;
}

bool HidDevices::ReopenHidDevice()
{
    std::lock_guard lock(mutex_);
    CloseLocked();
    return OpenFirstHidDevice();
}

void HidDevices::CloseDevice()
{
    std::lock_guard lock(mutex_);
    CloseLocked();
}

void HidDevices::CloseLocked()
{
    device_.reset();
    output_.fill(0);
    input_.fill(0);
}

std::vector<std::string> HidDevices::FreeDevices()
{
    std::lock_guard lock(mutex_);
    EnumerateLocked();
    std::vector<std::string> free;
    for (const std::string& path : DeviceListA)
        if (IsFreeLocked(path)) free.push_back(path);
    return free;
}

bool HidDevices::IsAmplifierPath(const std::string& path)
{
    HidDeviceInfo info;
    return backend_.QueryAttributes(path, info) && IsAmplifier(info);
}

// ---- Shared state ---------------------------------------------------------------------------------

std::vector<std::string> HidDevices::DeviceList() const
{
    std::lock_guard lock(mutex_);
    return DeviceListA;
}

std::string HidDevices::Target() const
{
    std::lock_guard lock(mutex_);
    return ConnectionTarget.Get();
}

void HidDevices::SetTarget(const std::string& path)
{
    std::lock_guard lock(mutex_);
    ConnectionTarget = path;
}

HidReport HidDevices::InputReport() const
{
    std::lock_guard lock(mutex_);
    return input_;
}

HidReport HidDevices::OutputReport() const
{
    std::lock_guard lock(mutex_);
    return output_;
}

void HidDevices::ZeroInputReport()
{
    std::lock_guard lock(mutex_);
    input_.fill(0);
}

std::shared_ptr<HidDeviceIo> HidDevices::Device() const
{
    std::lock_guard lock(mutex_);
    return device_;
}

// ---- Transport ----------------------------------------------------------------------------------

bool HidDevices::IsOpen() { return Device() != nullptr; }

bool HidDevices::Reopen() { return OpenHidDevice(); }

void HidDevices::Close() { CloseDevice(); }

IoStatus HidDevices::WriteReport(const std::uint8_t* report, int timeoutMs)
{
    std::shared_ptr<HidDeviceIo> device;
    {
        std::lock_guard lock(mutex_);
        device = device_;
        if (!device) return IoStatus::Closed;
        std::memcpy(output_.data(), report, HidReportSize);
    }
    return device->Write(report, timeoutMs);
}

IoStatus HidDevices::ReadReport(std::uint8_t* report, int timeoutMs)
{
    const std::shared_ptr<HidDeviceIo> device = Device();
    if (!device) return IoStatus::Closed;
    const IoStatus status = device->Read(report, timeoutMs);
    std::lock_guard lock(mutex_);
    // A report from a device that was closed meanwhile belongs to no link any more.
    if (device_ != device) return IoStatus::Closed;
    if (status == IoStatus::Ok) std::memcpy(input_.data(), report, HidReportSize);
    return status;
}

void HidDevices::DiscardInput()
{
    const std::shared_ptr<HidDeviceIo> device = Device();
    if (!device) return;
    HidReport scratch{};
    for (int i = 0; i < DrainLimit; ++i)
        if (device->Read(scratch.data(), 0) != IoStatus::Ok) break;
}
