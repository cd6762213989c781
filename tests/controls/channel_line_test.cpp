/*
 * Drives the channel line panel inside a host widget, with a counting output editor attached as
 * its owner. The tests check that the buttons are laid out from the template, that clicks toggle
 * each channel's curve flag in shared state, and that only a click on a channel other than the
 * selected output asks the owner to refresh. SetUp resets all shared state before building the
 * panel. TearDown destroys the host before resetting again, so each test starts from unchecked
 * buttons and cleared flags.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "controls/bit_button.h"
#include "controls/channel_line_panel.h"
#include "controls/output_editor.h"
#include "core/reset_all.h"
#include "model/view_selection.h"
#include "support/ui/controls_support.h"

namespace {

// Owner for the panel. Its RefreshAll only counts calls and reports success, so a test can read
// how many refreshes its clicks caused.
class CountingEditor : public OutputEditor {
public:
    bool RefreshAll() override { ++refreshes; return true; }
    int refreshes = 0;
};

class ChannelLineTest : public ::testing::Test, protected WithControlsApp {
protected:
    void SetUp() override {
        ResetAll();
        host = std::make_unique<QWidget>();
        host->resize(1300, 400);
        // The host owns the panel through the Qt parent chain, so resetting host in TearDown also
        // destroys the panel. The panel is never deleted directly.
        panel = new CChangnal_Line(host.get());
        ASSERT_TRUE(panel->OnInitDialog());
        panel->SetOwner(&editor);
        panel->setFixedSize(40, 320);
        // The panel is placed against the host's right edge: 1225 + 40 = 1265 of the host's 1300
        // width.
        panel->move(1225, 15);
    }
    void TearDown() override {
        host.reset();
        ResetAll();
    }
    std::unique_ptr<QWidget> host;
    CChangnal_Line* panel = nullptr;
    CountingEditor editor;
};

TEST_F(ChannelLineTest, ButtonsFollowTheTemplate) {
    const int ids[] = {2839, 2840, 2819, 2820, 2821, 2822, 2823, 2824, 2825, 2826, 2827, 2828};
    // Button k must carry the k-th id, sit 26 px below button k-1 starting at (4, 4), and start
    // unchecked. For example, k = 2 is id 2819 at (4, 56).
    for (int k = 0; k < CChangnal_Line::ChannelCount; ++k) {
        CBitButton* b = panel->Button(k);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(GetDlgCtrlID(b), ids[k]);
        EXPECT_EQ(b->pos(), QPoint(4, 4 + 26 * k));  // 2 px per dialog unit in the System font
        EXPECT_FALSE(b->GetCheck());
    }
    // Entries 5 and 6 of the static button table are compared with these checked values as given.
    EXPECT_EQ(CChangnal_Line::ButtonTable[5].checked, 987u);
    EXPECT_EQ(CChangnal_Line::ButtonTable[6].checked, 986u);
    // Index 12 is one past the last id in the table, and the accessor answers null for it.
    EXPECT_EQ(panel->Button(12), nullptr);
}

TEST_F(ChannelLineTest, ClicksToggleTheFlagAndRefreshOnlyForOtherChannels) {
    host->show();
    // QTest clicks only reach the buttons once the host window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    // Channel 0 is the selected output, and a click on it must not refresh the owner.
    SelectedOutputChannel = 0;
    // The rows are applied in order on one panel. Each row gives the state after one click: the
    // button's check, the channel's flag, and the running total of refreshes. Two clicks on
    // channel 2 bring the total to 1 and then 2; clicks on channel 0 leave it at 2.
    struct Case {
        int channel;
        bool checked;
        int flag;
        int refreshes;
    } cases[] = {
        {2, true, 1, 1},   // CH3 while channel 1 is edited
        {2, false, 0, 2},  // CH3 again
        {0, true, 1, 2},   // the edited channel itself: no refresh
        {0, false, 0, 2},
    };
    for (const auto& c : cases) {
        CBitButton* b = panel->Button(c.channel);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_EQ(b->GetCheck(), c.checked) << "channel " << c.channel;
        // The shared flag is 1 while the button is checked and 0 after the second click unchecks
        // it.
        EXPECT_EQ(ChannelCurveShown[std::size_t(c.channel)].load(), c.flag) << "channel " << c.channel;
        EXPECT_EQ(editor.refreshes, c.refreshes) << "channel " << c.channel;
    }
}

TEST_F(ChannelLineTest, EnterAndEscapeLeaveThePanelShown) {
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    panel->setFocus();
    // Return, Enter and Escape are each sent to the focused panel, and none of them may hide it.
    for (auto key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(panel, key);
        EXPECT_TRUE(panel->isVisible());
    }
}

TEST_F(ChannelLineTest, AMissingOwnerOrBackgroundIsHarmless) {
    panel->SetOwner(nullptr);
    // With no owner a click still sets channel 5's flag to 1; there is only nobody to refresh.
    panel->OnChannelButton(5);
    EXPECT_EQ(ChannelCurveShown[5].load(), 1);
    // Channels -1 and 12 lie outside the buttons, and these calls must not crash.
    panel->OnChannelButton(-1);
    panel->OnChannelButton(12);
    // The panel is never shown, yet grabbing it must paint an image at its fixed 40 x 320 size.
    const QImage img = panel->grab().toImage();
    EXPECT_EQ(img.size(), QSize(40, 320));
}

}  // namespace
