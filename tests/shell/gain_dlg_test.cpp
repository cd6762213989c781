// The level panel: its buttons, slider, edit and mute driven by synthetic input; what it posts to
// the view and writes into the level row; its keys. Then, in the running program against the
// simulated device, the level of every input source travels in the byte the one source map
// names, when shown and when sent.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <chrono>
#include <functional>

#include "controls/bit_button.h"
#include "controls/bitmap_slider.h"
#include "controls/combo_button.h"
#include "controls/control_prompt.h"
#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "core/reset_all.h"
#include "devsim/sim_device.h"
#include "devsim/sim_hid.h"
#include "devsim/sim_tcp_server.h"
#include "link/link_clock.h"
#include "link/link_state.h"
#include "model/shared_state.h"
#include "model/system_rows.h"
#include "platform/gui/timers.h"
#include "platform/os/tcp_socket.h"
#include "resources/gui_objects.h"
#include "resources/skin.h"
#include "platform/gui/control_messages.h"
#include "shell/dialog_messages.h"
#include "shell/gain_dlg.h"
#include "shell/tuner_app.h"
#include "shell/view_defaults.h"
#include "shell/view_dialogs.h"
#include "shell/view_messages.h"
#include "support/hid_fakes.h"
#include "support/link_fakes.h"
#include "support/model_world.h"
#include "support/ui/app_rig.h"
#include "support/ui/modal_support.h"
#include "support/ui/recording_view_ops.h"

namespace {

class GainPanelTest : public ::testing::Test, public WithControlsApp {
protected:
    void SetUp() override
    {
        ResetAll();
        InstallSkin();
        CreateGuiObjects();
        parent.resize(400, 60);
        parent.show();
        panel = new CGainDlg(view, &parent);
        panel->show();
        ProcessEvents();
        // SetUp draws the panel and the window's first paint may post to the parent, so the
        // recorded messages are cleared here and Posted() in each test sees only what that test's
        // input caused.
        parent.messages.clear();
    }
    void TearDown() override
    {
        // The handler set in ARefusedValueQueuesTheSlotEchoAndPostsNothing captures that test's
        // local counter by reference, so it is cleared before the counter goes out of scope.
        SetControlPromptHandler({});
        ResetAll();
    }
    // Collects the lParam of each WM_GAIN_CHANGED the parent recorded, in order; each step case
    // expects exactly one level, so messages already taken must not be returned again.
    std::vector<std::intptr_t> Posted()
    {
        std::vector<std::intptr_t> levels;
        for (const auto& m : parent.Take({WM_GAIN_CHANGED})) levels.push_back(m.lParam);
        return levels;
    }

