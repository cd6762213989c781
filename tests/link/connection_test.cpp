// Connection management: the connect button's decisions, the device and link-type menus, the
// close after a link failure, the end of a firmware update, the factory reset's connection test,
// the network connect and close, and the reconnect retries. The network side runs against the
// simulated device's WIFI module, on the rig's stepped link clock.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "link/connection.h"
#include "link/link_state.h"
#include "model/frame_builders.h"
#include "model/shared_state.h"
#include "model/system_rows.h"
#include "model/ui_text.h"
#include "protocol/firmware_messages.h"
#include "protocol/hid_messages.h"
#include "protocol/link_messages.h"
#include "protocol/model_messages.h"
#include "protocol/worker_messages.h"
#include "support/link_rig.h"

using namespace std::chrono_literals;

namespace {

// A USB side with a scripted list of free devices.
class FakeUsb : public UsbLinkOps {
public:
    std::vector<std::string> FreeDevices() override { return free; }
    bool ConnectUsbDevice(const std::string& path) override
    {
        connected.push_back(path);
        if (connectWorks) LinkType = LinkUsb;
        return connectWorks;
    }
    bool OpenFirstHidDevice() override
    {
        ++openFirst;
        return openWorks;
    }
    void StartUsbLink() override { ++starts; }
    void CloseUsbLink() override
    {
        ++closes;
        LinkType = LinkNone;
        DeviceConnected = 0;
    }
    std::vector<std::string> free;
    bool connectWorks = true;
    bool openWorks = true;
    std::vector<std::string> connected;
    int openFirst = 0, starts = 0, closes = 0;
};

class ConnectionTest : public ::testing::Test {
protected:
    // Connection management over the rig's worker and network, with the scripted USB side.
    ConnectionManager Manager() { return ConnectionManager(rig.command, rig.model, rig.worker, rig.transfers, rig.net, usb); }
    std::vector<std::string> NoticeTexts() const
    {
        std::vector<std::string> t;
        for (const auto& n : rig.Notices()) t.push_back(n.first);
        return t;
    }
    LinkRig rig;
    FakeUsb usb;
};

struct MenuCase {
    int freeDevices;
    bool reachable;
    std::vector<LinkMenuItem> menu;  // empty: no popup
    int directOpens;                 // ConnectUsbDevice calls
    LinkKind link;                   // LinkType afterwards
    const char* notice;              // null: no message box
};

TEST_F(ConnectionTest, ConnectButtonDecidesByFreeDevicesAndReachability)
{
    const MenuCase cases[] = {
        {1, true, {{LinkMenuUsb, "USB"}, {LinkMenuNetwork, "WIFI"}}, 0, LinkNone, nullptr},
        {3, true, {{6600, "USB1"}, {6601, "USB2"}, {6602, "USB3"}, {LinkMenuNetwork, "127.0.0.1"}}, 0, LinkNone, nullptr},
        {2, false, {{6600, "USB1"}, {6601, "USB2"}}, 0, LinkNone, nullptr},
        {1, false, {}, 1, LinkUsb, nullptr},
        {0, true, {}, 0, LinkNetwork, nullptr},
        {0, false, {}, 0, LinkNone, "No connection can be opened"},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.freeDevices) + (c.reachable ? " reachable" : " unreachable"));
        FakeUsb fake;
        for (int i = 0; i < c.freeDevices; ++i) fake.free.push_back("/dev/hidraw" + std::to_string(i));
        ConnectionManager conn(rig.command, rig.model, rig.worker, rig.transfers, rig.net, fake);
        rig.net.SetReachable(c.reachable);
        const std::size_t menus = rig.host.menus.size();
        const std::size_t notices = rig.Notices().size();
        StateFlags[StateHandshakePending] = 1;
        conn.ToggleConnection();
        // The handshake wait is cleared first (the network connect then awaits a new one).
        EXPECT_EQ(StateFlags[StateHandshakePending].load(), c.link == LinkNetwork ? 1 : 0);
        if (c.menu.empty()) {
            EXPECT_EQ(rig.host.menus.size(), menus);
        } else {
            ASSERT_EQ(rig.host.menus.size(), menus + 1);
            const auto& shown = rig.host.menus.back();
            ASSERT_EQ(shown.size(), c.menu.size());
            for (std::size_t i = 0; i < shown.size(); ++i) {
                EXPECT_EQ(shown[i].command, c.menu[i].command);
                EXPECT_EQ(shown[i].text, c.menu[i].text);
            }
        }
        EXPECT_EQ(static_cast<int>(fake.connected.size()), c.directOpens);
        EXPECT_EQ(LinkType.load(), c.link);
        const auto all = rig.Notices();
        if (c.notice) {
            ASSERT_EQ(all.size(), notices + 1);
            EXPECT_EQ(all.back(), std::make_pair(std::string(c.notice), 2000));
        } else {
            EXPECT_EQ(all.size(), notices);
        }
        // Back to no link for the next case (the view's timer would end the pause).
        if (DeviceConnected) conn.ToggleConnection();
        conn.FinishDisconnect();
        LinkType = LinkNone;
    }
}

