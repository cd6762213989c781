// The serial-port scan: entry naming and description rules, the three ways ports are found, the
// in-use check, failures, and the Linux port list read from a sysfs-like tree.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "link/serial_scan.h"
#include "platform/os/serial_enum.h"

namespace fs = std::filesystem;

namespace {

// A platform whose answers the test sets.
class FakeScanPlatform : public SerialScanPlatform, public SerialEnumTree {
public:
    // A non-zero versionError wins over version: the call fails and hands back that code, so a
    // test sets it back to zero before testing the next failure.
    bool GetVersion(Version& v, unsigned long& error) override
    {
        if (versionError) {
            error = versionError;
            return false;
        }
        v = version;
        return true;
    }
    // A non-empty listError makes the listing fail with that exact text; otherwise the whole
    // interfaces vector is copied out.
    bool ListPortInterfaces(std::vector<PortInterface>& out, std::string& error) override
    {
        if (!listError.empty()) {
            error = listError;
            return false;
        }
        out = interfaces;
        return true;
    }
    // Builds the fixed name from its number, so 3 gives "COM3"; DevicePathOf then turns "COM3"
    // into the device path \\.\COM3.
    std::string FixedPortName(int n) override { return "COM" + std::to_string(n); }
    std::string DevicePathOf(const std::string& port) override { return "\\\\.\\" + port; }
    SerialEnumTree* EnumTree() override { return this; }
    // A path counts as openable unless it is in busy, so busy entries must be written in
    // device-path form, as DevicePathOf gives them.
    bool TestOpen(const std::string& path) override { return busy.count(path) == 0; }

    // SerialEnumTree: keys are the map's keys; subkeys are derived from them.
    bool OpenKey(const std::string& key) override { return unreadable.count(key) == 0 && HasKey(key); }
    // Lists the first path component of every entry below key+"\". The map's sorted order lets it
    // skip a component that repeats the one just added. For example, "Enum\ROOT" with entries
    // ...\*PNP0501\0000 and ...\*PNP0501\0001 gives "*PNP0501" once.
    std::vector<std::string> SubKeys(const std::string& key) override
    {
        std::vector<std::string> subs;
        for (const auto& [k, values] : tree) {
            // Skips the key itself and any entry that does not continue the key with a backslash,
            // so "Enum\ROO" matches nothing under "Enum\ROOT".
            if (k.size() <= key.size() + 1 || k.compare(0, key.size() + 1, key + "\\") != 0) continue;
            const std::string rest = k.substr(key.size() + 1);
            const std::string first = rest.substr(0, rest.find('\\'));
            if (subs.empty() || subs.back() != first) subs.push_back(first);
        }
        return subs;
    }
    // Only exact tree entries hold values, so an intermediate key such as "Enum\ROOT" has no
    // values even though it opens.
    bool ReadValue(const std::string& key, const std::string& name, std::string& data) override
    {
        const auto k = tree.find(key);
        if (k == tree.end() || !k->second.count(name)) return false;
        data = k->second.at(name);
        return true;
    }
    // True for an exact entry or for any entry below key+"\"; the added backslash keeps a partial
    // component from matching.
    bool HasKey(const std::string& key) const
    {
        for (const auto& [k, values] : tree)
            if (k == key || k.compare(0, key.size() + 1, key + "\\") == 0) return true;
        return false;
    }

