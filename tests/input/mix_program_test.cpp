// The input mixer in the running program against the simulated device: opened with the panel
// toggle, a row level changed by each of the five ways reaches the record, the live image, the
// channel's tile mark and the device; default routing from the tile's position menu reaches the
// device's row; every selection of an output channel moves the mixer along.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>

#include "controls/bit_button.h"
#include "controls/bitmap_slider.h"
#include "controls/num_edit.h"
#include "input/mix_in_put_com.h"
#include "input/mix_messages.h"
#include "model/ktv_data.h"
#include "model/ktv_out_data.h"
#include "model/mix_row_flow.h"
#include "model/mix_tables.h"
#include "model/parameter_image.h"
#include "model/view_selection.h"
#include "model/system_rows.h"
#include "output/out_route_dlg.h"
#include "output/phase_setting_dlg.h"
#include "output/output_tile_strip.h"
#include "resources/gui_objects.h"
#include "shell/tuner_view.h"
#include "support/ui/app_rig.h"
#include "support/ui/controls_support.h"
#include "support/ui/output_editor_support.h"

namespace {

// The output channel these tests select and edit; Start seeds its row n level as (4*5 + n*6) %
// 101, so row 3 starts at 38 and row 1 at 26.
constexpr int Channel = 4;

// Searches every action under the menu, submenus included, for the one whose data is
// SpeakerMenuCommandBase + position; returns nullptr when none carries that value.
QAction* MenuAction(QMenu& menu, int position) {
    for (QAction* a : menu.findChildren<QAction*>())
        if (a->data().isValid() && a->data().toInt() == SpeakerMenuCommandBase + position) return a;
    return nullptr;
}

// Each test gets a fresh rig; the tests that use panel call Start first, which fills it.
class MixInProgram : public ::testing::Test, protected WithControlsApp {
protected:
    // The device image and rows are set before the rig starts, so the program's first full read
    // loads these known bytes.
    void Start() {
        std::vector<std::uint8_t> image = rig.device.Image(0);
        // Each of the 12 channels gets 16 levels kept in 0..100 by the % 101; for example, channel
        // 0 row 1 is 6 and channel 11 row 16 is (55 + 96) % 101 = 50.
        for (int c = 0; c < 12; ++c)
            for (int n = 1; n <= 16; ++n) image[std::size_t(MixImageOffset(c, n))] = std::uint8_t((c * 5 + n * 6) % 101);
        rig.device.SetImage(0, image);
        rig.device.SetRow(2, {1, 0, 10, 11, 12, 13, 14, 0});  // high-level source: rows 1-10 editable
        // No speaker positions taken: every position is free on channel 4's menu.
        rig.device.SetRow(6, {0, 0, 0, 0, 0, 0, 0, 0});
        rig.device.SetRow(7, {0, 0, 0, 0, 0, 0, 0, 0});
        ASSERT_TRUE(rig.Start());
        ASSERT_TRUE(rig.Connect());
        // The view's mixer must be the real CMixInPutCom, because the tests reach its rows through
        // that class.
        panel = dynamic_cast<CMixInPutCom*>(&rig.View().Mix());
        ASSERT_NE(panel, nullptr) << "the view makes the real mixer";
        QWidget* top = rig.View().window();
        top->show();
        // The window is shown and made active so that later key clicks reach the focused edit.
        QApplication::setActiveWindow(top);
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    }
    // Assumes the view's tiles are an OutputTileStrip.
    OutputTileStrip& Strip() { return static_cast<OutputTileStrip&>(rig.View().Tiles()); }
    CKTV_OutData& Out(int c) { return *rig.View().Model().GetOutput(c); }
    // Reads the simulated device's own copy of a mix level, which the tests poll until the
    // program's write arrives.
    int DeviceByte(int c, int row) { return rig.device.Image(0)[std::size_t(MixImageOffset(c, row))]; }
    // Clicks the widget's centre, then runs pending events so the handlers have run before any
    // check.
    void Click(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
        ProcessEvents();
    }