TEST_F(ConnectionTest, DeviceMenuOpensTheChosenDevice)
{
    usb.free = {"/dev/hidraw4", "/dev/hidraw7"};
    ConnectionManager conn = Manager();
    rig.net.SetReachable(false);
    conn.ToggleConnection();  // the popup with USB1 and USB2
    conn.OnDeviceMenuItem(6601);
    ASSERT_EQ(usb.connected, std::vector<std::string>{"/dev/hidraw7"});
    // An item beyond the list the popup was built from opens nothing.
    conn.OnDeviceMenuItem(6605);
    EXPECT_EQ(usb.connected.size(), 1u);
    // A device that cannot be opened shows the USB failure text.
    usb.connectWorks = false;
    LinkType = LinkNone;
    conn.OnDeviceMenuItem(6600);
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{"Connection failure!"});
}

TEST_F(ConnectionTest, UsbItemWithoutADeviceLeavesTheWayOpenForTheNetwork)
{
    usb.openWorks = false;
    ConnectionManager conn = Manager();
    conn.OnLinkTypeUsb();
    EXPECT_EQ(usb.openFirst, 1);
    EXPECT_EQ(usb.starts, 0);
    EXPECT_EQ(LinkType.load(), LinkNone);
    EXPECT_EQ(rig.Notices().back(), std::make_pair(std::string("Connection failure!"), 2000));
    // The device is then found on the network: the automatic connect opens the TCP link.
    rig.net.SetReachable(true);
    conn.OnNetReachable();
    EXPECT_EQ(LinkType.load(), LinkNetwork);
    EXPECT_EQ(NetLinkUp.load(), 1);
    EXPECT_TRUE(rig.worker.Exists());
    ASSERT_TRUE(rig.PumpUntil([&] { return rig.CountMessages(WM_NET_CONNECTED) == 1; }, 5s));
    // The handshake and the version read were queued first, under the lock, with the link flag.
    ASSERT_TRUE(rig.device.WaitForFrames(2, 5s));
    EXPECT_EQ(rig.Headers(0).at(0), "A2 s0 c9 t204 i0");
    EXPECT_EQ(StateFlags[StateHandshakePending].load(), 0);  // the handshake reply arrived
    conn.ToggleConnection();
    conn.FinishDisconnect();
}

TEST_F(ConnectionTest, UsbItemOpensAndStartsTheLink)
{
    ConnectionManager conn = Manager();
    conn.OnLinkTypeUsb();
    EXPECT_EQ(LinkType.load(), LinkUsb);
    EXPECT_EQ(usb.starts, 1);
    EXPECT_TRUE(rig.Notices().empty());
}

TEST_F(ConnectionTest, NetworkConnectAnswersFalseSilentlyWhileAnotherLinkIsOpen)
{
    ConnectionManager conn = Manager();
    LinkType = LinkUsb;
    rig.net.SetReachable(true);
    conn.OnNetReachable();
    EXPECT_EQ(LinkType.load(), LinkUsb);
    EXPECT_TRUE(rig.Notices().empty());
    EXPECT_FALSE(rig.worker.Exists());
    EXPECT_EQ(rig.pinger.pings.load(), 0);
    rig.PumpFor(20ms);
    EXPECT_EQ(rig.CountMessages(WM_NET_CONNECTED), 0);
    EXPECT_TRUE(rig.net.IsReachable());
}

