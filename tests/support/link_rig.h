#pragma once
// A whole link as the program runs it, minus the windows: the model, the send queue with its reply
// path, the transfer worker, the network socket, connection management and the firmware update,
// wired to the simulated device over its fake HID front end (through the program's own USB link)
// and over its WIFI module. The test thread plays the UI thread: Pump() answers what the link posted
// or sent, in order, with the program's own answers to the device's reports (core/device_replies.h);
// what a window would show of them is only recorded. A test that needs the window's part runs the
// real view (support/ui/app_rig.h).
//
// Two ways to run it:
// - RigTime::Stepped (the tests): the link, the simulated device and the test thread share a
//   stepped link clock (support/stepped_clock.h). Time moves only while all of them wait, so every
//   limit, delay and pause happens at its exact link time whatever the machine's load. The network
//   link runs over the module's in-process connection (devsim/sim_stream.h).
// - RigTime::Real (benchmarks, and tests of the real socket): the real clock, and the network link
//   over a real socket to the module's TCP server on 127.0.0.1.
// Every time a member takes is link time (in Real mode the two are the same).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/device_replies.h"
#include "devsim/sim_device.h"
#include "devsim/sim_hid.h"
#include "devsim/sim_stream.h"
#include "devsim/sim_tcp_server.h"
#include "link/connection.h"
#include "link/firmware_update.h"
#include "link/hid_devices.h"
#include "link/hid_link.h"
#include "link/ktv_command.h"
#include "link/link_clock.h"
#include "link/link_host.h"
#include "link/master_mute.h"
#include "link/net_socket.h"
#include "link/parameter_transfers.h"
#include "link/settings_store.h"
#include "link/transfer_worker.h"
#include "model/ktv_data.h"
#include "platform/os/tcp_socket.h"
#include "protocol/view_port.h"
#include "support/hid_fakes.h"
#include "support/link_fakes.h"
#include "support/stepped_clock.h"

enum class Wire { Hid, Tcp };
enum class RigTime { Stepped, Real };

inline const char* WireName(Wire w) { return w == Wire::Hid ? "HID" : "TCP"; }

class LinkRig;

// What the view's link host does, recorded.
class RigHost : public RecordingLinkHost {
public:
    explicit RigHost(LinkRig& rig) : rig_(rig) {}
    void MuteMasterDuringTransfer(int restore) override;
    void PumpSentMessages() override;
    // The view's disconnect pause runs on link time: the pump ends it when it is due.
    void StartViewTimer(int id, int periodMs) override;

private:
    LinkRig& rig_;
};

// What the view shows of the device's reports, counted.
class RigReplyHost : public DeviceReplyHost {
public:
    void VersionChecked(bool accepted) override { ++(accepted ? versionsAccepted : versionsRefused); }
    void ShowFullRead(int) override {}
    void AfterFullRead() override { ++rowsLoaded; }
    void WritePresetsFile() override { ++presetsRead; }
    void ShowSpeakerRows(int) override {}
    void ShowInputSource() override {}

    // Version checks decided, whole reads loaded into the model, reads of every preset ended.
    std::atomic<int> versionsAccepted{0};
    std::atomic<int> versionsRefused{0};
    std::atomic<int> rowsLoaded{0};
    std::atomic<int> presetsRead{0};
};

class RigFirmwareOps : public FirmwareLinkOps {
public:
    explicit RigFirmwareOps(LinkRig& rig) : rig_(rig) {}
    bool OpenFirstHidDevice() override;
    bool DeleteUsbPathValue() override;
    bool ReopenHidDevice() override;
    bool IsNetReachable() override;
    bool NetConnect() override;
    void ClearSendQueue() override;
    bool StartTransfer() override;
    void ShowLinkFailure() override;
    void SetViewProgressRange(int) override {}
    bool DialogOpen() override { return true; }
    void CloseUnusedLink(int linkType) override;
    // Runs first in every OpenFirstHidDevice (a reconnect attempt's open): a test holds the attempt
    // there, on its way to the device.
    std::function<void()> beforeOpen;

private:
    LinkRig& rig_;
};

using RigMessage = PostedMessage;

class LinkRig {
public:
    explicit LinkRig(RigTime time = RigTime::Stepped);
    ~LinkRig();
    LinkRig(const LinkRig&) = delete;
    LinkRig& operator=(const LinkRig&) = delete;

