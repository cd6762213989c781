// The network connect with its ping and TCP connect on a thread of their own, as the program runs
// it: the UI thread is free while a silent device keeps the connect waiting, and what the view
// sees (link looks, notices, messages, the link's state) is what the connect in the caller showed.
// Everything runs on the rig's stepped link clock; a call on the test thread (the UI thread) that
// waits for the network would take link time, one that does not takes none.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "link/connection.h"
#include "link/link_clock.h"
#include "link/link_state.h"
#include "model/shared_state.h"
#include "protocol/link_messages.h"
#include "protocol/worker_messages.h"
#include "support/link_rig.h"

using namespace std::chrono_literals;

namespace {

// A device whose TCP port never answers the connect: Open waits out its whole limit (a closed
// socket ends the wait early, as a real one does).
class SilentSocket : public StreamSocket {
public:
    IoStatus Open(const std::string&, std::uint16_t, int connectTimeoutMs, int, int) override
    {
        std::unique_lock lock(mutex_);
        ++opens;
        closed_ = false;
        LinkWaitFor(cv_, lock, connectTimeoutMs, [this] { return closed_; });
        return IoStatus::TimedOut;
    }
    bool IsOpen() override { return false; }
    void Close() override
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        cv_.notify_all();
    }
    IoStatus SetReceiveTimeout(int) override { return IoStatus::Failed; }
    IoStatus Send(const std::uint8_t*, std::size_t) override { return IoStatus::Failed; }
    IoStatus Receive(std::uint8_t*, std::size_t, std::size_t& received) override
    {
        received = 0;
        return IoStatus::Failed;
    }
    std::atomic<int> opens{0};

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool closed_ = false;
};

// A ping that takes link time before it answers (a device slow to echo, or none at all).
class SlowPinger : public Pinger {
public:
    bool Ping(const std::string&, int timeoutMs, std::stop_token) override
    {
        LinkSleep(std::min<std::int64_t>(delayMs, timeoutMs));
        return answer && delayMs <= timeoutMs;
    }
    std::int64_t delayMs = 0;
    bool answer = true;
};

class NoUsb : public UsbLinkOps {
public:
    std::vector<std::string> FreeDevices() override { return free; }
    bool ConnectUsbDevice(const std::string& path) override
    {
        opened.push_back(path);
        return false;
    }
    bool OpenFirstHidDevice() override { return false; }
    void StartUsbLink() override {}
    void CloseUsbLink() override {}
    std::vector<std::string> free;
    std::vector<std::string> opened;
};

// The rig's worker and queue with a network side that never connects.
struct SilentWorld {
    explicit SilentWorld(LinkRig& rig, bool background, std::int64_t pingMs, bool pingAnswers)
        : rig(rig), net(socket, rig.adapters, pinger), conn(rig.command, rig.model, rig.worker, rig.transfers, net, usb)
    {
        pinger.delayMs = pingMs;
        pinger.answer = pingAnswers;
        net.SetReachable(true);
        conn.RunConnectsInBackground(background);
        rig.onMessage = [this](unsigned msg, std::intptr_t w, std::intptr_t l) {
            if (msg == WM_NET_CONNECT_DONE) conn.OnNetConnectDone(w, l);
        };
    }
    ~SilentWorld()
    {
        rig.onMessage = {};
        conn.EndNetConnect();
    }
    LinkRig& rig;
    SilentSocket socket;
    SlowPinger pinger;
    NoUsb usb;
    CNet_Socket net;
    ConnectionManager conn;
};