TEST_F(ConnectionTest, FailedNetworkConnectShowsTheWifiTextAndFreesTheLinkType)
{
    struct Case {
        bool reachable, pingAnswers, inSubnet;
    };
    for (const Case c : {Case{false, true, true}, Case{true, false, true}, Case{true, true, false}}) {
        rig.net.SetReachable(c.reachable);
        rig.pinger.answer = c.pingAnswers;
        rig.adapters.Set(c.inSubnet ? std::vector<NetAdapter>{{"127.0.0.1", "255.0.0.0"}}
                                    : std::vector<NetAdapter>{{"192.168.1.20", "255.255.255.0"}});
        const std::size_t notices = rig.Notices().size();
        EXPECT_FALSE(rig.conn.ConnectNetwork());
        EXPECT_EQ(LinkType.load(), LinkNone);
        EXPECT_EQ(DeviceConnected.load(), 0);
        ASSERT_EQ(rig.Notices().size(), notices + 1);
        EXPECT_EQ(rig.Notices().back(), std::make_pair(std::string("Connection failure!"), 2000));
    }
    EXPECT_FALSE(rig.worker.Exists());
    EXPECT_EQ(rig.TcpConnections(), 0);
}

TEST_F(ConnectionTest, DisconnectButtonReturnsAtOnceAndClosesTheSocketAfterThePause)
{
    ASSERT_TRUE(rig.Connect(Wire::Tcp));
    ASSERT_TRUE(rig.TcpClientConnected());
    const int connections = rig.TcpConnections();
    TransferBusy = 1;
    const std::int64_t start = LinkTime().NowMs();
    // The test thread holds link time while it runs: a press that waited for the pause on this
    // thread would have let it pass.
    rig.Ui([&] { rig.conn.ToggleConnection(); });
    EXPECT_EQ(LinkTime().NowMs(), start);
    EXPECT_TRUE(rig.conn.DisconnectPending());
    EXPECT_TRUE(rig.worker.StopRequested());
    EXPECT_EQ(DeviceConnected.load(), 0);
    EXPECT_EQ(SyncedFlag.load(), 0);
    EXPECT_EQ(LinkType.load(), LinkNetwork);
    EXPECT_EQ(rig.host.looks.back().text, "Not connected devices");
    // A second press in the pause opens nothing.
    rig.Ui([&] { rig.conn.ToggleConnection(); });
    EXPECT_TRUE(rig.host.menus.empty());
    EXPECT_EQ(rig.TcpConnections(), connections);

    rig.PumpFor(std::chrono::milliseconds(ConnectionManager::DisconnectPauseMs - 1));
    EXPECT_TRUE(rig.TcpClientConnected()) << "closed before the pause was over";
    EXPECT_EQ(LinkType.load(), LinkNetwork);

    ASSERT_TRUE(rig.PumpUntil([&] { return !rig.conn.DisconnectPending(); }, 5s));
    EXPECT_GE(LinkTime().NowMs() - start, ConnectionManager::DisconnectPauseMs);
    EXPECT_FALSE(rig.worker.Exists());
    EXPECT_EQ(LinkType.load(), LinkNone);
    EXPECT_EQ(NetLinkUp.load(), 0);
    EXPECT_EQ(DeviceConnected.load(), 0);
    EXPECT_EQ(TransferBusy.load(), 0);
    EXPECT_EQ(SyncedFlag.load(), 0);
    ASSERT_TRUE(rig.PumpUntil([&] { return !rig.TcpClientConnected(); }, 5s));
    const LinkLook look = rig.host.looks.back();
    EXPECT_EQ(look.text, "Not connected devices");
    EXPECT_TRUE(look.blink);
    EXPECT_TRUE(rig.Notices().empty());
    // The full stop restarted the reachability timer.
    EXPECT_TRUE(rig.net.PingThread().IsRunning());
    EXPECT_EQ(rig.TcpConnections(), connections);

    // LINK then connects and reads the device again.
    ASSERT_TRUE(rig.Connect(Wire::Tcp));
    ASSERT_TRUE(rig.Settle());
    EXPECT_TRUE(rig.DeviceDiffersFromModel().empty());
}

