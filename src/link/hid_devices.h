#pragma once
// The USB HID devices of the link: which matching devices are present (DeviceListA), which one
// the link uses (ConnectionTarget), the open device and its report buffers, and the in-use marks
// with which several running copies of the program keep out of each other's way. It is also the
// HID transport that the transfer worker drives.
//
// The UI thread, the transfer worker (reopen) and the firmware reconnect thread all reach this
// state, so one lock guards DeviceListA, ConnectionTarget, the device and the buffers; read them
// through this class. A report read or write runs outside the lock, so a slow device never holds
// up an enumeration; a close while a read runs takes effect when that read returns.
//
// The marks are this copy's own changes of the settings file: they are saved off the calling
// thread, in order (link/mark_writer.h), so that an open or a close on the window's thread never
// waits for the disk. A device opened is used only once its mark is saved: the worker waits for
// it (WaitForMark) before it sends the device anything, so another copy always sees the device
// taken before this one talks to it, even where it cannot ask the device's hold. Where it can
// (HidBackend::WhoHolds), the hold alone says whether a device is free: the marks still come and
// go as the copies open and close, and keep out the copies that cannot ask.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "link/hid_backend.h"
#include "link/mark_writer.h"
#include "link/transport.h"
#include "protocol/send_data.h"

class SettingsStore;

// The settings key whose values mark the devices that a running copy has open: the value's name
// is the device path, its data "0"; only its presence counts.
inline constexpr const char* UsbMarkKey = "Software/VOXT218K_ZAZO-AV1.00_GB2312.exe/USB";

using HidReport = std::array<std::uint8_t, HidReportSize>;

class HidDevices : public HidTransport {
public:
    // Input reports that a drain after a read time-out throws away at most, so that a device that
    // never stops sending cannot hold the worker.
    static constexpr int DrainLimit = 256;

    HidDevices(HidBackend& backend, SettingsStore& store);
    ~HidDevices() override;
    HidDevices(const HidDevices&) = delete;
    HidDevices& operator=(const HidDevices&) = delete;

    // ---- In-use marks. Each change is queued and saved in order off the calling thread.
    void EnsureUsbRegistryKey();
    // Empties the key of every mark (of every copy) that stands now, in one change.
    void RecreateUsbRegistryKey();
    // True when no running copy holds the device, whatever the marks say. Where the platform cannot
    // tell who holds it, the marks decide: true when no copy marked path (this copy's changes not
    // yet saved count as made). Creates a missing key.
    bool IsHidDeviceFree(const std::string& path);
    // Mark of ConnectionTarget: written with data "0" / deleted. Nothing happens when the key is
    // missing. Both answer true.
    bool WriteUsbPathValue();
    bool DeleteUsbPathValue();
    // Waits until every mark change made so far is saved, however long the disk takes: the
    // program's end, so that no mark is left behind.
    void WaitForMarks();
    // True when every mark change made so far is saved.
    bool MarksSaved() const;

    // ---- Finding, choosing and opening.
    // Refreshes DeviceListA with the matching devices; true when at least one is present. With
    // none it wipes every mark and clears TransferOn. An open device stays open.
    bool EnumerateHidDevices();
    // Settles ConnectionTarget on a free matching device (the current one when it is still free,
    // without enumerating); empties it and answers false when none is free.
    bool ChooseHidDevice();
    // Opens ConnectionTarget; on success sets TransferOn and writes its mark.
    bool OpenHidDevice();
    // Opens the device at path when it is free (IsHidDeviceFree); it becomes ConnectionTarget.
    bool OpenFreePath(const std::string& path);
    // Chooses and opens a device, else tries every free path of DeviceListA; LinkType := 1 on
    // success, ConnectionTarget emptied when nothing opens.
    bool OpenFirstHidDevice();
    // Closes the open device and runs OpenFirstHidDevice (the caller deleted the device's mark).
    bool ReopenHidDevice();
    // Closes the open device (when one is) and zeroes both report buffers.
    void CloseDevice();
    // Enumerates and answers the free matching devices in enumeration order.
    std::vector<std::string> FreeDevices();
    // True when the interface at path has the amplifier's attributes.
    bool IsAmplifierPath(const std::string& path);

    // ---- Shared state, read under the lock.
    std::vector<std::string> DeviceList() const;
    std::string Target() const;
    void SetTarget(const std::string& path);
    HidReport InputReport() const;
    HidReport OutputReport() const;
    void ZeroInputReport();

    // ---- HidTransport (the transfer worker).
    bool IsOpen() override;
    // Opens ConnectionTarget again, never another device.
    bool Reopen() override;
    void Close() override;
    IoStatus WriteReport(const std::uint8_t* report, int timeoutMs) override;
    IoStatus ReadReport(std::uint8_t* report, int timeoutMs) override;
    // Throws away the input reports that already arrived (after a read time-out, so that a late
    // reply is not taken for the answer to the next request).
    void DiscardInput() override;
    // True once the mark of the latest open is saved, waiting up to ms link milliseconds for it.
    bool WaitForMark(std::int64_t ms) override;

private:
    bool EnumerateLocked();
    bool ChooseLocked(bool& enumerated);
    bool IsFreeLocked(const std::string& path);
    bool OpenTargetLocked();
    void CloseLocked();
    std::shared_ptr<HidDeviceIo> Device() const;

    HidBackend& backend_;
    SettingsStore& store_;
    mutable std::recursive_mutex mutex_;
    std::shared_ptr<HidDeviceIo> device_;
    HidReport output_{};
    HidReport input_{};
    std::uint64_t openMark_ = 0;  // the ticket of the latest open's mark
    // Last, so that it goes first: its end saves what is still queued while the store is there.
    MarkWriter marks_;
};