    // Opens the link the way the user does (connect button with one free device, or the network
    // found reachable) and pumps until the first full read has loaded the model. False on time-out.
    bool Connect(Wire wire, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Opens the link without waiting for anything.
    bool OpenLink(Wire wire);
    // The connect button on an open link, then pumps until its pause is over and the link has
    // closed. False when it never closed.
    bool Disconnect(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Runs the UI thread's message handling until done() holds or the link time is up. done() is
    // looked at after every message and every few link milliseconds.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
    // Runs the UI thread's message handling for a while.
    void PumpFor(std::chrono::milliseconds time);
    // Waits, pumping, until the queue is empty, nothing is being marked and the device has seen
    // `polls` more idle polls in a row (every earlier change has then gone out).
    // Gives up early, answering false, once giveUp() holds.
    bool Settle(std::chrono::milliseconds timeout = std::chrono::seconds(10), int polls = 3,
                const std::function<bool()>& giveUp = {});

    // Runs fn as a UI-thread call and keeps the longest such call (see MaxUiMs); stops says that fn
    // stops the worker.
    void Ui(const std::function<void()>& fn, bool stops = false);
    // The longest UI-thread call or handler in link milliseconds, except those that stop the
    // worker, which wait for its transaction by design (MaxStopMs). On the stepped clock a call
    // that does not wait for another thread takes no link time at all.
    std::int64_t MaxUiMs() const { return maxUiMs_; }
    std::int64_t MaxStopMs() const { return maxStopMs_; }

    // The module's side of the network link, whichever way it runs.
    int TcpConnections();
    bool TcpClientConnected();
    void DropTcpConnection();
    bool WaitForTcpConnections(int n, std::chrono::milliseconds timeout);

    // Starts a firmware update from the bytes of a file over the open link, as the dialog does.
    bool StartFirmware(const std::vector<std::uint8_t>& file);

    // Items of the live data on the device that differ from the model's (model stored first;
    // the music inputs' crossover and settings items travel only with row sends and are compared
    // only when wholeRows; their names are never compared). Empty when they agree. Ends the worker
    // thread first (StartTransfer brings it back).
    std::vector<std::string> DeviceDiffersFromModel(bool wholeRows = false);

    // Every message the link posted or sent to the view, in order.
    std::vector<RigMessage> History() const;
    int CountMessages(unsigned msg) const;
    std::vector<std::pair<std::string, int>> Notices() const;
    // Requests on the wire, reduced to their header, from index `from` of the device's log.
    std::vector<std::string> Headers(std::size_t from = 0) const;

    // The UI thread's answer to a message of the link: the program's own, then the test's.
    void Handle(unsigned msg, std::intptr_t wParam, std::intptr_t lParam);
    // Runs after the handlers above for every message (a test's own windows).
    std::function<void(unsigned msg, std::intptr_t wParam, std::intptr_t lParam)> onMessage;

    // Every shared area back to its start-up state before any member (the model above all, whose
    // setters read SyncedFlag) is built.
    struct FreshWorld {
        FreshWorld();
    } fresh;
    const RigTime time;
    // Made before and gone after every member that starts a link thread.
    std::unique_ptr<SteppedLinkClock> stepped;
    devsim::SimDevice device;
    devsim::SimHidDevice hid{device};
    // The USB side runs the program's own HID link over a bus on which the simulated device is the
    // one amplifier, with in-use marks kept in memory.
    FakeHidBackend hidBus;
    MemorySettingsStore usbMarks;
    HidDevices devices{hidBus, usbMarks};
    devsim::SimStreamSocket stream{device};
    devsim::SimTcpServer server{device};
    PosixStreamSocket socket;
    FakeAdapters adapters;
    FakePinger pinger;
    CKTV_Data model;
    CKTVCommand command;
    ParameterTransfers transfers{command, model};
    KtvTransferPeer peer{command, [this] { return model.NextCommand(); }};
    TransferWorker worker{peer};
    // The view's message queue: posts wait for the UI thread's pump; a sent message blocks its
    // sender until the UI thread has run its handler (or a stop pumps it).
    RecordingViewPort port;
    RigHost host{*this};
    HidLink usb{devices, command, model, transfers, worker};
    RigFirmwareOps firmwareOps{*this};
    FirmwareUpdate firmware{firmwareOps};
    CNet_Socket net{time == RigTime::Stepped ? static_cast<StreamSocket&>(stream) : socket, adapters, pinger};
    ConnectionManager conn{command, model, worker, transfers, net, usb};
    MasterMute masterMute;
    RigReplyHost shown;
    DeviceReplies replies{shown, conn, command, transfers, model};
    std::uint16_t tcpPort = 0;

private:
    void NoteUiTime(std::int64_t ms, bool stop);
    // Ends the connect button's disconnect pause once link time has reached it, as the view's
    // timer does.
    void RunDueDisconnect();

    friend class RigHost;
    std::int64_t disconnectDueMs_ = -1;  // link time at which the pause ends; -1: none

    std::int64_t maxUiMs_ = 0;
    std::int64_t maxStopMs_ = 0;
};

// The device's frame for a request, reduced to "cmd slot class target item".
std::string HeaderText(const devsim::SimFrame& f);