    // The default sends SerialPortScan down the interface-listing path; the tests set {4, true} to
    // get the fixed list and {4, false} to get the enumeration tree.
    Version version{10, true};
    unsigned long versionError = 0;
    std::string listError;
    std::vector<PortInterface> interfaces;
    std::set<std::string> busy;
    // Maps a key path to its values, which are stored as value name to data.
    std::map<std::string, std::map<std::string, std::string>> tree;
    std::set<std::string> unreadable;
};

// A null friendly name or description marks the property as absent (its has-flag is false) rather
// than present and empty.
SerialScanPlatform::PortInterface Port(const std::string& path, const char* friendly, const char* description)
{
    SerialScanPlatform::PortInterface p;
    p.devicePath = path;
    p.hasFriendlyName = friendly != nullptr;
    p.friendlyName = friendly ? friendly : "";
    p.hasDescription = description != nullptr;
    p.description = description ? description : "";
    return p;
}

// CompleteEntry cuts the name at " (" only when the name ends with its first ")". So
// "Communications Port (COM1)" gives "Communications Port", while the other cases keep the whole
// name. An empty name takes the port name for both fields.
TEST(SerialScan, DescriptionRule)
{
    struct Case {
        const char* name;
        const char* portName;
        const char* expectName;
        const char* expectDescription;
    };
    const Case cases[] = {
        {"Communications Port (COM1)", "COM1", "Communications Port (COM1)", "Communications Port"},
        {"Port (x) more", "COM2", "Port (x) more", "Port (x) more"},    // ")" before the end
        {"Port (A) (COM3)", "COM3", "Port (A) (COM3)", "Port (A) (COM3)"},  // first ")" is not last
        {"(COM4)", "COM4", "(COM4)", "(COM4)"},                         // no " (" after a text
        {"", "COM5", "COM5", "COM5"},                                   // no friendly name
    };
    for (const Case& c : cases) {
        SerialPortEntry e;
        e.name = c.name;
        e.portName = c.portName;
        CompleteEntry(e);
        EXPECT_EQ(e.name, c.expectName) << c.name;
        EXPECT_EQ(e.description, c.expectDescription) << c.name;
    }
}

// Only p0 and p1 come back. The others lack a friendly name, a description, any parentheses, or
// any text inside them. The name is the text between the parentheses.
TEST(SerialScan, InterfaceScanTakesTheNameInParentheses)
{
    FakeScanPlatform platform;
    platform.interfaces = {
        Port("/dev/p0", "USB-SERIAL CH340 (COM7)", "USB-SERIAL CH340"),
        Port("/dev/p1", "Communications Port (COM1)", "Communications Port"),
        Port("/dev/p2", nullptr, "no friendly name"),
        Port("/dev/p3", "no description (COM9)", nullptr),
        Port("/dev/p4", "Modem without a port name", "Modem"),
        Port("/dev/p5", "Empty ()", "Empty"),
    };
    // The entry placed here shows that the scan clears the list before filling it: the count is 2
    // and the first entry is p0.
    std::vector<SerialPortEntry> list{SerialPortEntry{}};  // emptied first
    std::string error;
    // The false argument skips the in-use check, which the fixed-list test turns on with true.
    ASSERT_EQ(SerialPortScan(list, false, platform, error), 2);
    EXPECT_EQ(list[0].devicePath, "/dev/p0");
    EXPECT_EQ(list[0].name, "COM7");
    EXPECT_TRUE(list[0].usb);
    EXPECT_EQ(list[0].description, "USB-SERIAL CH340");
    // On this path portName stays empty, while the fixed list and the enumeration tree both fill
    // it.
    EXPECT_EQ(list[0].portName, "");
    EXPECT_EQ(list[1].name, "COM1");
    EXPECT_FALSE(list[1].usb);
}

TEST(SerialScan, OlderSystemsGetTheFixedList)
{
    FakeScanPlatform platform;
    platform.version = {4, true};
    // Written as the device path of COM2, because TestOpen is asked about device paths.
    platform.busy = {"\\\\.\\COM2"};
    std::vector<SerialPortEntry> list;
    std::string error;
    // One entry for each of COM1 through COM16, in order, with name and description equal to the
    // port name.
    ASSERT_EQ(SerialPortScan(list, false, platform, error), 16);
    for (int n = 1; n <= 16; ++n) {
        const SerialPortEntry& e = list[static_cast<std::size_t>(n - 1)];
        const std::string name = "COM" + std::to_string(n);
        EXPECT_EQ(e.portName, name);
        EXPECT_EQ(e.devicePath, "\\\\.\\" + name);
        EXPECT_EQ(e.name, name);
        EXPECT_EQ(e.description, name);
        EXPECT_FALSE(e.usb);
    }
    // With the check, a port in use is dropped and the next one takes its place.
    ASSERT_EQ(SerialPortScan(list, true, platform, error), 15);
    EXPECT_EQ(list[1].portName, "COM3");
}

TEST(SerialScan, EnumerationTreeOfTheOldestSystems)
{
    FakeScanPlatform platform;
    platform.version = {4, false};
    // The count of 2 comes from COM1 under *PNP0501 and COM5 under USBPORTS. The entry without
    // PORTNAME is dropped, and the second COM1 replaces the first.
    platform.tree = {
        {"Enum\\ROOT\\*PNP0501\\0000", {{"PORTNAME", "COM1"}, {"FRIENDLYNAME", "Communications Port (COM1)"}}},
        {"Enum\\ROOT\\*PNP0501\\0001", {{"FRIENDLYNAME", "no port name"}}},
        {"Enum\\ROOT\\*PNP0400\\0000", {{"PORTNAME", "LPT1"}}},  // not a serial device
        {"Enum\\USBPORTS\\ANYDEVICE\\0000", {{"PORTNAME", "COM5"}}},
        {"Enum\\USBPORTS\\OTHER\\0000", {{"PORTNAME", "COM1"}, {"FRIENDLYNAME", "Adapter (COM1) x"}}},
    };
    std::vector<SerialPortEntry> list;
    std::string error;
    ASSERT_EQ(SerialPortScan(list, false, platform, error), 2) << error;
    // COM1 seen twice: the later instance wins, in the place of the first.
    EXPECT_EQ(list[0].portName, "COM1");
    EXPECT_EQ(list[0].name, "Adapter (COM1) x");
    EXPECT_EQ(list[0].description, "Adapter (COM1) x");
    EXPECT_TRUE(list[0].usb);
    // The device path is built from the port name through DevicePathOf, since the tree holds no
    // path.
    EXPECT_EQ(list[0].devicePath, "\\\\.\\COM1");
    EXPECT_EQ(list[1].portName, "COM5");
    EXPECT_EQ(list[1].name, "COM5");  // no friendly name
    EXPECT_EQ(list[1].description, "COM5");

    // An unreadable key anywhere in the walk fails the whole scan. The error names the key after
    // "HKLM\", and no partial list is kept.
    platform.unreadable = {"Enum\\USBPORTS\\OTHER"};
    EXPECT_EQ(SerialPortScan(list, false, platform, error), -1);
    EXPECT_EQ(error, "Could not read from HKLM\\Enum\\USBPORTS\\OTHER");
    EXPECT_TRUE(list.empty());
    platform.unreadable = {"Enum"};
    EXPECT_EQ(SerialPortScan(list, false, platform, error), -1);
    EXPECT_EQ(error, "Could not read from HKLM\\Enum");
}

TEST(SerialScan, FailuresGiveTheirTextsAndNoCount)
{
    FakeScanPlatform platform;
    // The code is printed in lowercase hex without a prefix: 0x57 gives "57" and 0xd gives "d".
    platform.versionError = 0x57;
    std::vector<SerialPortEntry> list;
    std::string error;
    EXPECT_EQ(SerialPortScan(list, false, platform, error), -1);
    EXPECT_EQ(error, "Could not get OS version. (err=57)");
    platform.versionError = 0;
    // ScanErrorText builds that same text, and the scan passes a listing error through unchanged.
    platform.listError = ScanErrorText("SetupDiGetClassDevs failed.", 0xd);
    EXPECT_EQ(SerialPortScan(list, false, platform, error), -1);
    EXPECT_EQ(error, "SetupDiGetClassDevs failed. (err=d)");
}

// A sysfs-like tree: USB adapter, on-board UART, an empty UART slot and a virtual console.
TEST(SerialScan, LinuxPortsFromTheClassTree)
{
    // mkdtemp replaces the X's in place, so pattern then holds the unique root directory.
    char pattern[] = "/tmp/voxa-tty-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    // product and manufacturer sit on the USB device two levels above the tty node, where the scan
    // reads them for the description.
    const fs::path usbDevice = root / "devices/pci0000:00/usb1/1-1";
    const fs::path usbPort = usbDevice / "1-1:1.0/ttyUSB0";
    const fs::path uart = root / "devices/platform/serial8250/tty/ttyS0";
    const fs::path emptySlot = root / "devices/platform/serial8250/tty/ttyS1";
    const fs::path driver = root / "bus/platform/drivers/serial8250";
    for (const fs::path& p : {usbPort, uart, emptySlot, driver}) fs::create_directories(p);
    std::ofstream(usbDevice / "product") << "FT232R USB UART\n";
    std::ofstream(usbDevice / "manufacturer") << "FTDI\n";
    const fs::path cls = root / "class/tty";
    // Only ttyS0 and ttyUSB0 are expected back. tty0 gets no device link, and ttyS1 is the empty
    // slot whose type file reads "0".
    for (const char* tty : {"ttyUSB0", "ttyS0", "ttyS1", "tty0"}) fs::create_directories(cls / tty);
    fs::create_directory_symlink(usbPort, cls / "ttyUSB0/device");
    fs::create_directory_symlink(uart, cls / "ttyS0/device");
    // The driver link's target name, serial8250, becomes part of ttyS0's description.
    fs::create_directory_symlink(driver, uart / "driver");
    std::ofstream(cls / "ttyS0/type") << "4\n";
    fs::create_directory_symlink(emptySlot, cls / "ttyS1/device");
    std::ofstream(cls / "ttyS1/type") << "0\n";

    // Device paths join the second argument with the tty name, so ttyS0 gives /dev/ttyS0.
    SysfsSerialPlatform platform(cls.string(), "/dev");
    std::vector<SerialPortEntry> list;
    std::string error;
    std::vector<SerialPortEntry> interfaces;
    ASSERT_TRUE(ScanComPortInterfaces(interfaces, platform, error)) << error;
    ASSERT_EQ(interfaces.size(), 2u);
    EXPECT_EQ(interfaces[0].name, "ttyS0");
    EXPECT_EQ(interfaces[0].devicePath, "/dev/ttyS0");
    EXPECT_FALSE(interfaces[0].usb);
    // An on-board port reads "Serial Port " plus the driver name. A USB port reads the
    // manufacturer, a space and the product, with trailing newlines dropped.
    EXPECT_EQ(interfaces[0].description, "Serial Port serial8250");
    EXPECT_EQ(interfaces[1].name, "ttyUSB0");
    EXPECT_TRUE(interfaces[1].usb);
    EXPECT_EQ(interfaces[1].description, "FTDI FT232R USB UART");
    // Fixed numbering starts at 1, so port 1 is ttyS0.
    EXPECT_EQ(platform.FixedPortName(1), "ttyS0");
    EXPECT_EQ(platform.DevicePathOf("ttyS15"), "/dev/ttyS15");

    SysfsSerialPlatform missing((root / "nothing").string(), "/dev");
    EXPECT_FALSE(ScanComPortInterfaces(interfaces, missing, error));
    // rfind from position 0 is a prefix test: a missing class tree fails with the same leading
    // text as a failed Windows listing.
    EXPECT_EQ(error.rfind("SetupDiGetClassDevs failed. (err=", 0), 0u);
    fs::remove_all(root);
}

}  // namespace
