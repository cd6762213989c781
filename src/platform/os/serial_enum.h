#pragma once
// The serial ports of a Linux PC, for the port scan: every tty in /sys/class/tty that belongs to
// a real device (not the virtual consoles and pseudo-terminals, nor legacy UART slots with no
// hardware behind them). A USB port's friendly name carries "USB" and its product name.
#include <string>

#include "link/serial_scan.h"

class SysfsSerialPlatform : public SerialScanPlatform {
public:
    // The roots can be moved for tests.
    explicit SysfsSerialPlatform(std::string ttyClassDir = "/sys/class/tty", std::string devDir = "/dev");

    bool GetVersion(Version& version, unsigned long& error) override;
    bool ListPortInterfaces(std::vector<PortInterface>& ports, std::string& error) override;
    // ttyS0 .. ttyS15.
    std::string FixedPortName(int n) override;
    std::string DevicePathOf(const std::string& portName) override;
    SerialEnumTree* EnumTree() override { return nullptr; }
    bool TestOpen(const std::string& devicePath) override;

private:
    std::string ttyClassDir_;
    std::string devDir_;
};