    AppRig rig;
    CMixInPutCom* panel = nullptr;
};

TEST_F(MixInProgram, FiveWaysReachRecordImageTileAndDevice) {
    Start();
    CTunerView& view = rig.View();
    EXPECT_FALSE(panel->isVisible());
    // The panel toggle; the mixer starts hidden.
    Click(view.Button(2823));
    EXPECT_TRUE(panel->isVisible()) << "the panel toggle opens the mix page";
    Click(Strip().Tile(Channel)->ChannelButton());
    ASSERT_EQ(SelectedOutputChannel, Channel);
    // After the tile selects channel 4, the panel shows the seeded levels, for example row 3 at
    // 38.
    for (int n = 1; n <= 16; ++n) EXPECT_EQ(panel->Edit(n)->GetValue(), (Channel * 5 + n * 6) % 101) << "row " << n;

    // One user input: its trace name, the row it must change and the input itself.
    struct Way {
        const char* name;
        int row;
        std::function<void()> act;
    };
    // Each way works on its own row, so a write counted for one way cannot come from another; row
    // 1 starts at 26, so the row button turns it off.
    const Way ways[] = {
        {"edit", 3,
         [&] {
             CNumEdit* e = panel->Edit(3);
             QTest::mouseClick(e, Qt::LeftButton);
             e->selectAll();
             // Typing 250 puts a value past the range into row 3; Tab leaves the edit so the value
             // is taken.
             QTest::keyClicks(e, "250");
             QTest::keyClick(e, Qt::Key_Tab);
         }},
        {"spin", 5, [&] { QTest::keyClick(panel->Edit(5), Qt::Key_Down); }},
        {"step buttons", 9, [&] { panel->Minus(9)->click(); }},
        {"slider", 10,
         [&] {
             CBitmapSlider* s = panel->Slider(10);
             // A click 3 pixels from the slider's right end moves row 10 toward the top of its
             // range.
             QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(s->width() - 3, s->height() / 2));
         }},
        {"row button", 1, [&] { Click(panel->OnOff(1)); }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        const int before = Out(Channel).GetMixLevel(w.row);
        // Clearing the log first leaves only this way's frames for the write count below.
        rig.device.ClearLog();
        w.act();
        ProcessEvents();
        const int level = Out(Channel).GetMixLevel(w.row);
        EXPECT_NE(level, before) << "the way changed the level";
        EXPECT_EQ(panel->Edit(w.row)->GetValue(), level);
        // All 16 rows of the live image must match the record, not just the edited row.
        for (int n = 1; n <= 16; ++n)
            EXPECT_EQ(LiveParameterImage[std::size_t(MixImageOffset(Channel, n))], Out(Channel).GetMixLevel(n)) << n;
        EXPECT_EQ(Strip().Tile(Channel)->MixRowMark(w.row), level != 0);
        // The device write travels through the link, so the test pumps until the byte arrives.
        ASSERT_TRUE(rig.PumpUntil([&] { return DeviceByte(Channel, w.row) == level; }));
        const int item = MixItemOfRow(w.row);
        // Exactly one data-class 4 write for the row's item goes out, aimed at channel 4 and
        // carrying 8 bytes.
        int writes = 0;
        for (const auto& f : rig.device.Log())
            if (f.dataClass == 4 && f.item == item) {
                EXPECT_EQ(f.target, Channel);
                EXPECT_EQ(f.payload.size(), 8u);
                ++writes;
            }
        EXPECT_EQ(writes, 1);
    }
    EXPECT_EQ(Out(Channel).GetMixLevel(3), 100) << "250 is clamped";
    EXPECT_EQ(Out(Channel).GetMixLevel(1), 0) << "the row button switched row 1 off";
    // Channels 3 and 5 sit next to 4, and 0 is the first; their device bytes keep their seeded
    // levels.
    for (int c : {0, 3, 5})
        for (int n = 1; n <= 16; ++n) EXPECT_EQ(DeviceByte(c, n), (c * 5 + n * 6) % 101) << "untouched channel " << c;
    rig.Stop();
}

// The program opens on the output page: the mixer's rows and the tiles' phase dialogs are made at
// their first use, through a start and a full read, and then look as if made at once.
TEST_F(MixInProgram, PagesNotShownAtStartAreBuiltAtTheirFirstShow) {
    Start();
    EXPECT_FALSE(panel->isVisible());
    // The full read during Start left the hidden mixer's rows unbuilt, and no tile has made its
    // phase dialog yet.
    EXPECT_FALSE(panel->ControlsBuilt()) << "the hidden mixer built no rows at start or at the full read";
    for (int c = 0; c < 12; ++c) EXPECT_FALSE(Strip().Tile(c)->PhaseSettingsMade()) << "tile " << c;

    Click(rig.View().Button(2823));
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->ControlsBuilt()) << "the first show builds the rows";
    // A second mixer on the same model, built at once for the first input source, is the reference
    // that the lazily built panel must match in values, visibility and pixels.
    CMixInPutCom now(rig.View().Model());
    now.InitControls();
    now.ShowRowsForSource(SystemRows.inputRow[0]);
    for (int n = 1; n <= 16; ++n) {
        EXPECT_EQ(panel->Edit(n)->GetValue(), now.Edit(n)->GetValue()) << n;
        EXPECT_EQ(panel->Edit(n)->isHidden(), now.Edit(n)->isHidden()) << n;
    }
    EXPECT_TRUE(panel->grab().toImage() == now.grab().toImage()) << "drawn as a mixer built at once";

    // The first call makes the dialog and the second returns the same pointer.
    CPhaseSettingDlg* phase = Strip().Tile(3)->PhaseSettings();
    ASSERT_NE(phase, nullptr);
    EXPECT_TRUE(Strip().Tile(3)->PhaseSettingsMade());
    EXPECT_EQ(Strip().Tile(3)->PhaseSettings(), phase) << "made once";
    // A dialog made on its own for channel 3 is the reference image.
    CPhaseSettingDlg alone;
    alone.SetChannel(3, nullptr);
    EXPECT_TRUE(phase->grab().toImage() == alone.grab().toImage()) << "drawn for the tile's channel";
    rig.Stop();
}