TEST(NetConnectInBackground, TheUiThreadIsFreeWhileASilentDeviceKeepsTheConnectWaiting)
{
    struct Case {
        const char* what;
        std::int64_t pingMs;
        bool pingAnswers;
        std::int64_t waits;  // link time from the click to the failure text
        int opens;
    };
    const Case cases[] = {
        {"ping answers, the TCP connect never does", 40, true, 40 + CNet_Socket::ConnectLimitMs, 1},
        {"the ping never answers", CNet_Socket::PingLimitMs + 1, true, CNet_Socket::PingLimitMs, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool background : {false, true}) {
            SCOPED_TRACE(background ? "in the background" : "in the caller");
            LinkRig rig;
            SilentWorld world(rig, background, c.pingMs, c.pingAnswers);
            const std::int64_t start = LinkTime().NowMs();
            rig.Ui([&] { world.conn.ToggleConnection(); });
            if (!background) {
                // The connect in the caller held the UI thread for the whole wait.
                EXPECT_GE(rig.MaxUiMs(), c.waits);
                EXPECT_EQ(rig.Notices().size(), 1u);
                continue;
            }
            EXPECT_EQ(rig.MaxUiMs(), 0);
            EXPECT_EQ(LinkType.load(), LinkNetwork);
            EXPECT_TRUE(world.conn.NetConnectPending());
            // The window goes on with its work while the connect waits; the connect button and the
            // device menu do nothing until it ends.
            world.usb.free = {"/dev/hidraw0"};
            ASSERT_FALSE(rig.PumpUntil([&] { return !rig.Notices().empty(); }, std::chrono::milliseconds(c.waits / 2)));
            rig.Ui([&] { world.conn.ToggleConnection(); });
            EXPECT_TRUE(world.usb.opened.empty());
            EXPECT_TRUE(rig.host.menus.empty());
            EXPECT_EQ(LinkType.load(), LinkNetwork);
            ASSERT_TRUE(rig.PumpUntil([&] { return !rig.Notices().empty(); }, 10s));
            EXPECT_EQ(LinkTime().NowMs() - start, c.waits);
            EXPECT_EQ(rig.MaxUiMs(), 0);
            EXPECT_EQ(rig.Notices(), (std::vector<std::pair<std::string, int>>{{"Connection failure!", 2000}}));
            EXPECT_EQ(world.socket.opens.load(), c.opens);
            EXPECT_EQ(LinkType.load(), LinkNone);
            EXPECT_EQ(DeviceConnected.load(), 0);
            EXPECT_FALSE(world.conn.NetConnectPending());
            EXPECT_FALSE(rig.worker.Exists());
            EXPECT_TRUE(rig.host.looks.empty());
        }
    }
}

TEST(NetConnectInBackground, AConnectEndedByTheShutDownFinishesNothing)
{
    LinkRig rig;
    SilentWorld world(rig, true, 0, true);
    rig.Ui([&] { world.conn.OnNetReachable(); });
    ASSERT_TRUE(world.conn.NetConnectPending());
    rig.PumpFor(100ms);
    // The shut-down waits for the attempt (the socket's close cuts the connect short).
    world.net.Close();
    world.conn.EndNetConnect();
    EXPECT_FALSE(world.conn.NetConnectPending());
    rig.PumpFor(5s);
    EXPECT_EQ(rig.CountMessages(WM_NET_CONNECT_DONE), 1);
    EXPECT_TRUE(rig.Notices().empty());
    EXPECT_EQ(rig.CountMessages(WM_NET_CONNECTED), 0);
    EXPECT_FALSE(rig.worker.Exists());
}

// What the view saw of one connect: link looks, notices and messages in order (the connect's own
// completion message left out), and the link's state once the first full read is in or the
// failure text shown.
struct Seen {
    std::vector<std::string> looks;
    std::vector<std::pair<std::string, int>> notices;
    std::vector<unsigned> messages;
    int linkType = 0, connected = 0, netUp = 0;
    std::vector<std::string> wire;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os)
{
    *os << "looks:";
    for (const auto& l : s.looks) *os << " [" << l << "]";
    *os << " notices:";
    for (const auto& n : s.notices) *os << " [" << n.first << "]";
    *os << " messages:";
    for (unsigned m : s.messages) *os << " " << m;
    *os << " link " << s.linkType << " connected " << s.connected << " up " << s.netUp << " frames " << s.wire.size();
}

enum class How { Button, Reachable, Menu };
struct OutcomeCase {
    const char* what;
    How how;
    bool pingAnswers, inSubnet;
};

