#pragma once
// The scan of the PC's serial ports that fills the firmware dialog's port list. The platform
// supplies what it knows of its ports through SerialScanPlatform; the scan builds the entries,
// completes their names and descriptions by one rule and, when asked, drops the ports that are in
// use. Runs on the UI thread.
#include <string>
#include <vector>

// One found port.
struct SerialPortEntry {
    std::string devicePath;   // the name to open the port with
    std::string portName;     // the port's own name (fixed-list and enumeration-tree scans only)
    std::string name;         // shown to the user
    bool usb = false;         // the port belongs to a USB device
    std::string description;  // a longer description

    void Assign(const SerialPortEntry& other) { *this = other; }
};

// A tree of keys with named text values: the device enumeration of older systems (a bus, its
// devices, their instances with "PORTNAME" and "FRIENDLYNAME").
class SerialEnumTree {
public:
    virtual ~SerialEnumTree() = default;
    // Keys are '\'-separated below the root, e.g. "Enum\USBPORTS\dev\0000".
    virtual bool OpenKey(const std::string& key) = 0;
    virtual std::vector<std::string> SubKeys(const std::string& key) = 0;
    virtual bool ReadValue(const std::string& key, const std::string& name, std::string& data) = 0;
};

class SerialScanPlatform {
public:
    struct Version {
        unsigned major = 0;
        bool ntFamily = true;
    };
    // One port interface as the platform lists it.
    struct PortInterface {
        std::string devicePath;
        bool hasFriendlyName = false;
        std::string friendlyName;  // the port's name in parentheses, e.g. "USB Serial (ttyUSB0)"
        bool hasDescription = false;
        std::string description;
    };

    virtual ~SerialScanPlatform() = default;
    // False with the platform's error code when the version cannot be read.
    virtual bool GetVersion(Version& version, unsigned long& error) = 0;
    // The port interfaces; false with the failure text when the list cannot be read.
    virtual bool ListPortInterfaces(std::vector<PortInterface>& ports, std::string& error) = 0;
    // Name of port n (1..16) of the fixed list, and the device path of a port name.
    virtual std::string FixedPortName(int n) = 0;
    virtual std::string DevicePathOf(const std::string& portName) = 0;
    // The device enumeration tree; null when the platform has none.
    virtual SerialEnumTree* EnumTree() = 0;
    // Opens the port for reading and writing, held from everybody else, and closes it again;
    // false when it is in use or cannot be opened.
    virtual bool TestOpen(const std::string& devicePath) = 0;
};

// Fills list (emptied first) and answers the number of entries; with check, every port that
// cannot be test-opened is dropped. -1 with the failure text in error when the scan fails.
int SerialPortScan(std::vector<SerialPortEntry>& list, bool check, SerialScanPlatform& platform, std::string& error);

// The three ways to find ports; each appends to list and answers false with error on a failure.
bool ScanComPortInterfaces(std::vector<SerialPortEntry>& list, SerialScanPlatform& platform, std::string& error);
void ScanComPortNames(std::vector<SerialPortEntry>& list, SerialScanPlatform& platform);
bool ScanEnumRegistry(std::vector<SerialPortEntry>& list, SerialEnumTree* tree, std::string& error);

// The entry of one port interface: its name is the text in the friendly name's first
// parentheses; false when the interface has no friendly name, no description or no such name.
bool EntryFromInterface(const SerialScanPlatform::PortInterface& port, SerialPortEntry& entry);
// Fills an empty name with the port name and an empty description with the name, cut before a
// trailing " (...)".
void CompleteEntry(SerialPortEntry& entry);
// "...(err=%lx)" with the error code in hexadecimal.
std::string ScanErrorText(const char* what, unsigned long error);
