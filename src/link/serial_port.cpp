/*
 * Drives a serial device for the send queue. OpenPort opens and configures the device, and
 * StartCommThread starts CommThread. That loop writes the queue head when events_.write is set;
 * otherwise it waits on the device for received bytes, silence or a wake. Received bytes go one by
 * one to the command's reply assembler. An answered item ends the transaction and sets write again
 * if more items are queued. Silence is counted per item: the second one rewrites the frame and the
 * third fails the link. EndThread sets shutdown and wakes the device until the thread reports that
 * it has ended.
 */
#include "link/serial_port.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "link/ktv_command.h"
#include "link/link_clock.h"
#include "link/link_state.h"
#include "protocol/view_port.h"
#include "protocol/worker_messages.h"

SerialEventSet* SerialEvents = nullptr;

namespace {
constexpr int RestartCode = 0x36;  // the device restarts into its update mode

// The trailing digits of the name are read as a number, e.g. "COM12" gives 12; a name without
// trailing digits gives 0.
int PortNumber(const std::string& name)
{
    std::size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
    return digits == name.size() ? 0 : std::atoi(name.c_str() + digits);
}
}  // namespace

CSerialPort::CSerialPort(SerialDevice& device, CKTVCommand& command) : device_(device), command_(command) {}

CSerialPort::~CSerialPort()
{
    EndThread();
    std::lock_guard lock(mutex_);
    // The global pointer is cleared only while it still points at this port's events.
    if (SerialEvents == &events_) SerialEvents = nullptr;
    if (device_.IsOpen()) device_.Close();
}

std::string CSerialPort::ErrorMessage(const std::string& call, const std::string& platformError, int portNumber)
{
    return "WARNING:  " + call + " Failed with the following error: \n" + platformError + "\nPort: " +
           std::to_string(portNumber) + "\n";
}

bool CSerialPort::ParseSettings(const std::string& text, SerialSettings& settings)
{
    // The text is parsed into a copy, so settings stays untouched when the text is rejected; rtsOn
    // is not in the text and keeps its value.
    SerialSettings parsed = settings;
    char parity = 0;
    if (std::sscanf(text.c_str(), "baud=%d parity=%c data=%d stop=%d", &parsed.baudRate, &parity, &parsed.dataBits,
                    &parsed.stopBits) != 4)
        return false;
    parity = static_cast<char>(std::toupper(static_cast<unsigned char>(parity)));
    // Parity N, E, O, M or S in either case, 5 to 8 data bits and 1 or 2 stop bits are accepted.
    if (parsed.baudRate <= 0 || !std::strchr("NEOMS", parity) || parsed.dataBits < 5 || parsed.dataBits > 8 ||
        (parsed.stopBits != 1 && parsed.stopBits != 2))
        return false;
    parsed.parity = parity;
    settings = parsed;
    return true;
}

void CSerialPort::ProcessErrorMessage(const char* call)
{
    const std::string text = ErrorMessage(call, device_.LastErrorText(), PortNumber(portName_));
    // A set reporter takes the error; otherwise it becomes a notice on the owner, or on the main
    // view when there is no owner.
    if (reportError_)
        reportError_(ErrorCaption, text);
    else
        (owner_ ? *owner_ : MainViewPort()).ShowNotice(text, -3);
}