// A version reply still on its way when LINK closes the link is the answer of a link that has
// gone: it neither reads the device (which, unconnected, would report a failure) nor, when it
// does not match, opens a link again.
TEST_F(ConnectionTest, AVersionReplyOfAClosedLinkDecidesNothing)
{
    struct Case {
        const char* what;
        const char* version;
        bool afterClose;
    };
    const Case cases[] = {{"matching, in the pause", "VURI-BV1.00", false},
                          {"matching, after the close", "VURI-BV1.00", true},
                          {"refused, in the pause", "VURI-XV1.00", false},
                          {"refused, after the close", "VURI-XV1.00", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(rig.Connect(Wire::Hid));
        ASSERT_TRUE(rig.Settle());
        const int loaded = rig.shown.rowsLoaded.load();
        rig.Ui([&] { rig.conn.ToggleConnection(); });
        if (c.afterClose) {
            ASSERT_TRUE(rig.PumpUntil([&] { return LinkType == LinkNone; }, 5s));
        }
        std::memcpy(SystemRows.versionText, c.version, std::strlen(c.version));
        rig.Handle(WM_VERSION_RECEIVED, 0, 0);
        rig.PumpFor(std::chrono::milliseconds(2 * ConnectionManager::DisconnectPauseMs));
        EXPECT_TRUE(rig.Notices().empty()) << rig.Notices().front().first;
        EXPECT_EQ(LinkType.load(), LinkNone);
        EXPECT_EQ(DeviceConnected.load(), 0);
        EXPECT_FALSE(rig.worker.Exists());
        EXPECT_EQ(rig.shown.rowsLoaded.load(), loaded);
    }
}

// LINK pressed at seeded random moments, 50 ms to 2 s of link time apart, on both wires and with a
// device that answers at once or after 300 ms: presses that disconnect, that fall into the pause,
// into the handshake or into the full read. The link is consistent after every press and every
// wait; at the end LINK connects and reads the device, and the device's bytes equal the program's.
TEST(DisconnectPause, ManyPressesAtRandomMomentsEndConsistent)
{
    for (const Wire wire : {Wire::Hid, Wire::Tcp}) {
        for (const int delay : {0, 300}) {
            const std::uint32_t seed = 0xD15C0000u + static_cast<std::uint32_t>(delay) + (wire == Wire::Tcp ? 1u : 0u);
            SCOPED_TRACE(std::string(WireName(wire)) + ", device answers after " + std::to_string(delay) +
                         " ms, seed " + std::to_string(seed));
            LinkRig rig;
            ASSERT_TRUE(rig.Connect(wire));
            ASSERT_TRUE(rig.Settle());
            rig.device.SetDelay(delay);
            const LinkKind kind = wire == Wire::Hid ? LinkUsb : LinkNetwork;
            const auto consistent = [&]() -> ::testing::AssertionResult {
                if (rig.conn.DisconnectPending()) {
                    if (DeviceConnected || LinkType != kind || !rig.worker.StopRequested())
                        return ::testing::AssertionFailure() << "closing, yet connected " << DeviceConnected
                                                             << ", link type " << LinkType;
                } else if (LinkType == LinkNone) {
                    if (DeviceConnected || rig.worker.Exists())
                        return ::testing::AssertionFailure() << "no link, yet connected " << DeviceConnected
                                                             << ", worker " << rig.worker.Exists();
                } else if (!DeviceConnected || !rig.worker.Exists()) {
                    return ::testing::AssertionFailure() << "a link of type " << LinkType << " without its worker";
                }
                return ::testing::AssertionSuccess();
            };
            std::mt19937 random(seed);
            std::uniform_int_distribution<int> gap(50, 2000);
            for (int press = 0; press < 25; ++press) {
                SCOPED_TRACE("press " + std::to_string(press));
                rig.Ui([&] { rig.conn.ToggleConnection(); });
                ASSERT_TRUE(consistent());
                rig.PumpFor(std::chrono::milliseconds(gap(random)));
                ASSERT_TRUE(consistent());
            }
            ASSERT_TRUE(rig.PumpUntil([&] { return !rig.conn.DisconnectPending(); }, 5s));
            if (!DeviceConnected) {
                const int loaded = rig.shown.rowsLoaded.load();
                rig.Ui([&] { rig.conn.ToggleConnection(); });
                ASSERT_TRUE(rig.PumpUntil([&] { return rig.shown.rowsLoaded.load() > loaded; }, 60s));
            }
            ASSERT_TRUE(rig.Settle(60s));
            EXPECT_TRUE(rig.Notices().empty()) << rig.Notices().front().first;
            EXPECT_EQ(rig.CountMessages(WM_LINK_FAILED), 0);
            EXPECT_TRUE(rig.device.Violations().empty()) << rig.device.Violations().front();
            const std::vector<std::string> differ = rig.DeviceDiffersFromModel();
            EXPECT_TRUE(differ.empty()) << differ.front();
        }
    }
}

// A device that has stopped answering keeps the worker's receive waiting for its whole time-out:
// at the end of the pause the close cuts that wait short, so the window waits for no reply.
TEST_F(ConnectionTest, TheCloseAfterThePauseCutsAWaitOnTheWireShort)
{
    for (const Wire wire : {Wire::Hid, Wire::Tcp}) {
        SCOPED_TRACE(WireName(wire));
        ASSERT_TRUE(rig.Connect(wire));
        ASSERT_TRUE(rig.Settle());
        rig.device.SetStall(true);
        const std::size_t seen = rig.device.Log().size();
        // The request that will get no answer has just reached the device.
        ASSERT_TRUE(rig.PumpUntil([&] { return rig.device.Log().size() > seen; }, 5s));
        const std::int64_t start = LinkTime().NowMs();
        rig.Ui([&] { rig.conn.ToggleConnection(); });
        ASSERT_TRUE(rig.PumpUntil([&] { return LinkType == LinkNone; }, 10s));
        EXPECT_LT(LinkTime().NowMs() - start, ConnectionManager::DisconnectPauseMs + 50);
        EXPECT_LT(rig.MaxStopMs(), 50) << "the window waited for the worker's receive";
        EXPECT_FALSE(rig.worker.Exists());
        EXPECT_TRUE(rig.Notices().empty());
        rig.device.SetStall(false);
        if (wire == Wire::Tcp) {
            ASSERT_TRUE(rig.PumpUntil([&] { return !rig.TcpClientConnected(); }, 5s));
        }
        ASSERT_TRUE(rig.Connect(wire));
        ASSERT_TRUE(rig.Settle());
        EXPECT_TRUE(rig.DeviceDiffersFromModel().empty());
        ASSERT_TRUE(rig.Disconnect());
    }
}

// The worker waits on the socket for an answer that never comes when the pause ends (a USB wait
// goes in short slices and has seen the stop long before): it is stopped, its waits cut, and has
// left before the link is closed. No close pulls the socket away under a wait of its, and the
// transfer has stopped before the close clears the link's state.
TEST_F(ConnectionTest, TheCloseAfterThePauseRunsOnlyAfterTheWorkerHasLeft)
{
    ASSERT_TRUE(rig.Connect(Wire::Tcp));
    ASSERT_TRUE(rig.Settle());
    rig.device.SetStall(true);
    const std::size_t seen = rig.device.Log().size();
    ASSERT_TRUE(rig.PumpUntil([&] { return rig.device.Log().size() > seen; }, 5s));
    rig.host.calls.clear();
    ASSERT_TRUE(rig.Disconnect());
    const std::vector<std::string>& calls = rig.host.calls;
    const auto stopped = std::find(calls.begin(), calls.end(), "Stopped");
    const auto closed = std::find(calls.begin(), calls.end(), "ClearLinkWidgets");
    ASSERT_NE(stopped, calls.end());
    ASSERT_NE(closed, calls.end());
    EXPECT_LT(stopped - calls.begin(), closed - calls.begin()) << "the link closed while the worker ran";
    EXPECT_EQ(rig.stream.ClosesDuringWait(), 0) << "the socket was closed under the worker's receive";
    EXPECT_TRUE(rig.Notices().empty());

    rig.device.SetStall(false);
    ASSERT_TRUE(rig.Connect(Wire::Tcp));
    ASSERT_TRUE(rig.Settle());
    EXPECT_TRUE(rig.DeviceDiffersFromModel().empty());
}

TEST_F(ConnectionTest, LinkFailureClosesTheLinkAndClearsTheQueue)
{
    // Reported when nothing is connected (a second report of one failure): nothing happens.
    rig.conn.OnLinkFailed(0);
    EXPECT_TRUE(rig.Notices().empty());
    EXPECT_TRUE(rig.host.looks.empty());

    ASSERT_TRUE(rig.Connect(Wire::Tcp));
    rig.device.SetStall(true);
    rig.command.PushSendItem(BuildSystemWriteFrame(SysLevelRow, 0));
    rig.command.PushSendItem(BuildSystemWriteFrame(SysInputRow, 0));
    rig.conn.OnLinkFailed(2);
    EXPECT_FALSE(rig.worker.Exists());
    EXPECT_EQ(rig.command.Count(), 0);
    EXPECT_EQ(LinkType.load(), LinkNone);
    EXPECT_EQ(NetLinkUp.load(), 0);
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{"Connection failure!"});
    EXPECT_TRUE(rig.host.looks.back().blink);
    // The same failure reported again finds the link closed.
    rig.conn.OnLinkFailed(0);
    EXPECT_EQ(rig.Notices().size(), 1u);
}