Seen ConnectOnce(const OutcomeCase& c, bool background)
{
    LinkRig rig;
    rig.conn.RunConnectsInBackground(background);
    rig.onMessage = [&rig](unsigned msg, std::intptr_t w, std::intptr_t l) {
        if (msg == WM_NET_CONNECT_DONE) rig.conn.OnNetConnectDone(w, l);
    };
    if (rig.hid.IsPresent()) rig.hid.Unplug();
    rig.net.SetReachable(true);
    rig.pinger.answer = c.pingAnswers;
    if (!c.inSubnet) rig.adapters.Set({{"192.168.1.20", "255.255.255.0"}});
    rig.Ui([&] {
        if (c.how == How::Button) rig.conn.ToggleConnection();
        else if (c.how == How::Reachable) rig.conn.OnNetReachable();
        else rig.conn.OnLinkTypeNetwork();
    });
    const bool done =
        rig.PumpUntil([&] { return rig.shown.rowsLoaded > 0 || !rig.Notices().empty(); }, 10s);
    EXPECT_TRUE(done);
    rig.PumpFor(20ms);
    Seen s;
    for (const LinkLook& l : rig.host.looks) s.looks.push_back(l.text);
    s.notices = rig.Notices();
    for (const RigMessage& m : rig.History())
        if (m.msg != WM_NET_CONNECT_DONE) s.messages.push_back(m.msg);
    s.linkType = LinkType.load();
    s.connected = DeviceConnected.load();
    s.netUp = NetLinkUp.load();
    s.wire = rig.Headers();
    rig.onMessage = {};
    return s;
}

TEST(NetConnectInBackground, TheViewSeesWhatTheConnectInTheCallerShowed)
{
    const OutcomeCase cases[] = {
        {"connect button, the device answers", How::Button, true, true},
        {"found reachable, the device answers", How::Reachable, true, true},
        {"link-type menu, the device answers", How::Menu, true, true},
        {"connect button, no ping answer", How::Button, false, true},
        {"found reachable, no ping answer", How::Reachable, false, true},
        {"link-type menu, address outside every subnet", How::Menu, true, false},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Seen inCaller = ConnectOnce(c, false);
        const Seen inBackground = ConnectOnce(c, true);
        EXPECT_EQ(inBackground, inCaller);
        // The cases do what they say: a read, or the WIFI failure text.
        if (c.pingAnswers && c.inSubnet) {
            EXPECT_EQ(inBackground.looks, std::vector<std::string>{"Connected device"});
            EXPECT_TRUE(inBackground.notices.empty());
            EXPECT_EQ(inBackground.linkType, LinkNetwork);
            EXPECT_EQ(std::count(inBackground.messages.begin(), inBackground.messages.end(), WM_NET_CONNECTED),
                      c.how == How::Reachable ? 1 : 0);
            EXPECT_FALSE(inBackground.wire.empty());
        } else {
            EXPECT_EQ(inBackground.notices, (std::vector<std::pair<std::string, int>>{{"Connection failure!", 2000}}));
            EXPECT_EQ(inBackground.linkType, LinkNone);
            EXPECT_TRUE(inBackground.wire.empty());
        }
    }
}

}  // namespace