bool CSerialPort::OpenPort(ViewPort* owner, const std::string& portName, int baudRate, char parity, int dataBits,
                           int stopBits, unsigned eventMask, std::size_t writeBufferSize)
{
    // A running monitor is ended before the device is reopened; the events and the per-item state
    // are then reset for the new monitor.
    EndThread();
    events_.shutdown = false;
    events_.write = false;
    events_.io = false;
    events_.wake = false;
    SerialEvents = &events_;
    stop_ = false;
    suspended_ = false;
    onWire_.reset();
    attempts_ = 0;

    std::lock_guard lock(mutex_);
    owner_ = owner;
    portName_ = portName;
    eventMask_ = eventMask;
    writeBuffer_.assign(writeBufferSize, 0);
    if (device_.IsOpen()) device_.Close();
    if (!device_.Open(portName)) return false;

    // Every time-out value, for reads and writes, is PortTimeoutMs.
    timeouts_ = {PortTimeoutMs, PortTimeoutMs, PortTimeoutMs, PortTimeoutMs, PortTimeoutMs};
    if (!device_.SetTimeouts(timeouts_)) ProcessErrorMessage("SetCommTimeouts()");
    if (!device_.SetEventMask(eventMask)) ProcessErrorMessage("SetCommMask()");
    SerialSettings current;
    if (!device_.GetSettings(current)) ProcessErrorMessage("GetCommState()");
    char text[96];
    // The settings go through the same text form that ParseSettings reads. A bad argument is
    // reported as a BuildCommDCB() failure and SetSettings is skipped, but settings_ still takes
    // current.
    std::snprintf(text, sizeof text, "baud=%d parity=%c data=%d stop=%d", baudRate, parity, dataBits, stopBits);
    current.rtsOn = true;
    if (!ParseSettings(text, current)) {
        ProcessErrorMessage("BuildCommDCB()");
    } else {
        if (!device_.SetSettings(current)) ProcessErrorMessage("SetCommState()");
    }
    settings_ = current;
    if (!device_.SetBuffers(PortBufferSize, PortBufferSize)) {
        device_.Close();  // a port that cannot be used is not left open
        return false;
    }
    // Purge drops anything sent or received before the open.
    device_.Purge();
    return true;
}

bool CSerialPort::StartCommThread()
{
    // A monitor that is already running is kept, and the answer is true.
    if (thread_.joinable()) return true;
    if (!device_.IsOpen()) return false;
    threadAlive_ = true;
    thread_ = std::thread([this] { CommThread(); });
    if (trace_) trace_("Thread started\n");
    return true;
}

void CSerialPort::EndThread()
{
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        events_.shutdown = true;
        events_.wake = true;
        suspended_ = false;
    }
    // The monitor may be inside a port wait: wake it until it has gone.
    while (threadAlive_) {
        device_.Wake();
        cv_.notify_all();
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, std::chrono::milliseconds(50), [this] { return !threadAlive_.load(); });
    }
    thread_.join();
    if (trace_) trace_("Thread ended\n");
}

bool CSerialPort::ClosePort()
{
    EndThread();
    std::lock_guard lock(mutex_);
    if (SerialEvents == &events_) SerialEvents = nullptr;
    if (device_.IsOpen()) device_.Close();
    return true;
}

void CSerialPort::RequestWrite()
{
    events_.write = true;
    device_.Wake();
}

bool CSerialPort::WriteToPort(const std::string& text)
{
    std::lock_guard lock(mutex_);
    // Text longer than the write buffer sized at open is refused.
    if (!device_.IsOpen() || text.size() > writeBuffer_.size()) return false;
    std::memcpy(writeBuffer_.data(), text.data(), text.size());
    return device_.Write(writeBuffer_.data(), text.size()) == IoStatus::Ok;
}

bool CSerialPort::SuspendCommThread()
{
    if (!thread_.joinable()) return false;
    // The wake sends a waiting monitor back to its loop head, where it blocks until
    // ResumeCommThread or shutdown.
    suspended_ = true;
    device_.Wake();
    return true;
}

bool CSerialPort::ResumeCommThread()
{
    if (!thread_.joinable()) return false;
    {
        std::lock_guard lock(mutex_);
        suspended_ = false;
    }
    cv_.notify_all();
    return true;
}

SerialSettings CSerialPort::GetSettings() const
{
    std::lock_guard lock(mutex_);
    return settings_;
}

unsigned CSerialPort::GetEventMask() const
{
    std::lock_guard lock(mutex_);
    return eventMask_;
}

std::size_t CSerialPort::GetWriteBufferSize() const
{
    std::lock_guard lock(mutex_);
    return writeBuffer_.size();
}

int CSerialPort::WaitLimit() const
{
    // Firmware mode waits 5000 ms, the last item of a read or write batch 2000 ms, and any other
    // item 500 ms.
    if (FirmwareMode) return FirmwareWaitMs;
    if (onWire_ && (onWire_->IsLastOfReadBatch() || onWire_->IsLastOfWriteBatch())) return BatchEndWaitMs;
    return ItemWaitMs;
}

bool CSerialPort::Pause(int ms)
{
    std::unique_lock lock(mutex_);
    // The answer is false when shutdown was set before ms passed.
    return !LinkWaitFor(cv_, lock, ms, [this] { return events_.shutdown.load(); });
}