TEST_F(ConnectionTest, LinkFailureDuringAFirmwareUpdateShowsBothTexts)
{
    ASSERT_TRUE(rig.Connect(Wire::Tcp));
    FirmwareMode = 1;
    rig.conn.OnLinkFailed(0);
    const auto notices = rig.Notices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0], std::make_pair(std::string("The firmware update failed"), 2001));
    EXPECT_EQ(notices[1], std::make_pair(std::string("Connection failure!"), 2000));
    EXPECT_EQ(rig.host.firmwareStatus, "The firmware update failed");
    EXPECT_EQ(FirmwareMode.load(), 0);
    EXPECT_EQ(LinkType.load(), LinkNone);
}

TEST_F(ConnectionTest, FirmwareEndClosesTheLinkOnlyForTheConfirmedEnd)
{
    ASSERT_TRUE(rig.Connect(Wire::Tcp));
    FirmwareMode = 1;
    for (int other : {0, 1, 56, 58}) rig.conn.OnFirmwareUpdateDone(other);
    EXPECT_TRUE(rig.worker.Exists());
    EXPECT_EQ(LinkType.load(), LinkNetwork);
    EXPECT_TRUE(rig.Notices().empty());
    rig.conn.OnFirmwareUpdateDone(static_cast<int>(FirmwareDoneCode));
    EXPECT_FALSE(rig.worker.Exists());
    EXPECT_EQ(FirmwareMode.load(), 0);
    EXPECT_EQ(LinkType.load(), LinkNone);
    EXPECT_EQ(rig.Notices(), (std::vector<std::pair<std::string, int>>{{"Update successfully", 2000}}));
}

