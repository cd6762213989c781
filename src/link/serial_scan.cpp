/*
 * Builds the list of serial ports for the link dialog using one of three scans, chosen by OS
 * version. The scans are port interfaces from the platform for a major version above 4, sixteen
 * fixed names on the NT family, or a walk of the Enum tree otherwise. SerialPortScan clears the
 * list and runs the scan. On failure it empties the list and answers -1 with error set. Otherwise
 * it can drop ports that fail a test open, fills in missing names and descriptions, and answers
 * the count.
 */
#include "link/serial_scan.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// Equality that ignores case, e.g. "usbports" matches "USBPORTS".
bool SameKeyName(const std::string& a, const char* b)
{
    const std::string other(b);
    return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

const std::string EnumRoot = "Enum";
const std::string EnumFailure = "Could not read from HKLM\\Enum";

// The instances of one device: each with a port name becomes an entry; a port name seen before
// is overwritten by the later instance.
bool ScanEnumInstances(std::vector<SerialPortEntry>& list, SerialEnumTree& tree, const std::string& deviceKey,
                       bool usbBus, std::string& error)
{
    for (const std::string& instance : tree.SubKeys(deviceKey)) {
        const std::string key = deviceKey + "\\" + instance;
        // The walk stops at the first instance key that will not open, and error names that
        // instance.
        if (!tree.OpenKey(key)) {
            error = EnumFailure + "\\...\\" + instance;
            return false;
        }
        SerialPortEntry entry;
        // An instance without a PORTNAME value is skipped.
        if (!tree.ReadValue(key, "PORTNAME", entry.portName)) continue;
        std::string friendly;
        if (tree.ReadValue(key, "FRIENDLYNAME", friendly)) entry.name = friendly;
        entry.devicePath = "\\\\.\\" + entry.portName;
        entry.usb = usbBus;
        // An entry with the same port name is given to that entry's Assign instead of being added,
        // so the list keeps one entry per port name.
        auto same = std::find_if(list.begin(), list.end(),
                                 [&](const SerialPortEntry& e) { return e.portName == entry.portName; });
        if (same != list.end())
            same->Assign(entry);
        else
            list.push_back(entry);
    }
    return true;
}

}  // namespace

std::string ScanErrorText(const char* what, unsigned long error)
{
    char text[160];
    // Example: "Could not get OS version." with error 0x1f gives "Could not get OS version.
    // (err=1f)".
    std::snprintf(text, sizeof text, "%s (err=%lx)", what, error);
    return text;
}

bool EntryFromInterface(const SerialScanPlatform::PortInterface& port, SerialPortEntry& entry)
{
    // An interface without both a friendly name and a description is not taken.
    if (!port.hasFriendlyName || !port.hasDescription) return false;
    const std::string& friendly = port.friendlyName;
    const std::size_t open = friendly.find('(');
    if (open == std::string::npos) return false;
    const std::size_t close = friendly.find(')', open + 1);
    if (close == std::string::npos) return false;
    entry = {};
    entry.devicePath = port.devicePath;
    // The name is the text inside the first parentheses, e.g. "USB Serial Port (COM5)" gives
    // "COM5", with usb true because the friendly name contains "USB".
    entry.name = friendly.substr(open + 1, close - open - 1);
    entry.description = port.description;
    entry.usb = friendly.find("USB") != std::string::npos;
    // Empty parentheses reject the interface.
    return !entry.name.empty();
}

bool ScanComPortInterfaces(std::vector<SerialPortEntry>& list, SerialScanPlatform& platform, std::string& error)
{
    std::vector<SerialScanPlatform::PortInterface> ports;
    if (!platform.ListPortInterfaces(ports, error)) return false;
    for (const auto& port : ports) {
        SerialPortEntry entry;
        if (EntryFromInterface(port, entry)) list.push_back(entry);
    }
    return true;
}

void ScanComPortNames(std::vector<SerialPortEntry>& list, SerialScanPlatform& platform)
{
    // Names 1 to 16 are listed without checking that they exist; only the check flag of
    // SerialPortScan tests them.
    for (int n = 1; n <= 16; ++n) {
        SerialPortEntry entry;
        entry.portName = platform.FixedPortName(n);
        entry.devicePath = platform.DevicePathOf(entry.portName);
        list.push_back(entry);
    }
}

bool ScanEnumRegistry(std::vector<SerialPortEntry>& list, SerialEnumTree* tree, std::string& error)
{
    if (!tree || !tree->OpenKey(EnumRoot)) {
        error = EnumFailure;
        return false;
    }
    for (const std::string& bus : tree->SubKeys(EnumRoot)) {
        const std::string busKey = EnumRoot + "\\" + bus;
        if (!tree->OpenKey(busKey)) {
            error = EnumFailure + "\\" + bus;
            return false;
        }
        // Every device under the USBPORTS bus is taken; on other buses only *PNP0500 and *PNP0501
        // devices are taken.
        const bool usbBus = SameKeyName(bus, "USBPORTS");
        for (const std::string& device : tree->SubKeys(busKey)) {
            if (!usbBus && !SameKeyName(device, "*PNP0500") && !SameKeyName(device, "*PNP0501")) continue;
            const std::string deviceKey = busKey + "\\" + device;
            if (!tree->OpenKey(deviceKey)) {
                error = EnumFailure + "\\" + bus + "\\" + device;
                return false;
            }
            if (!ScanEnumInstances(list, *tree, deviceKey, usbBus, error)) return false;
        }
    }
    return true;
}

void CompleteEntry(SerialPortEntry& entry)
{
    // Without a friendly name, the port name is used.
    if (entry.name.empty()) entry.name = entry.portName;
    if (!entry.description.empty()) return;
    entry.description = entry.name;
    const std::size_t cut = entry.name.find(" (");
    const std::size_t close = entry.name.find(')');
    // A name ending in a " (...)" part gives a description without that part, e.g. "Communications
    // Port (COM1)" gives "Communications Port". A name starting with " (" keeps its whole text.
    if (cut != std::string::npos && cut > 0 && close == entry.name.size() - 1) entry.description.resize(cut);
}

int SerialPortScan(std::vector<SerialPortEntry>& list, bool check, SerialScanPlatform& platform, std::string& error)
{
    list.clear();
    SerialScanPlatform::Version version;
    unsigned long code = 0;
    // If the version cannot be read, the scan does not run, and the answer is -1 with the
    // platform's error code in the text.
    if (!platform.GetVersion(version, code)) {
        error = ScanErrorText("Could not get OS version.", code);
        return -1;
    }
    bool ok = true;
    if (version.major > 4)
        ok = ScanComPortInterfaces(list, platform, error);
    else if (version.ntFamily)
        ScanComPortNames(list, platform);
    else
        ok = ScanEnumRegistry(list, platform.EnumTree(), error);
    // A failed scan leaves no partial list.
    if (!ok) {
        list.clear();
        return -1;
    }

    std::vector<SerialPortEntry> kept;
    kept.reserve(list.size());
    for (SerialPortEntry& entry : list) {
        // With check set, ports whose device path does not open are dropped before they are
        // completed.
        if (check && !platform.TestOpen(entry.devicePath)) continue;
        CompleteEntry(entry);
        kept.push_back(std::move(entry));
    }
    list = std::move(kept);
    return static_cast<int>(list.size());
}
