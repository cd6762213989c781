// The level-and-delay page in the running program against the simulated device: what a level, a
// switch, a source and a linked delay step on the page put into the device, and that nothing else
// is written.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "controls/bit_button.h"
#include "controls/btn_png.h"
#include "controls/num_edit.h"
#include "model/input_choice.h"
#include "model/ktv_data.h"
#include "model/parameter_image.h"
#include "model/speaker_positions.h"
#include "model/system_rows.h"
#include "output/level_delay_dlg.h"
#include "protocol/device_frame.h"
#include "shell/tuner_view.h"
#include "shell/view_dialogs.h"
#include "support/ui/app_rig.h"
#include "support/ui/controls_support.h"
#include "support/ui/typing.h"

namespace {

using Page = CLevel_Delay_Dlg;

// SetUp writes known values into the device before connecting, then builds the page from the
// connected view's model, so every check compares the device against these seeds.
class LevelDelayOnDevice : public ::testing::Test, protected WithControlsApp {
protected:
    void SetUp() override {
        std::vector<std::uint8_t> image = rig.device.Image(0);
        // Gains of 300 + 10c and delays of 100 + 10c differ per channel, so a write to the wrong
        // channel shows up.
        for (int c = 0; c < 12; ++c) {
            WriteI16(image.data() + OutputRowStart(c) + OutRow::Gain, 300 + 10 * c);
            WriteI16(image.data() + OutputRowStart(c) + OutRow::Delay, 100 + 10 * c);
            image[std::size_t(OutputRowStart(c) + OutRow::On)] = 1;
        }
        rig.device.SetImage(0, image);
        // Front left three-way, front right two-way, rear left pair, mono subwoofer.
        rig.device.SetRow(6, {1, 2, 3, 7, 9, 13, 14, 24});
        rig.device.SetRow(7, {0, 0, 0, 0, 0, 0, 0, 0});
        // Row 5 starts with a master level of 50 at index 0 and the master switch on at index 6,
        // which the master test checks.
        rig.device.SetRow(5, {50, 0, 0, 0, 0, 0, 1, 0});
        ASSERT_TRUE(rig.Start());
        ASSERT_TRUE(rig.Connect());
        page = std::make_unique<Page>(&rig.View().Model(), ops);
        // RefreshAll must succeed with these seeds before any test runs.
        ASSERT_TRUE(page->RefreshAll());
        page->show();
        // The page must be the active window so that typed keys and focus changes reach its edits.
        QApplication::setActiveWindow(page.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    }
    void TearDown() override {
        page.reset();
        rig.Stop();
    }
    // Reads one field of channel c straight from the device image: a 16-bit value by default, or a
    // single byte when word is false, as for the On switch.
    int DeviceOutput(int c, int field, bool word = true) {
        const std::vector<std::uint8_t> image = rig.device.Image(0);
        const std::uint8_t* p = image.data() + OutputRowStart(c) + field;
        return word ? ReadI16(p) : *p;
    }
    // The frames written since `from`, without the idle polls.
    std::vector<devsim::SimFrame> WrittenSince(std::size_t from) {
        std::vector<devsim::SimFrame> out;
        const std::vector<devsim::SimFrame> log = rig.device.Log();
        for (std::size_t i = from; i < log.size(); ++i) {
            const devsim::SimFrame& f = log[i];
            // The idle polls, and the preset name the change scan sends after the first edit.
            if (f.dataClass == ClassSystem && (f.target == SysPoll || f.target == SysPresetName)) continue;
            // Frames with any other command are dropped, so only writes are checked.
            if (f.command == FrameCmdWrite) out.push_back(f);
        }
        return out;
    }
    void Type(CNumEdit* edit, const QString& text) { TypeAndLeave(edit, text, page.get()); }

    AppRig rig;
    ViewDialogOps ops;
    std::unique_ptr<Page> page;
};

TEST_F(LevelDelayOnDevice, AnOutputLevelReachesItsChannelOnly) {
    std::size_t from = rig.device.Log().size();
    Type(page->Edit(Page::OutputEdit + 2), QStringLiteral("-12"));
    // -12 typed for channel 2 reaches the device as 480; the loop then confirms the other eleven
    // gains kept their seeds.
    ASSERT_TRUE(rig.PumpUntil([&] { return DeviceOutput(2, OutRow::Gain) == 480; }));
    for (int c = 0; c < 12; ++c)
        if (c != 2) {
            EXPECT_EQ(DeviceOutput(c, OutRow::Gain), 300 + 10 * c) << c;
        }
    std::vector<devsim::SimFrame> sent = WrittenSince(from);
    ASSERT_FALSE(sent.empty());
    // Every write after the edit must name the output class, target 2 and the basic item, so no
    // other channel or item was rewritten.
    for (const devsim::SimFrame& f : sent) {
        EXPECT_EQ(f.dataClass, ClassOutput);
        EXPECT_EQ(f.target, 2);
        EXPECT_EQ(f.item, ItemBasic);
    }

    // The sound-on switch of channel 4.
    from = rig.device.Log().size();
    page->Button(Page::SoundOn + 4)->click();
    ASSERT_TRUE(rig.PumpUntil([&] { return DeviceOutput(4, OutRow::On, false) == 0; }));
    sent = WrittenSince(from);
    ASSERT_FALSE(sent.empty());
    for (const devsim::SimFrame& f : sent) EXPECT_EQ(f.target, 4);
}

TEST_F(LevelDelayOnDevice, MasterLevelAndSourceGoInTheirSystemRows) {
    std::size_t from = rig.device.Log().size();
    page->Button(Page::MasterSwitch)->click();
    // The switch click clears index 6 of row 5. Typing -6 then writes 54 at index 0 and sets index
    // 6 back to 1, while index 1 stays 0. The streamed values show both rows if the wait times
    // out.
    ASSERT_TRUE(rig.PumpUntil([&] { return rig.device.Row(5)[6] == 0; }));
    Type(page->Edit(Page::MasterEdit), QStringLiteral("-6"));
    ASSERT_TRUE(rig.PumpUntil([&] { return rig.device.Row(5)[0] == 54 && rig.device.Row(5)[6] == 1; }))
        << int(SystemRows.levelRow[0]) << " " << int(SystemRows.levelRow[6]) << " " << int(rig.device.Row(5)[0]) << " "
        << page->Edit(Page::MasterEdit)->text().toStdString();
    EXPECT_EQ(rig.device.Row(5)[1], 0);
    for (const devsim::SimFrame& f : WrittenSince(from)) {
        EXPECT_EQ(f.dataClass, ClassSystem);
        EXPECT_EQ(f.target, SysLevelRow);
    }

    from = rig.device.Log().size();
    // Picks a source other than the current one, so the click must change row 2 on the device.
    const int pick = CurrentInputSource.load() == 3 ? 0 : 3;
    page->Button(Page::SourceButton + pick)->click();
    ASSERT_TRUE(rig.PumpUntil([&] { return rig.device.Row(2)[0] == pick; }));
    EXPECT_EQ(CurrentInputSource.load(), pick);
    const std::vector<devsim::SimFrame> sent = WrittenSince(from);
    ASSERT_FALSE(sent.empty());
    for (const devsim::SimFrame& f : sent) {
        EXPECT_EQ(f.dataClass, ClassSystem);
        EXPECT_EQ(f.target, SysInputRow);
    }
}

TEST_F(LevelDelayOnDevice, ALinkedStepMovesTheWholeGroupOnTheDevice) {
    page->Png(6808)->click();  // rear left: channels 5 and 6
    ASSERT_EQ(SpeakerGroups.RearLeftActive, 1);
    const std::size_t from = rig.device.Log().size();
    // Channel 5's delay edit is looked up by its place, because delay edits are numbered by place,
    // not by channel.
    CNumEdit* edit = page->Edit(Page::DelayEdit + page->PlaceOfChannel(5));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Up);
    ProcessEvents();
    // One Up in a linked member must raise both rear left channels by one unit on the device, from
    // 150 and 160 to 151 and 161.
    ASSERT_TRUE(rig.PumpUntil([&] { return DeviceOutput(5, OutRow::Delay) == 151 && DeviceOutput(6, OutRow::Delay) == 161; }));
    for (int c = 0; c < 12; ++c)
        if (c != 5 && c != 6) {
            EXPECT_EQ(DeviceOutput(c, OutRow::Delay), 100 + 10 * c) << c;
        }
    for (const devsim::SimFrame& f : WrittenSince(from)) {
        EXPECT_EQ(f.dataClass, ClassOutput);
        // Only output frames for the two group members may be written.
        EXPECT_TRUE(f.target == 5 || f.target == 6) << int(f.target);
    }
}

}  // namespace