TEST_F(ConnectionTest, FactoryResetStartsItsTimerEvenWithoutAConnection)
{
    struct Case {
        bool confirm, connected, timer;
        std::size_t notices;
    };
    for (const Case c : {Case{false, false, false, 0}, Case{true, false, true, 1}, Case{true, true, true, 0}}) {
        rig.host.calls.clear();
        const std::size_t before = rig.Notices().size();
        rig.host.confirmReset = c.confirm;
        DeviceConnected = c.connected ? 1 : 0;
        rig.conn.OnFactoryReset();
        const bool timer = std::find(rig.host.calls.begin(), rig.host.calls.end(), "Timer 10000 1000") != rig.host.calls.end();
        EXPECT_EQ(timer, c.timer);
        ASSERT_EQ(rig.Notices().size() - before, c.notices);
        if (c.notices) {
            EXPECT_EQ(rig.Notices().back(), std::make_pair(std::string("No connection can be opened"), 2000));
        }
    }
    DeviceConnected = 0;
}

TEST_F(ConnectionTest, LinkStateLooksByLanguage)
{
    struct Case {
        int language;
        bool connected;
        int bitmaps[3];
        std::string text;
    };
    const Case cases[] = {
        {1, true, {8741, 8750, 8750}, ConnectedTextCn},
        {1, false, {8751, 8740, 8740}, NotConnectedTextCn},
        {2, true, {1351, 1352, 1352}, UiText(ConnectedTextCn)},
        {2, false, {1353, 1354, 1354}, UiText(NotConnectedTextCn)},
        {0, true, {8743, 8752, 8752}, "Connected device"},
        {0, false, {8753, 8742, 8742}, "Not connected devices"},
    };
    for (const Case& c : cases) {
        LanguageFlag = c.language;
        rig.conn.ShowLinkState(c.connected);
        const LinkLook look = rig.host.looks.back();
        EXPECT_EQ(look.bitmaps[0], c.bitmaps[0]);
        EXPECT_EQ(look.bitmaps[1], c.bitmaps[1]);
        EXPECT_EQ(look.bitmaps[2], c.bitmaps[2]);
        EXPECT_EQ(look.text, c.text);
        EXPECT_EQ(look.blink, !c.connected);
    }
    // The Traditional text is a text of its own, not the Simplified bytes.
    EXPECT_NE(UiText(ConnectedTextCn), std::string(ConnectedTextCn));
    LanguageFlag = 0;
}

