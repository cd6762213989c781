#pragma once
// A serial port over termios: raw mode with the requested line settings, an exclusive hold on
// the port, waits for received bytes that another thread can cut short, and writes bounded by
// the port's write time-outs.
#include <atomic>
#include <string>

#include "link/serial_device.h"

class PosixSerialDevice : public SerialDevice {
public:
    PosixSerialDevice();
    ~PosixSerialDevice() override;
    PosixSerialDevice(const PosixSerialDevice&) = delete;
    PosixSerialDevice& operator=(const PosixSerialDevice&) = delete;

    // A name without a '/' is taken from /dev.
    bool Open(const std::string& portName) override;
    void Close() override;
    bool IsOpen() override;
    bool SetTimeouts(const SerialTimeouts& timeouts) override;
    // Only received characters are waited for; a clear-to-send change wakes nobody.
    bool SetEventMask(unsigned mask) override;
    bool GetSettings(SerialSettings& settings) override;
    // Raw 8-bit path, no flow control; RTS is raised where the line has one.
    bool SetSettings(const SerialSettings& settings) override;
    // The kernel sizes its own buffers; nothing to do.
    bool SetBuffers(std::size_t input, std::size_t output) override;
    void Purge() override;
    SerialWait WaitEvent(int timeoutMs) override;
    void Wake() override;
    IoStatus Write(const std::uint8_t* data, std::size_t n) override;
    IoStatus ReadByte(std::uint8_t& byte) override;
    std::string LastErrorText() override;

private:
    std::atomic<int> fd_{-1};
    int wakeFd_ = -1;
    SerialTimeouts timeouts_;
    std::atomic<int> lastError_{0};
};