namespace {

// The reconnect of an open network link (WM_RECONNECT_RETRY) as the program runs it, on the rig's
// device over its WIFI module: what the link and the view end with.
struct Reconnected {
    std::vector<std::pair<std::string, int>> notices;
    int hides = 0;
    int linkType = 0, connected = 0;
    bool worker = false;
    int tcpConnections = 0;
    bool operator==(const Reconnected&) const = default;
};

void PrintTo(const Reconnected& r, std::ostream* os)
{
    *os << "notices:";
    for (const auto& n : r.notices) *os << " [" << n.first << "]";
    *os << " hides " << r.hides << " link " << r.linkType << " connected " << r.connected << " worker " << r.worker
        << " connections " << r.tcpConnections;
}

Reconnected ReconnectOnce(bool silent, bool background)
{
    LinkRig rig;
    EXPECT_TRUE(rig.Connect(Wire::Tcp));
    rig.conn.RunConnectsInBackground(background);
    rig.host.calls.clear();
    rig.stream.SetSilent(silent);
    const std::int64_t start = LinkTime().NowMs();
    rig.Ui([&] { rig.conn.OnReconnectRetry(); }, true);
    const std::int64_t held = LinkTime().NowMs() - start;
    if (!background) {
        // The reconnect in the caller held the UI thread for its pause and its connect.
        EXPECT_GE(held, ConnectionManager::DisconnectPauseMs + (silent ? CNet_Socket::ConnectLimitMs : 0));
    } else {
        // Back at once (the worker's thread ended, not even the pause waited for), with the
        // reconnect under way; the window handles what is posted to it meanwhile.
        EXPECT_LT(held, ConnectionManager::DisconnectPauseMs);
        EXPECT_TRUE(rig.conn.NetConnectPending());
        constexpr unsigned Probe = 0x7FF0;  // a message no part of the link knows
        bool probed = false;
        rig.onMessage = [&probed](unsigned msg, std::intptr_t, std::intptr_t) { probed |= msg == Probe; };
        MainViewPort().PostToView(Probe, 0, 0);
        EXPECT_TRUE(rig.PumpUntil([&] { return probed; }, 10s));
        rig.onMessage = {};
        EXPECT_TRUE(rig.conn.NetConnectPending());
        EXPECT_LT(LinkTime().NowMs() - start, ConnectionManager::DisconnectPauseMs);
        // A second request while the first waits adds nothing.
        rig.Ui([&] { rig.conn.OnReconnectRetry(); }, true);
        EXPECT_TRUE(rig.PumpUntil([&] { return !rig.conn.NetConnectPending(); }, 10s));
        EXPECT_EQ(rig.MaxUiMs(), 0);
    }
    if (!silent) {
        EXPECT_TRUE(rig.Settle());  // the link carries traffic again
    }
    rig.PumpFor(20ms);
    Reconnected r;
    r.notices = rig.Notices();
    r.hides = static_cast<int>(std::count(rig.host.calls.begin(), rig.host.calls.end(), "HideProgress"));
    r.linkType = LinkType.load();
    r.connected = DeviceConnected.load();
    r.worker = rig.worker.Exists();
    r.tcpConnections = rig.TcpConnections();
    EXPECT_EQ(rig.stream.SilentConnects(), silent ? 1 : 0);
    return r;
}

TEST(NetConnectInBackground, AReconnectLeavesTheWindowFreeAndEndsAsInTheCaller)
{
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "the device is silent" : "the device answers");
        const Reconnected inCaller = ReconnectOnce(silent, false);
        const Reconnected inBackground = ReconnectOnce(silent, true);
        EXPECT_EQ(inBackground, inCaller);
        if (silent) {
            EXPECT_EQ(inBackground.notices, (std::vector<std::pair<std::string, int>>{{"Connection failure!", 2000}}));
            EXPECT_EQ(inBackground.linkType, LinkNone);
            EXPECT_FALSE(inBackground.worker);
        } else {
            EXPECT_TRUE(inBackground.notices.empty());
            EXPECT_EQ(inBackground.hides, 1);
            EXPECT_EQ(inBackground.linkType, LinkNetwork);
            EXPECT_TRUE(inBackground.worker);
            EXPECT_EQ(inBackground.tcpConnections, 2);
        }
    }
}

TEST(NetConnectInBackground, ALinkClosedWhileItsReconnectWaitsStaysClosed)
{
    LinkRig rig;
    ASSERT_TRUE(rig.Connect(Wire::Tcp));
    rig.conn.RunConnectsInBackground(true);
    rig.Ui([&] { rig.conn.OnReconnectRetry(); }, true);
    ASSERT_TRUE(rig.conn.NetConnectPending());
    // A failure reported before the reconnect closes the link under it.
    rig.Ui([&] { rig.conn.OnLinkFailed(0); }, true);
    EXPECT_EQ(LinkType.load(), LinkNone);
    ASSERT_TRUE(rig.PumpUntil([&] { return !rig.conn.NetConnectPending(); }, 10s));
    rig.PumpFor(100ms);
    EXPECT_EQ(LinkType.load(), LinkNone);
    EXPECT_EQ(DeviceConnected.load(), 0);
    EXPECT_FALSE(rig.worker.Exists());
    EXPECT_FALSE(rig.TcpClientConnected());
    EXPECT_EQ(rig.Notices().size(), 1u);
}

}  // namespace