TEST_F(ConnectionTest, ReconnectRetriesTwiceThenGivesUp)
{
    ASSERT_TRUE(rig.Connect(Wire::Tcp));
    rig.host.calls.clear();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const int connections = rig.TcpConnections();
        rig.conn.OnReconnectRetry();
        EXPECT_TRUE(rig.WaitForTcpConnections(connections + 1, 5s)) << attempt;
        EXPECT_TRUE(rig.worker.Exists());
        EXPECT_EQ(LinkType.load(), LinkNetwork);
    }
    EXPECT_EQ(std::count(rig.host.calls.begin(), rig.host.calls.end(), "HideProgress"), 2);
    rig.conn.OnReconnectRetry();
    EXPECT_FALSE(rig.worker.Exists());
    EXPECT_EQ(LinkType.load(), LinkNone);
    // The network link's own failure text, although the link is already closed.
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{"Connection failure!"});

    // The count starts again with the next link; a reconnect that fails gives up at once.
    ASSERT_TRUE(rig.Connect(Wire::Tcp));
    rig.pinger.answer = false;
    rig.conn.OnReconnectRetry();
    EXPECT_FALSE(rig.worker.Exists());
    EXPECT_EQ(LinkType.load(), LinkNone);
    EXPECT_EQ(rig.Notices().size(), 2u);
}

TEST_F(ConnectionTest, AutomaticConnectStopsThePingTimer)
{
    rig.net.StartPing();
    ASSERT_TRUE(rig.PumpUntil([&] { return DeviceConnected.load() == 1 && rig.CountMessages(WM_NET_CONNECTED) == 1; }, 5s));
    ASSERT_TRUE(rig.PumpUntil([&] { return !rig.net.PingThread().IsRunning(); }, 5s));
    EXPECT_EQ(LinkType.load(), LinkNetwork);
    EXPECT_EQ(rig.CountMessages(WM_NET_REACHABLE), 1);
}

TEST_F(ConnectionTest, StartPageConnectOpensTheCurrentLinkType)
{
    ConnectionManager conn = Manager();
    LinkType = LinkUsb;
    usb.openWorks = false;
    conn.ConnectAndStart();
    EXPECT_EQ(rig.Notices().back(), std::make_pair(std::string("Connection failure!"), 2000));
    EXPECT_FALSE(rig.worker.Exists());

    usb.openWorks = true;
    conn.ConnectAndStart();
    EXPECT_EQ(DeviceConnected.load(), 1);
    EXPECT_TRUE(rig.worker.Exists());
    EXPECT_EQ(StateFlags[StateHandshakePending].load(), 1);  // the handshake is awaited
    rig.worker.StopTransfer(StopMode::Full);
    rig.command.ClearSendQueue();
    LinkType = LinkNone;

    LinkType = LinkNetwork;
    rig.net.SetReachable(true);
    conn.ConnectAndStart();  // the network connect refuses: a link type is already set
    EXPECT_FALSE(rig.worker.Exists());
}

