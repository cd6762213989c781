#pragma once
// What the firmware dialog needs of the main view: the file choice and parse, closing the open
// link, the devices and the network it can offer, starting the update over one of them, the
// reconnect attempts of its retry thread and the forced end. The view hands the dialog one of
// these (FirmwareCommands over the real link); tests may hand it their own.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "link/serial_scan.h"

class FirmwareDialogHost {
public:
    virtual ~FirmwareDialogHost() = default;

    // The open-file dialog for a ".bin" file; on a choice FirmwareFilePath and the remembered
    // folder are set and saved. True when a file was taken.
    virtual bool ChooseFirmwareFile() = 0;
    // Parses FirmwareFilePath; false (the user was told) when nothing can be sent from it.
    virtual bool ParseFirmwareFile() = 0;
    // When a link is open: stops the worker and closes that link.
    virtual void PrepareFirmwareUpdate() = 0;
    // The free matching USB devices (enumerates).
    virtual std::vector<std::string> FreeDevices() = 0;
    // The device answers on the network.
    virtual bool IsNetReachable() = 0;
    // Opens the free device at path and starts the update over it.
    virtual bool StartUsbFirmwareUpdate(const std::string& path) = 0;
    // Connects to the reachable device and starts the update over the network. The connect waits
    // for the device off the UI thread in the program: `started` gets the outcome later on the UI
    // thread (or at once, when connects run in the caller). False, with nothing started and
    // `started` never called, while another network connect is under way.
    virtual bool StartNetFirmwareUpdate(std::function<void(bool started)> started) = 0;
    // A network connect (the start above, or any other) is under way, or a reconnect attempt of
    // a dialog that has gone still is: either may yet open the link.
    virtual bool NetConnectPending() = 0;
    // The dialog goes: `started` of a start under way is not called; a link the start opens is
    // closed again and nothing is started over it.
    virtual void ForgetNetFirmwareUpdate() = 0;
    // The reconnect attempt of the retry thread: one attempt by LinkType, retry false for the
    // final one. It reaches only what outlives the dialog and this host: an attempt in progress
    // when the dialog goes ends on its own afterwards, its cancel flag set.
    using RetryAttempt = std::function<bool(bool retry, const std::atomic<bool>& cancel)>;
    virtual RetryAttempt FirmwareRetryAttempt() = 0;
    // The user forces the dialog closed during an update.
    virtual void AbortFirmwareUpdate() = 0;
    // Steps of the progress bar for the parsed file; the update's own progress starts at 0 of it.
    virtual int FirmwareStepTotal() = 0;
    virtual void ScaleProgress() = 0;
    // The serial ports of the PC (the dialog only lists them).
    virtual std::vector<SerialPortEntry> SerialPorts() = 0;
    // The dialog opens (true) or has closed (false).
    virtual void SetDialogOpen(bool open) = 0;
    // The program's message box (style and caption code as everywhere); answers its result.
    virtual int MessageBox(const std::string& text, unsigned style, int code) = 0;
};
