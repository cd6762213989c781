// LINK on an open link: the window answers at once. The worker is told to stop at the press; the
// link itself stays open for the pause of 500 ms that lets a transaction in progress end, and
// closes when the view's timer says the pause is over. Meanwhile the LINK button and the status
// text show "not connected", LINK opens nothing, and an edit stays in the window without reaching
// the device. Afterwards LINK connects and reads the device, whose bytes then equal the window's.
// Then LINK pressed many times at random moments, also against a device that answers late.
#include <QString>

#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include "controls/bit_button.h"
#include "controls/num_edit.h"
#include "link/link_state.h"
#include "model/ktv_data.h"
#include "model/ktv_out_data.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/view_selection.h"
#include "output/output_dlg.h"
#include "resources/output_template.h"
#include "shell/link_status_text.h"
#include "shell/tuner_view.h"
#include "support/ui/journey.h"
#include "support/ui/output_editor_support.h"

namespace {

constexpr int LinkButton = 1413;
constexpr int NotConnectedBitmap = 8753;  // the English look of LINK without a link

class LinkPauseJourney : public Journey {
protected:
    DeviceLink& Link() { return View().Link(); }
    bool WireOpen()
    {
        return GetParam().wire == Wire::Hid ? Link().devices.IsOpen() : rig->server.ClientConnected();
    }
    LinkKind Kind() const { return GetParam().wire == Wire::Hid ? LinkUsb : LinkNetwork; }
    // The window's timers and the link's time both move on by ms. A thread of the link's own sleeps
    // through the link clock, so link time reaches the end whatever else waits.
    void Pass(int ms)
    {
        std::atomic<bool> slept{false};
        std::thread sleeper = StartLinkThread([&] {
            LinkSleep(ms);
            slept = true;
        });
        const std::int64_t start = rig->linkClock->NowMs();
        std::int64_t stepped = 0;
        const bool passed = rig->PumpUntil(
            [&] {
                const std::int64_t gone = std::min<std::int64_t>(ms, rig->linkClock->NowMs() - start);
                if (gone > stepped) {
                    rig->timers->Advance(static_cast<int>(gone - stepped));
                    stepped = gone;
                }
                return slept.load();
            },
            30);
        sleeper.join();
        EXPECT_TRUE(passed) << "link time stood still";
        if (stepped < ms) rig->timers->Advance(static_cast<int>(ms - stepped));
    }
    // What must hold whenever the window is between events.
    ::testing::AssertionResult Consistent()
    {
        const ConnectionManager& conn = Link().conn;
        if (conn.DisconnectPending()) {
            if (DeviceConnected || LinkType == LinkNone)
                return ::testing::AssertionFailure() << "a closing link shows connected " << DeviceConnected
                                                     << ", link type " << LinkType;
            return ::testing::AssertionSuccess();
        }
        if (DeviceConnected && LinkType != Kind())
            return ::testing::AssertionFailure() << "connected with link type " << LinkType;
        if (LinkType == LinkNone && (DeviceConnected || Link().worker.Exists() || Link().devices.IsOpen()))
            return ::testing::AssertionFailure() << "no link, yet connected " << DeviceConnected << ", worker "
                                                 << Link().worker.Exists() << ", device open "
                                                 << Link().devices.IsOpen();
        return ::testing::AssertionSuccess();
    }
    // LINK at seeded random moments, 50 ms to 2 s apart on both clocks: presses that disconnect,
    // that fall into a pause, into a connect or into a full read.
    void PressAtRandom(std::uint32_t seed, int presses)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> gap(50, 2000);
        for (int i = 0; i < presses; ++i) {
            SCOPED_TRACE("press " + std::to_string(i));
            Click(View().Button(LinkButton));
            ASSERT_TRUE(Consistent());
            Pass(gap(random));
            ASSERT_TRUE(Consistent());
            ASSERT_TRUE(rig->boxes.empty()) << rig->boxes.front().text;
        }
    }
    // LINK until the program has connected and read the device again.
    ::testing::AssertionResult Reconnect()
    {
        if (!rig->PumpUntil([&] { return !Link().conn.DisconnectPending() && !Link().conn.NetConnectPending(); }))
            return ::testing::AssertionFailure() << "a close or connect never ended";
        if (!DeviceConnected) Click(View().Button(LinkButton));
        if (!rig->PumpUntil([&] { return rig->Connected(); }))
            return ::testing::AssertionFailure() << "LINK never connected and read the device";
        return ::testing::AssertionSuccess();
    }
};

