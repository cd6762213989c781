#pragma once
// The serial-port transport: a port opened with its line settings and a monitor thread that
// writes the head of the send queue and feeds every received byte to the reply assembler. A
// request that stays unanswered is written once more; the third silence, or any I/O error, ends
// the link with WM_LINK_FAILED (lParam 3). No command of the program selects this link; it is
// kept complete for a serial device.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/serial_device.h"
#include "protocol/send_data.h"

class CKTVCommand;
class ViewPort;

// The four events of the port for code outside the class, valid while a port is open.
struct SerialEventSet {
    std::atomic<bool> shutdown{false};
    std::atomic<bool> write{false};
    std::atomic<bool> io{false};
    std::atomic<bool> wake{false};
};
extern SerialEventSet* SerialEvents;

class CSerialPort {
public:
    // Waits for an answer, by what is on the wire.
    static constexpr int FirmwareWaitMs = 5000;
    static constexpr int BatchEndWaitMs = 2000;
    static constexpr int ItemWaitMs = 500;
    static constexpr int AfterRestartPauseMs = 4000;
    static constexpr int AfterWritePauseMs = 10;
    static constexpr int PortTimeoutMs = 1000;
    static constexpr std::size_t PortBufferSize = 10000;
    static constexpr int AttemptLimit = 3;
    static constexpr const char* ErrorCaption = "Application Error";

    CSerialPort(SerialDevice& device, CKTVCommand& command);
    virtual ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Opens portName with the settings (a running monitor is ended first). A failing settings
    // call is reported and opening goes on; false when the port does not open or its buffers
    // cannot be set (nothing stays open then). Null owner: the main view.
    bool OpenPort(ViewPort* owner, const std::string& portName, int baudRate, char parity, int dataBits,
                  int stopBits, unsigned eventMask, std::size_t writeBufferSize);
    bool StartCommThread();
    // Ends the monitor thread and closes the port. Answers true.
    bool ClosePort();

    // Asks the monitor to write the head of the send queue.
    void RequestWrite();
    // Writes text on the port at once; false when the port is closed, the text does not fit the
    // write buffer or the write fails.
    bool WriteToPort(const std::string& text);
    bool SuspendCommThread();
    bool ResumeCommThread();

    SerialSettings GetSettings() const;
    unsigned GetEventMask() const;
    std::size_t GetWriteBufferSize() const;
    bool IsThreadAlive() const { return threadAlive_.load(); }
    bool Stopped() const { return stop_.load(); }

    // Trace lines ("Thread started\n", "Thread ended\n") and error boxes (caption, text); by
    // default error boxes go to the owner's notices and traces nowhere.
    void SetTrace(std::function<void(const char*)> trace) { trace_ = std::move(trace); }
    void SetErrorReporter(std::function<void(const std::string&, const std::string&)> report)
    {
        reportError_ = std::move(report);
    }

    // "WARNING:  <call> Failed with the following error: \n<error>\nPort: <n>\n"
    static std::string ErrorMessage(const std::string& call, const std::string& platformError, int portNumber);
    // The settings of a "baud=%d parity=%c data=%d stop=%d" text; false when it does not parse.
    static bool ParseSettings(const std::string& text, SerialSettings& settings);

private:
    void CommThread();
    void WriteFrame();
    void ReadBytes();
    void OnSilence();
    void CloseOnError();
    void ProcessErrorMessage(const char* call);
    void EndThread();
    // Sleeps ms link milliseconds unless shut down; false when shut down.
    bool Pause(int ms);
    int WaitLimit() const;

    SerialDevice& device_;
    CKTVCommand& command_;
    ViewPort* owner_ = nullptr;

    mutable std::mutex mutex_;  // the port's critical section
    std::condition_variable cv_;
    SerialEventSet events_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> threadAlive_{false};
    std::atomic<bool> suspended_{false};
    std::thread thread_;

    std::string portName_;
    SerialSettings settings_;
    SerialTimeouts timeouts_;
    unsigned eventMask_ = 0;
    std::vector<std::uint8_t> writeBuffer_;

    SendItemPtr onWire_;  // monitor thread only
    int attempts_ = 0;
    std::function<void(const char*)> trace_;
    std::function<void(const std::string&, const std::string&)> reportError_;
};
