/*
 * Lists the serial ports a port scan can try, from a tty class folder and a device folder given at
 * construction. ListPortInterfaces walks the class folder in name order, skips ttys without a
 * device link and legacy slots reporting type 0, and labels each port from the manufacturer and
 * product files of a USB device above it, or else from its driver link. GetVersion reports the
 * kernel's major release from uname. TestOpen checks that the port can be opened and flocked
 * exclusively at that moment, the same lock that PosixSerialDevice::Open takes.
 */
#include "platform/os/serial_enum.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Gives the first line with trailing newlines, carriage returns and spaces cut, or an empty string
// when the file cannot be opened or is empty.
std::string ReadLine(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    if (in) std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

// The USB device above a tty's device folder (the folder that has a "product" file), if any.
fs::path UsbDeviceOf(const fs::path& deviceDir)
{
    std::error_code ec;
    // Resolves the device link to its real place in the device tree, so the "/usb" test and the
    // upward walk see the bus path rather than the link.
    fs::path dir = fs::canonical(deviceDir, ec);
    if (ec) return {};
    if (dir.string().find("/usb") == std::string::npos) return {};
    // Checks the resolved folder and at most its three nearest parents for a "product" file,
    // stopping at the root.
    for (int up = 0; up < 4 && dir.has_parent_path() && dir != dir.root_path(); ++up, dir = dir.parent_path())
        if (fs::exists(dir / "product", ec)) return dir;
    return {};
}

}  // namespace

SysfsSerialPlatform::SysfsSerialPlatform(std::string ttyClassDir, std::string devDir)
    : ttyClassDir_(std::move(ttyClassDir)), devDir_(std::move(devDir))
{
}

bool SysfsSerialPlatform::GetVersion(Version& version, unsigned long& error)
{
    utsname name{};
    if (::uname(&name) != 0) {
        error = static_cast<unsigned long>(errno);
        return false;
    }
    // strtoul stops at the first non-digit, so a release such as "6.1.0" gives major 6.
    version.major = static_cast<unsigned>(std::strtoul(name.release, nullptr, 10));
    version.ntFamily = true;
    return true;
}

bool SysfsSerialPlatform::ListPortInterfaces(std::vector<PortInterface>& ports, std::string& error)
{
    std::error_code ec;
    fs::directory_iterator it(ttyClassDir_, ec);
    if (ec) {
        error = ScanErrorText("SetupDiGetClassDevs failed.", static_cast<unsigned long>(ec.value()));
        return false;
    }
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : it) names.push_back(entry.path().filename().string());
    // Sorted by name, so "ttyS10" comes before "ttyS2" and every "ttyS" name before "ttyUSB0".
    std::sort(names.begin(), names.end());

    for (const std::string& tty : names) {
        const fs::path classDir = fs::path(ttyClassDir_) / tty;
        const fs::path deviceDir = classDir / "device";
        if (!fs::exists(deviceDir, ec)) continue;  // virtual terminal or pseudo-terminal
        // A legacy UART slot without hardware reports port type 0.
        if (fs::exists(classDir / "type", ec) && ReadLine(classDir / "type") == "0") continue;

        PortInterface port;
        port.devicePath = (fs::path(devDir_) / tty).string();
        const fs::path usb = UsbDeviceOf(deviceDir);
        std::string label;
        if (!usb.empty()) {
            const std::string maker = ReadLine(usb / "manufacturer");
            const std::string product = ReadLine(usb / "product");
            // With product "Serial Bridge" and no manufacturer, the label becomes "USB Serial
            // Bridge" and the friendly name "USB Serial Bridge (ttyUSB0)".
            label = product.empty() ? "USB Serial Port" : product;
            if (label.find("USB") == std::string::npos) label = "USB " + label;
            port.description = maker.empty() ? label : maker + " " + label;
        } else {
            const fs::path driver = fs::read_symlink(deviceDir / "driver", ec);
            // Without a USB device the label is "Serial Port" followed by the last part of the
            // driver link, or "Serial Port" alone when the link cannot be read.
            label = ec ? std::string("Serial Port") : "Serial Port " + driver.filename().string();
            port.description = label;
        }
        port.friendlyName = label + " (" + tty + ")";
        port.hasFriendlyName = true;
        port.hasDescription = true;
        ports.push_back(std::move(port));
    }
    return true;
}

// n is 1-based: n 1 gives "ttyS0".
std::string SysfsSerialPlatform::FixedPortName(int n) { return "ttyS" + std::to_string(n - 1); }

std::string SysfsSerialPlatform::DevicePathOf(const std::string& portName) { return devDir_ + "/" + portName; }

bool SysfsSerialPlatform::TestOpen(const std::string& devicePath)
{
    const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // A fresh open description fails the flock while another description holds it exclusively. The
    // close lets go of the lock again.
    const bool mine = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return mine;
}