    // The drag test advances this clock by hand, so the slider's timer runs only when the test
    // says so.
    SteppedTimerClock clock;
    RecordingViewOps view;
    RecordingWindow parent;
    CGainDlg* panel = nullptr;
};

// At the ends a step posts the same level again rather than nothing. For example, 0 stepped down
// posts 0 and 66 stepped up posts 66, while 30 gives 29 or 31. The level, the slider position and
// the posted value must all agree.
TEST_F(GainPanelTest, StepButtonsStopAtTheEnds)
{
    struct Case {
        int from;
        // A pointer to a member function, so one loop can drive either the up or the down button.
        CBitButton* (CGainDlg::*button)() const;
        int posted;
    };
    const Case cases[] = {{0, &CGainDlg::StepDownButton, 0},  {66, &CGainDlg::StepUpButton, 66},
                          {30, &CGainDlg::StepDownButton, 29}, {30, &CGainDlg::StepUpButton, 31}};
    for (const Case& c : cases) {
        panel->SetValue(c.from);
        (panel->*c.button)()->click();
        EXPECT_EQ(Posted(), std::vector<std::intptr_t>{c.posted}) << c.from;
        EXPECT_EQ(panel->Level(), c.posted);
        EXPECT_EQ(panel->SliderControl()->GetRawPos(), c.posted);
    }
}

// The edit shows level minus 60 in dB: 60 gives 0dB, 66 gives 6dB and 1 gives -59dB. Level 0 must
// show some non-empty off text rather than -60dB.
TEST_F(GainPanelTest, TheEditShowsDecibelsWithTheOffTextAtZero)
{
    struct Case {
        int level;
        const char* text;
    };
    for (const Case& c : {Case{60, "0dB"}, Case{66, "6dB"}, Case{1, "-59dB"}}) {
        panel->SetValue(c.level);
        EXPECT_EQ(panel->Edit()->text().toStdString(), c.text) << c.level;
    }
    panel->SetValue(0);
    EXPECT_NE(panel->Edit()->text(), QStringLiteral("-60dB"));
    EXPECT_FALSE(panel->Edit()->text().isEmpty());
}

TEST_F(GainPanelTest, TypingALevelPostsIt)
{
    panel->Edit()->setFocus();
    panel->Edit()->selectAll();
    // Each character is sent as a key click on the edit, after selectAll, so the typed text
    // replaces the old text.
    for (QChar ch : QStringLiteral("-12"))
        QTest::keyClick(panel->Edit(), ch.toLatin1());
    panel->setFocus();  // the edit commits when it loses the focus
    ProcessEvents();
    // -12 dB maps back to level 48 (that is, -12 + 60), which is both posted and set on the
    // slider.
    EXPECT_EQ(Posted(), std::vector<std::intptr_t>{48});
    EXPECT_EQ(panel->SliderControl()->GetRawPos(), 48);
}

TEST_F(GainPanelTest, DraggingTheSliderPostsWhereItIs)
{
    panel->SetValue(10);
    CBitmapSlider* s = panel->SliderControl();
    const QPoint from(s->PositionToPixel(10), s->height() / 2);
    const QPoint to(s->PositionToPixel(50), s->height() / 2);
    SendMouse(s, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    SendMouse(s, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    // The release comes only after the clock has moved one slider move-timer period, so any move
    // handling that waits on that timer has run first.
    clock.Advance(CBitmapSlider::MoveTimerMs);
    SendMouse(s, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    const std::vector<std::intptr_t> posted = Posted();
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back(), s->GetRawPos());
    // The pixel-to-position round trip may land one step off 50, so the test only requires the
    // last posted level to match wherever the slider actually stopped.
    EXPECT_NEAR(static_cast<double>(s->GetRawPos()), 50.0, 1.0);
    EXPECT_EQ(panel->Level(), s->GetRawPos());
    EXPECT_TRUE(panel->Edit()->hasFocus());
}

// Byte 6 of the level row holds the master level. Muting sets it to 0, tells the view to hold
// echoes and requests row 5 once; unmuting puts the earlier 1 back.
TEST_F(GainPanelTest, MuteWritesTheMasterByteAndAsksForTheLevelRow)
{
    SystemRows.levelRow[6] = 1;
    panel->MuteButton()->click();
    EXPECT_TRUE(panel->MuteChecked());
    EXPECT_EQ(SystemRows.levelRow[6], 0);
    EXPECT_EQ(view.Take(), (std::vector<std::string>{"echo hold", "request 5 1"}));
    panel->MuteButton()->click();
    EXPECT_FALSE(panel->MuteChecked());
    EXPECT_EQ(SystemRows.levelRow[6], 1);
    EXPECT_TRUE(Posted().empty());  // the mute is not a level change
}

TEST_F(GainPanelTest, ARefusedValueQueuesTheSlotEchoAndPostsNothing)
{
    // A slider range wider than the edit's: the spin asks, the user restores the device's values.
    int asked = 0;
    // Counts how often the prompt is shown and always answers yes, the choice that restores the
    // device's values.
    SetControlPromptHandler([&](const ControlPromptRequest&) {
        ++asked;
        return IDYES;
    });
    panel->SetRange(0, 80, false);
    panel->SliderControl()->SetPos(75);
    // The slider itself is held at 75, so the panel must refuse a value outside the edit's range
    // rather than post it.
    PostMessage(panel, WM_SLIDER_MOVING, CGainDlg::Slider, 75);  // as the slider does while held
    ProcessEvents();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(view.Take(), std::vector<std::string>{"slot echo"});
    EXPECT_TRUE(Posted().empty());
}

// Right moves the focus to control 1004 and Left to control 2817, both through the view. Escape
// takes the focus back to the panel itself, without a level change and without any view call.
TEST_F(GainPanelTest, KeysMoveTheFocusToTheOutputEditorAndEscapeToThePanel)
{
    panel->Edit()->setFocus();
    QTest::keyClick(panel->Edit(), Qt::Key_Right);
    ProcessEvents();
    QTest::keyClick(panel->Edit(), Qt::Key_Left);
    ProcessEvents();
    EXPECT_EQ(view.Take(), (std::vector<std::string>{"focus 1004", "focus 2817"}));
    panel->Edit()->setFocus();
    QTest::keyClick(panel->Edit(), Qt::Key_Escape);
    ProcessEvents();
    EXPECT_TRUE(panel->hasFocus());
    EXPECT_TRUE(Posted().empty());
    EXPECT_TRUE(view.Take().empty());
}

TEST_F(GainPanelTest, TheUnitListTellsTheParentItsEntry)
{
    panel->AddUnit(QStringLiteral("ms"));
    panel->AddUnit(QStringLiteral("cm"));
    // Entry 1 (cm) arrives at the parent as 2, the list index plus one.
    panel->Units()->OnDropListPicked(1);
    ProcessEvents();
    const auto picked = parent.Take({WM_DELAY_UNIT_PICKED});
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].lParam, 2);
}

// ---- in the running program

class GainInProgram : public ::testing::Test, protected WithControlsApp {
protected:
    void Start()
    {
        ASSERT_TRUE(rig_.Start());
        panel_ = rig_.GainPanel();
        ASSERT_NE(panel_, nullptr);
        ASSERT_TRUE(rig_.Connect());
    }
    bool PumpUntil(const std::function<bool()>& done) { return rig_.PumpUntil(done); }