TEST_F(MixInProgram, DefaultRoutingFromTheTileReachesTheDevice) {
    Start();
    Click(rig.View().Button(2823));
    Click(Strip().Tile(Channel)->ChannelButton());
    struct Case {
        int position;
        std::array<int, 16> levels;
    };
    // Expected levels for rows 1-16: position 1 puts 100 on rows 1, 11, 13 and 15, position 21
    // puts 50 on eight rows, and position 0 clears every row.
    const Case table[] = {
        {1, {100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 100, 0, 100, 0}},
        {16, {0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 100, 0, 100, 0, 100}},
        {21, {50, 50, 0, 0, 0, 0, 0, 0, 0, 0, 50, 50, 50, 50, 50, 50}},
        {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.position);
        // The hook stands in for the user's pick from the position menu; c stays valid while this
        // iteration runs.
        Strip().Tile(Channel)->trackMenu = [&](QMenu& m, QPoint) { return MenuAction(m, c.position); };
        Click(Strip().Tile(Channel)->PositionButton());
        // Waits until all 16 device bytes hold the case's levels, then checks that the panel shows
        // them too.
        ASSERT_TRUE(rig.PumpUntil([&] {
            for (int n = 1; n <= 16; ++n)
                if (DeviceByte(Channel, n) != c.levels[std::size_t(n - 1)]) return false;
            return true;
        }));
        for (int n = 1; n <= 16; ++n) EXPECT_EQ(panel->Edit(n)->GetValue(), c.levels[std::size_t(n - 1)]) << n;
    }
    rig.Stop();
}

TEST_F(MixInProgram, ALevelPastTheRangeFromTheDeviceIsAskedAboutAndShownClamped) {
    // This test starts the rig itself: channel 0 row 2 gets 150, past the 0..100 range, and row 16
    // gets 77 to show that loading goes on past it.
    std::vector<std::uint8_t> image = rig.device.Image(0);
    image[std::size_t(MixImageOffset(0, 2))] = 150;
    image[std::size_t(MixImageOffset(0, 16))] = 77;
    rig.device.SetImage(0, image);
    rig.device.SetRow(2, {1, 0, 10, 11, 12, 13, 14, 0});
    ASSERT_TRUE(rig.Start());
    // The answer is set up before Connect, because the question comes during the full read.
    RestoreAnswer no(false);  // the user answers No to the question
    ASSERT_TRUE(rig.Connect());
    panel = dynamic_cast<CMixInPutCom*>(&rig.View().Mix());
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(SelectedOutputChannel, 0);
    EXPECT_GE(no.Questions(), 1) << "the user is asked whether to restore the default data";
    // No: the row shows 100, the record keeps the device's byte, the rows after it are loaded.
    EXPECT_EQ(panel->Edit(2)->GetValue(), 100);
    EXPECT_EQ(Out(0).GetMixLevel(2), 150);
    EXPECT_EQ(panel->Edit(16)->GetValue(), 77);
    rig.Stop();
}

TEST_F(MixInProgram, EverySelectionMovesTheMixerAlong) {
    Start();
    CTunerView& view = rig.View();
    // From the output editor's side (its markers and keys go through the view's selection) and from
    // the mixer's own tile request: the mixer always shows the selected channel.
    for (int c : {7, 2, 11}) {
        // Channels 7 and 2 are selected through the view and 11 through the mixer's posted tile
        // request, with the channel as the first message argument.
        if (c == 11) PostMessage(panel, WM_MIX_TILE_CLICKED, c, 0);
        else view.SelectOutputChannel(c);
        ProcessEvents();
        ASSERT_EQ(SelectedOutputChannel, c);
        EXPECT_EQ(panel->State().ShownChannel(), c);
        // Row 2 shows the seeded value of the new channel, for example (7*5 + 12) % 101 = 47 for
        // channel 7.
        EXPECT_EQ(panel->Edit(2)->GetValue(), (c * 5 + 2 * 6) % 101);
    }
    // The mixer opens only now, so the three selections were made while it was hidden; the Up key
    // then edits row 4 of channel 11, the last one selected.
    Click(view.Button(2823));
    panel->Edit(4)->setFocus();
    ProcessEvents();
    QTest::keyClick(panel->Edit(4), Qt::Key_Up);
    ProcessEvents();
    const int level = Out(11).GetMixLevel(4);
    EXPECT_EQ(LiveParameterImage[std::size_t(MixImageOffset(11, 4))], level);
    EXPECT_EQ(Strip().Tile(11)->MixRowMark(4), level != 0);
    ASSERT_TRUE(rig.PumpUntil([&] { return DeviceByte(11, 4) == level; }));
    rig.Stop();
}

}  // namespace