TEST_P(LinkPauseJourney, LinkAnswersAtOnceAndTheLinkClosesAfterItsPause)
{
    int menus = 0;
    View().trackMenu = [&menus](QMenu&, QPoint) -> QAction* {
        ++menus;
        return nullptr;
    };
    COutputDlg* editor = Editor();
    ASSERT_NE(editor, nullptr);
    const int channel = SelectedOutputChannel;
    const std::vector<std::uint8_t> before = rig->device.Image(0);
    const int connections = rig->server.Connections();

    // The press returns with the window's clock where it was: nothing on this thread waited for
    // the pause.
    const std::int64_t pressed = rig->timers->NowMs();
    Click(View().Button(LinkButton));
    EXPECT_EQ(rig->timers->NowMs(), pressed);
    EXPECT_TRUE(Link().conn.DisconnectPending());
    EXPECT_EQ(DeviceConnected.load(), 0);
    EXPECT_EQ(LinkType.load(), Kind()) << "the link closes only after the pause";
    EXPECT_TRUE(WireOpen());
    EXPECT_EQ(View().LinkText()->Text(), QStringLiteral("Not connected devices"));
    EXPECT_TRUE(View().LinkText()->Blinking());
    EXPECT_EQ(View().Button(LinkButton)->CurrentLook().bitmap, static_cast<unsigned>(NotConnectedBitmap));

    // An edit in the pause stays in the window, as without a link.
    TypeInto(editor->Edit(output_layout::Gain), editor->Edit(output_layout::Gain)->text() == "-6.0" ? "-3.0" : "-6.0");
    const int edited = View().Model().GetOutput(channel)->GetGain();
    EXPECT_NE(edited, ReadI16(before.data() + OutputRowStart(channel) + OutRow::Gain));

    // LINK again in the pause opens nothing.
    Click(View().Button(LinkButton));
    EXPECT_TRUE(Link().conn.DisconnectPending());
    EXPECT_EQ(menus, 0);

    rig->timers->Advance(ConnectionManager::DisconnectPauseMs - 1);
    ProcessEvents();
    EXPECT_EQ(LinkType.load(), Kind());
    EXPECT_TRUE(WireOpen()) << "closed before the pause was over";

    rig->timers->Advance(1);
    ProcessEvents();
    EXPECT_FALSE(Link().conn.DisconnectPending());
    EXPECT_EQ(LinkType.load(), LinkNone);
    EXPECT_FALSE(Link().worker.Exists());
    EXPECT_TRUE(rig->PumpUntil([&] { return !WireOpen(); }));
    EXPECT_EQ(rig->server.Connections(), connections) << "LINK in the pause connected";
    EXPECT_EQ(rig->device.Image(0), before) << "the edit in the pause reached the device";
    EXPECT_TRUE(rig->boxes.empty()) << rig->boxes.front().text;
    EXPECT_TRUE(Consistent());

    ASSERT_TRUE(Reconnect());
    ASSERT_TRUE(Settled("LINK after the pause"));
    EXPECT_EQ(editor->Edit(output_layout::Gain)->GetValue(), ReadI16(before.data() + OutputRowStart(channel) + OutRow::Gain))
        << "the window shows the device's level again";
}

// Over TCP the program's real socket waits outside the link clock, so a device that answers late
// would hold link time for each of its socket's time-outs; the link's own stress test runs the
// late device on both wires.
TEST_P(LinkPauseJourney, ManyPressesAtRandomMomentsEndWithTheDeviceRead)
{
    View().trackMenu = [](QMenu&, QPoint) -> QAction* { return nullptr; };
    const std::vector<int> delays = GetParam().wire == Wire::Hid ? std::vector<int>{0, 300} : std::vector<int>{0};
    for (const int delay : delays) {
        SCOPED_TRACE("device answers after " + std::to_string(delay) + " ms");
        rig->device.SetDelay(delay);
        PressAtRandom(0x5EED0000u + static_cast<std::uint32_t>(delay), 30);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Reconnect());
        EXPECT_TRUE(rig->boxes.empty()) << rig->boxes.front().text;
        ASSERT_TRUE(Settled("LINK pressed at random"));
    }
}

INSTANTIATE_JOURNEY(LinkPauseJourney);

}  // namespace
