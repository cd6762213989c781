// The System dialog: the limiter rows go into the model, linked channels re-show what the model
// holds, the compressor level is kept at or below the limiter level, the noise gate is the first
// music input's level, and Enter or Escape leave it open.
#include <gtest/gtest.h>

#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "model/ktv_data.h"
#include "model/ktv_out_data.h"
#include "model/music_in_data.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "resources/gui_objects.h"
#include "resources/skin.h"
#include "shell/cur_sys_dlg.h"
#include "shell/dynamics_curve.h"
#include "support/model_world.h"
#include "support/ui/modal_support.h"
#include "support/ui/page_world.h"

namespace {

// Each test builds a new System dialog over a page-world model, with output channels 0 and 1 in
// one link group. Channel 2 stays outside the group.
class CurSysTest : public ::testing::Test, public WithControlsApp {
protected:
    void SetUp() override
    {
        model = StartPageWorld();
        SyncedFlag = 1;
        // Copying channel 0's entry into channel 1's is what puts the two in one group.
        ChannelLinkTable[1] = ChannelLinkTable[0].load();  // channels 1 and 2 linked
        // The dialog is shown only by the last test. The others drive it without showing it.
        dialog = std::make_unique<CCurSYSDlg>(model.get());
    }
    void TearDown() override
    {
        dialog.reset();
        ResetModelWorld();
    }
    // Set puts a value on the spin of one row and channel. It then gives the row-changed notice
    // that carries the value into the model and to the linked channels.
    void Set(CCurSYSDlg::Row row, int channel, int v)
    {
        dialog->Spin(row, channel)->SetPos(v);
        dialog->OnRowChanged(row, channel);
    }
    std::unique_ptr<CKTV_Data> model;
    std::unique_ptr<CCurSYSDlg> dialog;
};

TEST_F(CurSysTest, ALimiterLevelReachesTheLinkedChannelAndItsCurve)
{
    Set(CCurSYSDlg::LimiterLevel, 0, 300);
    EXPECT_EQ(model->GetOutput(0)->GetLimiterThreshold(), 300);
    EXPECT_EQ(model->GetOutput(1)->GetLimiterThreshold(), 300);
    EXPECT_EQ(dialog->Spin(CCurSYSDlg::LimiterLevel, 1)->GetPos(), 300);
    EXPECT_EQ(dialog->Edit(CCurSYSDlg::LimiterLevel, 1)->text(), dialog->Edit(CCurSYSDlg::LimiterLevel, 0)->text());
    // The linked channel's curve follows too, showing the new threshold of 300.
    EXPECT_EQ(dialog->Curve(1)->Threshold(), 300);
    // Not linked: channel 3 keeps its own.
    EXPECT_NE(dialog->Spin(CCurSYSDlg::LimiterLevel, 2)->GetPos(), 300);
}

TEST_F(CurSysTest, AttackIsNotCopiedButShownAsTheModelHoldsItAndReleaseIsShifted)
{
    const int before = model->GetOutput(1)->GetLimiterAttack();
    Set(CCurSYSDlg::LimiterAttack, 0, before + 20);
    EXPECT_EQ(model->GetOutput(0)->GetLimiterAttack(), before + 20);
    // Attack is not copied across the group. The linked spin just shows whatever the model holds
    // for channel 1.
    EXPECT_EQ(dialog->Spin(CCurSYSDlg::LimiterAttack, 1)->GetPos(), model->GetOutput(1)->GetLimiterAttack());
    Set(CCurSYSDlg::LimiterRelease, 0, 1000);
    // A shown release of 1000 is kept as 950. The linked spin shows its own model value plus 50.
    EXPECT_EQ(model->GetOutput(0)->GetLimiterRelease(), 950);
    EXPECT_EQ(dialog->Spin(CCurSYSDlg::LimiterRelease, 1)->GetPos(), model->GetOutput(1)->GetLimiterRelease() + 50);
}

TEST_F(CurSysTest, RatioIsShownOnLinkedChannelsAndCompressorLevelStaysAtOrBelowTheLimiter)
{
    Set(CCurSYSDlg::Ratio, 0, 40);
    EXPECT_EQ(dialog->Spin(CCurSYSDlg::Ratio, 1)->GetPos(), 40);
    // Channel 2 is not linked. Its limiter is set to 200 first, so a compressor level of 300 is
    // pulled down to 200.
    Set(CCurSYSDlg::LimiterLevel, 2, 200);
    Set(CCurSYSDlg::CompressorLevel, 2, 300);
    EXPECT_EQ(dialog->Spin(CCurSYSDlg::CompressorLevel, 2)->GetPos(), 200);
}

TEST_F(CurSysTest, NoiseGateIsTheFirstMusicInputsLevel)
{
    // The noise gate spin writes the level of music input 0.
    dialog->NoiseGate()->SetPos(70);
    dialog->OnNoiseGateChanged();
    EXPECT_EQ(model->GetMusicInput(0)->GetLevelDbu(), 70);
}

TEST_F(CurSysTest, EnterAndEscapeDoNotCloseIt)
{
    // The dialog is shown so the keys reach it. Neither Escape nor Return may close it.
    dialog->show();
    SendKey(dialog.get(), Qt::Key_Escape);
    SendKey(dialog.get(), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("System"));
}

}  // namespace
