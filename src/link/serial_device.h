#pragma once
// What the serial transport needs of a platform serial port: an exclusive open, the line
// settings, buffers and time-outs, a wait for received characters that another thread can cut
// short, and byte I/O. Implemented over termios (platform) and by fakes in tests. Time-outs are in
// link milliseconds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "link/transport.h"

struct SerialSettings {
    int baudRate = 57600;
    char parity = 'N';  // N, E, O, M, S
    int dataBits = 8;
    int stopBits = 1;
    bool rtsOn = false;
};

// Every value in milliseconds: between two received bytes, per byte and constant for a read,
// per byte and constant for a write.
struct SerialTimeouts {
    int readInterval = 0;
    int readMultiplier = 0;
    int readConstant = 0;
    int writeMultiplier = 0;
    int writeConstant = 0;
};

// Event mask bits.
constexpr unsigned SerialEventReceived = 0x0001;
constexpr unsigned SerialEventClearToSend = 0x0008;

enum class SerialWait { Received, TimedOut, Woken, Failed };

class SerialDevice {
public:
    virtual ~SerialDevice() = default;
    // Opens the port by name for reading and writing, held from everybody else.
    virtual bool Open(const std::string& portName) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() = 0;
    virtual bool SetTimeouts(const SerialTimeouts& timeouts) = 0;
    virtual bool SetEventMask(unsigned mask) = 0;
    virtual bool GetSettings(SerialSettings& settings) = 0;
    virtual bool SetSettings(const SerialSettings& settings) = 0;
    virtual bool SetBuffers(std::size_t input, std::size_t output) = 0;
    // Throws away what waits to be sent and what was received.
    virtual void Purge() = 0;
    // Waits until characters arrived, Wake was called, or timeoutMs passed.
    virtual SerialWait WaitEvent(int timeoutMs) = 0;
    // Ends a WaitEvent in progress (or the next one) with Woken; any thread.
    virtual void Wake() = 0;
    // Writes all n bytes; Ok only when all went out.
    virtual IoStatus Write(const std::uint8_t* data, std::size_t n) = 0;
    // One received byte: Ok, TimedOut when none is waiting, Failed on an error.
    virtual IoStatus ReadByte(std::uint8_t& byte) = 0;
    // The platform's text for the last failure.
    virtual std::string LastErrorText() = 0;
};
