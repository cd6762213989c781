// The serial transport over a pseudo-terminal pair: the port side is opened by the transport, the
// test plays the device on the other side with the simulated device's protocol core. The line is a
// real one, waited for by the operating system, so these tests run on the real clock: an answer
// has the transport's whole item wait (500 ms) and its one repeat to arrive in, and every other
// wait here is for an event, with a time-out only against a hang.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "devsim/sim_device.h"
#include "link/ktv_command.h"
#include "link/link_state.h"
#include "link/serial_link.h"
#include "link/serial_port.h"
#include "model/frame_builders.h"
#include "model/ktv_data.h"
#include "platform/os/serial_port.h"
#include "protocol/worker_messages.h"
#include "support/link_fakes.h"
#include "support/model_world.h"

using namespace std::chrono_literals;

namespace {

class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetModelWorld();
        SetLinkHost(&host);
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(master, 0);
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        slavePath = ::ptsname(master);
        device.LoadDefaults();
        serial.SetTrace([this](const char* line) {
            std::lock_guard lock(mutex);
            traces.push_back(line);
        });
        serial.SetErrorReporter([this](const std::string& caption, const std::string& text) {
            std::lock_guard lock(mutex);
            errors.push_back(caption + ": " + text);
        });
    }
    void TearDown() override
    {
        serial.ClosePort();
        if (master >= 0) ::close(master);
        SetLinkHost(nullptr);
    }
    bool Open()
    {
        return serial.OpenPort(nullptr, slavePath, SerialLink::BaudRate, SerialLink::Parity, SerialLink::DataBits,
                               SerialLink::StopBits, SerialLink::EventMask, SerialLink::WriteBufferSize) &&
               serial.StartCommThread();
    }
    // Reads what the transport wrote until `length` bytes came or the wait is over.
    std::vector<std::uint8_t> ReadFromPort(std::size_t length, std::chrono::milliseconds wait)
    {
        std::vector<std::uint8_t> bytes;
        const auto end = std::chrono::steady_clock::now() + wait;
        while (bytes.size() < length && std::chrono::steady_clock::now() < end) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0) continue;
            std::uint8_t chunk[512];
            const ssize_t n = ::read(master, chunk, sizeof chunk);
            if (n <= 0) break;
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        return bytes;
    }
    // The simulated device answers every frame in bytes.
    void Answer(const std::vector<std::uint8_t>& bytes)
    {
        for (const devsim::SimReply& reply : device.Receive(bytes.data(), bytes.size()))
            ASSERT_EQ(::write(master, reply.bytes.data(), reply.bytes.size()),
                      static_cast<ssize_t>(reply.bytes.size()));
    }
    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds wait)
    {
        const auto end = std::chrono::steady_clock::now() + wait;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    RecordingViewPort port;
    RecordingLinkHost host{&port};
    devsim::SimDevice device;
    int master = -1;
    std::string slavePath;
    CKTVCommand command;
    PosixSerialDevice line;
    CSerialPort serial{line, command};
    std::mutex mutex;
    std::vector<std::string> traces;
    std::vector<std::string> errors;
};

TEST_F(SerialPortTest, OpensWithTheDeviceSettings)
{
    ASSERT_TRUE(Open());
    EXPECT_TRUE(errors.empty()) << errors.front();
    const SerialSettings s = serial.GetSettings();
    EXPECT_EQ(s.baudRate, 57600);
    EXPECT_EQ(s.parity, 'N');
    EXPECT_EQ(s.dataBits, 8);
    EXPECT_EQ(s.stopBits, 1);
    EXPECT_EQ(serial.GetEventMask(), 9u);
    EXPECT_EQ(serial.GetWriteBufferSize(), 512u);
    SerialSettings actual;
    EXPECT_TRUE(line.GetSettings(actual));
    EXPECT_EQ(actual.baudRate, 57600);
    EXPECT_EQ(actual.dataBits, 8);

    // The port is held: a second transport cannot open it.
    PosixSerialDevice other;
    EXPECT_FALSE(other.Open(slavePath));

    serial.ClosePort();
    EXPECT_FALSE(serial.IsThreadAlive());
    EXPECT_EQ(traces, (std::vector<std::string>{"Thread started\n", "Thread ended\n"}));
    EXPECT_TRUE(other.Open(slavePath));
}

TEST_F(SerialPortTest, QueuedItemGoesOutAndItsAnswerIsTaken)
{
    ASSERT_TRUE(Open());
    SendItemPtr item = BuildSystemReadFrame(SysVersion, 0);
    ASSERT_TRUE(item);
    const std::vector<std::uint8_t> frame(item->GetFrame(), item->GetFrame() + item->GetLength());
    command.PushSendItem(item);
    serial.RequestWrite();
    const std::vector<std::uint8_t> sent = ReadFromPort(frame.size(), 2s);
    ASSERT_EQ(sent, frame);  // the whole frame, exactly
    Answer(sent);
    EXPECT_TRUE(WaitFor([&] { return command.Count() == 0; }, 2s));
    EXPECT_EQ(port.CountPosted(WM_LINK_FAILED), 0);
}