    AppRig rig_;
    // These references bind to members of rig_, so rig_ must stay declared before them; it is then
    // already constructed when they are initialised.
    devsim::SimDevice& device_ = rig_.device;
    SteppedTimerClock& timers_ = *rig_.timers;
    CGainDlg* panel_ = nullptr;
};

TEST_F(GainInProgram, EachSourcesLevelIsShownAndSentInItsOwnByte)
{
    // Levels of sources 0, 1, 3, 2, 4 in bytes 2..6 of the input row.
    device_.SetRow(2, {3, 0, 10, 11, 12, 13, 14, 0});
    Start();
    CTunerView& view = rig_.View();
    EXPECT_EQ(panel_->Level(), 12) << "source 3's level, from byte 4";
    struct Case {
        int source, byte;
    };
    const Case cases[] = {{0, 2}, {1, 3}, {2, 5}, {3, 4}, {4, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // The device switches its source; its echo brings the source and the levels to the view.
        std::array<std::uint8_t, 8> row = device_.Row(2);
        row[0] = static_cast<std::uint8_t>(c.source);
        device_.SetRow(2, row);
        // The wait also requires the echo hold to be over, so the view has taken the new levels
        // before the panel is refreshed and compared.
        ASSERT_TRUE(PumpUntil([&] { return SystemRows.inputRow[0] == c.source && !view.EchoHold(); }));
        view.RefreshGainPanel();
        const std::array<std::uint8_t, 8> before = device_.Row(2);
        EXPECT_EQ(panel_->Level(), before[static_cast<std::size_t>(c.byte)]);
        panel_->StepUpButton()->click();
        // Each case bumps only its own byte once. By the time source 2 comes up, byte 5 is still
        // the 13 set at the start, and it must become 14 while bytes 2..6 for the other sources
        // and byte 0 stay unchanged.
        ASSERT_TRUE(PumpUntil([&] { return device_.Row(2)[static_cast<std::size_t>(c.byte)] == before[static_cast<std::size_t>(c.byte)] + 1; }));
        const std::array<std::uint8_t, 8> after = device_.Row(2);
        for (int b = 2; b <= 6; ++b)
            if (b != c.byte) { EXPECT_EQ(after[static_cast<std::size_t>(b)], before[static_cast<std::size_t>(b)]) << b; }
        EXPECT_EQ(after[0], c.source);
        timers_.Advance(1500);  // the echo hold ends
    }
    // The mute reaches the device's level row.
    ASSERT_EQ(device_.Row(5)[6], 1);
    panel_->MuteButton()->click();
    ASSERT_TRUE(PumpUntil([&] { return device_.Row(5)[6] == 0; }));
    rig_.Stop();
}

}  // namespace