void CSerialPort::CommThread()
{
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            cv_.wait(lock, [this] { return !suspended_ || events_.shutdown; });
        }
        // CloseOnError sets stop_, so the monitor ends after the first failure.
        if (events_.shutdown || stop_) break;
        // exchange clears the request, so one request gives one write.
        if (events_.write.exchange(false)) {
            WriteFrame();
            continue;
        }
        // A wait cut short by Wake (from RequestWrite, SuspendCommThread or EndThread) goes back
        // round the loop to check write, suspension and shutdown.
        const SerialWait wait = device_.WaitEvent(WaitLimit());
        if (events_.shutdown) break;
        switch (wait) {
        case SerialWait::Woken:
            events_.wake = false;
            break;
        case SerialWait::Received:
            ReadBytes();
            break;
        case SerialWait::TimedOut:
            OnSilence();
            break;
        case SerialWait::Failed:
            CloseOnError();
            break;
        }
    }
    // Any open transaction is ended before the thread reports itself gone.
    command_.EndTransaction();
    {
        std::lock_guard lock(mutex_);
        // threadAlive_ is cleared under the mutex, so EndThread's predicate check cannot miss this
        // notify.
        threadAlive_ = false;
    }
    cv_.notify_all();
}

void CSerialPort::WriteFrame()
{
    SendItemPtr head = command_.BeginTransaction();
    // An empty queue or a retired head ends the transaction without writing and forgets the item
    // on the wire.
    if (!head || head->IsRetired()) {
        command_.EndTransaction();
        onWire_.reset();
        return;
    }
    // A rewrite of the same item keeps attempts_, so OnSilence counts its silences across the
    // rewrite.
    if (head != onWire_) attempts_ = 0;  // a new item: its own count of attempts
    onWire_ = head;
    IoStatus written;
    {
        std::lock_guard lock(mutex_);
        // Pending and received bytes are dropped before the frame goes out, all under the port's
        // mutex.
        device_.Purge();
        written = device_.Write(head->GetFrame(), static_cast<std::size_t>(head->GetLength()));
    }
    if (written != IoStatus::Ok) {
        CloseOnError();
        return;
    }
    // After a restart request (firmware step 0x36) the monitor pauses 4000 ms, otherwise 10 ms; a
    // shutdown ends the pause early.
    Pause(head->GetFirmwareStep() == RestartCode ? AfterRestartPauseMs : AfterWritePauseMs);
}

void CSerialPort::ReadBytes()
{
    for (;;) {
        std::uint8_t byte = 0;
        const IoStatus status = device_.ReadByte(byte);
        // TimedOut means no more bytes wait, which ends this burst of reading.
        if (status == IoStatus::TimedOut) return;
        if (status != IoStatus::Ok) {
            CloseOnError();
            return;
        }
        // A true answer means this byte completed a reply to the item on the wire.
        if (command_.FeedSerialByte(byte)) {
            // Answered: the next queued item goes out.
            command_.EndTransaction();
            onWire_.reset();
            attempts_ = 0;
            // Setting write without a wake is enough, because the monitor checks it at the top of
            // its next loop.
            if (command_.Count() > 0) events_.write = true;
        }
    }
}

void CSerialPort::OnSilence()
{
    // Silence with nothing on the wire is ignored.
    if (!onWire_) return;  // nothing awaited
    ++attempts_;
    if (attempts_ >= AttemptLimit) {
        CloseOnError();
        return;
    }
    // Trace with AttemptLimit 3: the first silence only counts, the second resends the frame
    // (attempts_ stays 2 because the head is unchanged), and the third closes the link.
    if (attempts_ == 2) {
        // Whatever arrived of the answer is forgotten and the request goes out once more.
        command_.ResetAssembler();
        onWire_->Rewind();
        WriteFrame();
    }
}

void CSerialPort::CloseOnError()
{
    // exchange makes the WM_LINK_FAILED post happen once, however many errors follow; stop_ also
    // ends the monitor loop.
    if (stop_.exchange(true)) return;  // reported once
    (owner_ ? *owner_ : MainViewPort()).PostToView(WM_LINK_FAILED, 0, 3);
}