// While the other opener (a firmware reconnect attempt left by its dialog) is at work, every road
// that opens a link returns at once and opens nothing; once it has ended, the same road opens one.
TEST_F(ConnectionTest, NoRoadOpensALinkWhileTheOtherOpenerIsAtWork)
{
    int steps = 0;  // the firmware start's own connect steps run
    std::intptr_t ticket = 0;
    struct Road {
        const char* what;
        int freeDevices;
        bool reachable;
        std::function<void(ConnectionManager&)> prepare;  // before the opener starts its work
        std::function<void(ConnectionManager&)> take;
    };
    const Road roads[] = {
        {"LINK with one device", 1, false, {}, [](ConnectionManager& c) { c.ToggleConnection(); }},
        {"LINK with the network", 0, true, {}, [](ConnectionManager& c) { c.ToggleConnection(); }},
        {"the device menu", 2, false, [](ConnectionManager& c) { c.ToggleConnection(); },
         [](ConnectionManager& c) { c.OnDeviceMenuItem(DeviceMenuFirst + 1); }},
        {"the link menu's USB item", 1, false, {}, [](ConnectionManager& c) { c.OnLinkTypeUsb(); }},
        {"the link menu's network item", 0, true, {}, [](ConnectionManager& c) { c.OnLinkTypeNetwork(); }},
        {"the automatic network connect", 0, true, {}, [](ConnectionManager& c) { c.OnNetReachable(); }},
        {"the start page", 1, false, [](ConnectionManager&) { LinkType = LinkUsb; },
         [](ConnectionManager& c) { c.ConnectAndStart(); }},
        {"the firmware dialog's network start", 0, true, {},
         [&](ConnectionManager& c) {
             c.StartNetConnect([&] { return ++steps > 0; }, [](bool) {}, ticket);
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        FakeUsb fake;
        for (int i = 0; i < road.freeDevices; ++i) fake.free.push_back("/dev/hidraw" + std::to_string(i));
        ConnectionManager conn(rig.command, rig.model, rig.worker, rig.transfers, rig.net, fake);
        bool atWork = false;
        conn.SetOtherOpener([&] { return atWork; });
        rig.net.SetReachable(road.reachable);
        steps = 0;
        const int pings = rig.pinger.pings.load();
        const std::size_t notices = rig.Notices().size();
        // Opens or connects the road began: USB opens, pings of a network connect, the start's steps.
        auto tries = [&] {
            return static_cast<int>(fake.connected.size()) + fake.openFirst + rig.pinger.pings.load() - pings + steps;
        };
        if (road.prepare) road.prepare(conn);
        const int linkType = LinkType.load();

        atWork = true;
        road.take(conn);
        EXPECT_EQ(tries(), 0);
        EXPECT_EQ(LinkType.load(), linkType);
        EXPECT_EQ(DeviceConnected.load(), 0);
        EXPECT_FALSE(conn.NetConnectPending());
        EXPECT_FALSE(rig.worker.Exists());
        EXPECT_EQ(rig.Notices().size(), notices);

        atWork = false;
        road.take(conn);
        EXPECT_GT(tries(), 0);
        // Back to no link for the next road.
        if (DeviceConnected) conn.ToggleConnection();
        conn.FinishDisconnect();
        rig.worker.StopTransfer(StopMode::Full);
        rig.command.ClearSendQueue();
        LinkType = LinkNone;
        DeviceConnected = 0;
    }
}

TEST_F(ConnectionTest, SettingsButtonTracksTheSettingsMenu)
{
    rig.conn.OnSettingsMenuButton();
    EXPECT_EQ(rig.host.calls, std::vector<std::string>{"SettingsMenu"});
}

TEST(LinkMessageIds, EveryMessageTheViewGetsHasItsOwnNumber)
{
    // 1324 and 1326 are numbers the view already uses for the device-item result and the output
    // editor's link groups.
    const std::vector<unsigned> ids = {
        WM_LINK_FAILED, WM_DEVICE_ITEM_RESULT, WM_NET_REACHABLE, WM_NET_CONNECTED, WM_RECONNECT_RETRY,
        WM_ROWS_READ_DONE, WM_PRESETS_READ_DONE, WM_SYSTEM_ROWS_CHANGED, WM_SYSTEM_BLOCK_RECEIVED, WM_TRANSFER_STEP,
        WM_EMPTY_REPLY, WM_VERSION_RECEIVED, WM_TRANSFER_PROGRESS, WM_FIRMWARE_UPDATE_DONE,
        WM_UPDATE_RECONNECT_RESULT, WM_UPDATE_RECONNECT_FAILED, WM_FIRMWARE_PROGRESS, WM_HID_DEVICE_CHANGE,
        WM_CLOSE_USB_HANDLES, WM_PRESET_NAME_CHANGED, 1326u};
    for (std::size_t i = 0; i < ids.size(); ++i)
        for (std::size_t j = i + 1; j < ids.size(); ++j) EXPECT_NE(ids[i], ids[j]) << i << " and " << j;
}

}  // namespace