TEST_F(SerialPortTest, SilenceResendsOnceThenFailsTheLink)
{
    ASSERT_TRUE(Open());
    SendItemPtr item = BuildSystemReadFrame(SysVersion, 0);
    const std::size_t length = static_cast<std::size_t>(item->GetLength());
    command.PushSendItem(item);
    serial.RequestWrite();
    ASSERT_TRUE(port.WaitForPosted(WM_LINK_FAILED, 5s));
    EXPECT_TRUE(serial.Stopped());
    // Once the thread has ended nothing more can be written or reported.
    ASSERT_TRUE(WaitFor([&] { return !serial.IsThreadAlive(); }, 5s));
    const std::vector<std::uint8_t> sent = ReadFromPort(3 * length, 200ms);
    EXPECT_EQ(sent.size(), 2 * length);  // the first write and one repeat
    ASSERT_EQ(port.CountPosted(WM_LINK_FAILED), 1);
    EXPECT_EQ(port.Posted().back().lParam, 3);
}

TEST_F(SerialPortTest, LostLineFailsTheLinkOnce)
{
    ASSERT_TRUE(Open());
    ::close(master);  // the other end hangs up
    master = -1;
    ASSERT_TRUE(port.WaitForPosted(WM_LINK_FAILED, 5s));
    // Once the thread has ended nothing more can be reported.
    ASSERT_TRUE(WaitFor([&] { return !serial.IsThreadAlive(); }, 5s));
    EXPECT_EQ(port.CountPosted(WM_LINK_FAILED), 1);
    EXPECT_EQ(port.Posted().back().lParam, 3);
}

TEST_F(SerialPortTest, FailingSettingsAreReportedAndOpeningGoesOn)
{
    EXPECT_FALSE(serial.OpenPort(nullptr, "/dev/voxa-no-such-port", 57600, 'N', 8, 1, 9, 512));
    ASSERT_TRUE(serial.OpenPort(nullptr, slavePath, 12345, 'N', 8, 1, 9, 512));  // no such rate
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Application Error: WARNING:  SetCommState() Failed with the following error: \n", 0),
              0u);
    errors.clear();
    ASSERT_TRUE(serial.OpenPort(nullptr, slavePath, 57600, 'X', 8, 1, 9, 512));  // a text that does not parse
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("BuildCommDCB()"), std::string::npos);
    // The text write respects the write buffer.
    EXPECT_TRUE(serial.WriteToPort("AT\r"));
    EXPECT_FALSE(serial.WriteToPort(std::string(513, 'x')));
    EXPECT_EQ(ReadFromPort(3, 1s), (std::vector<std::uint8_t>{'A', 'T', '\r'}));
}

TEST(SerialText, SettingsTextAndErrorBox)
{
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"baud=57600 parity=N data=8 stop=1", true}, {"baud=9600 parity=e data=7 stop=2", true},
        {"baud=57600 parity=X data=8 stop=1", false}, {"baud=57600 parity=N data=9 stop=1", false},
        {"baud=0 parity=N data=8 stop=1", false},     {"baud=57600 parity=N data=8 stop=3", false},
        {"baud=57600", false},
    };
    for (const Case& c : cases) {
        SerialSettings s;
        EXPECT_EQ(CSerialPort::ParseSettings(c.text, s), c.ok) << c.text;
    }
    SerialSettings s;
    ASSERT_TRUE(CSerialPort::ParseSettings("baud=9600 parity=e data=7 stop=2", s));
    EXPECT_EQ(s.parity, 'E');
    EXPECT_EQ(s.baudRate, 9600);
    EXPECT_EQ(CSerialPort::ErrorMessage("SetCommMask()", "Input/output error", 3),
              "WARNING:  SetCommMask() Failed with the following error: \nInput/output error\nPort: 3\n");
}

TEST_F(SerialPortTest, ComPortOpensTheRememberedPortOnly)
{
    CKTV_Data model;
    SerialLink link(serial, model);
    EXPECT_FALSE(link.OpenComPort());  // "NULL": nothing chosen
    EXPECT_EQ(DeviceConnected.load(), 0);
    ASSERT_TRUE(link.OpenComPort(slavePath));
    EXPECT_EQ(DeviceConnected.load(), 1);
    EXPECT_TRUE(serial.IsThreadAlive());
    SyncedFlag = 1;
    TransferBusy = 1;
    EXPECT_TRUE(link.CloseComPort());
    EXPECT_FALSE(serial.IsThreadAlive());
    EXPECT_EQ(DeviceConnected.load(), 0);
    EXPECT_EQ(SyncedFlag.load(), 0);
    EXPECT_EQ(TransferBusy.load(), 0);
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "ClearLinkWidgets"), host.calls.end());
}

}  // namespace
