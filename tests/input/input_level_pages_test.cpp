// The input equaliser page and the level-and-delay page side by side, as the program holds them
// when both exist: a source button pressed on the level page reaches the real input page, which
// re-checks the second source for the new source, lifts its lock and shows the new source's record.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "controls/bit_button.h"
#include "input/input_dlg.h"
#include "model/input_source_rules.h"
#include "model/ktv_data.h"
#include "output/level_delay_dlg.h"
#include "resources/gui_objects.h"
#include "resources/input_template.h"
#include "resources/skin.h"
#include "shell/view_state.h"
#include "support/model_world.h"
#include "support/ui/controls_support.h"
#include "support/ui/page_world.h"
#include "support/ui/recording_input_host.h"
#include "support/ui/recording_view_ops.h"

namespace {

class InputAndLevelPages : public ::testing::Test, protected WithControlsApp {
protected:
    void SetUp() override
    {
        model = StartPageWorld();
        CurrentInputSource = 1;
        SystemRows.inputRow[0] = 1;
        input = std::make_unique<CInPutDlg>(host);
        input->OnInitDialog();
        input->AttachModel(model.get());
        input->RefreshPage(0);
        level = std::make_unique<CLevel_Delay_Dlg>(model.get(), view, nullptr);
        ASSERT_TRUE(level->RefreshAll());
        host.Take();
        view.Take();
    }
    void TearDown() override
    {
        level.reset();
        input.reset();
        model.reset();
        InputSourceType = 0;
        ResetModelWorld();
    }
    void PressLevelSource(int source)
    {
        level->Button(CLevel_Delay_Dlg::SourceButton + source)->click();
        ProcessEvents();
    }

    std::unique_ptr<CKTV_Data> model;
    RecordingInputHost host;
    RecordingViewOps view;
    std::unique_ptr<CInPutDlg> input;
    std::unique_ptr<CLevel_Delay_Dlg> level;
};

TEST_F(InputAndLevelPages, LevelSourceButtonsDriveTheInputPage)
{
    ASSERT_EQ(InputEqPage, input.get());
    struct Case {
        int second, from, pick;
        int secondAfter;  // the second source kept by the input page's check
    };
    const Case cases[] = {
        {2, 1, 0, 2},  // Phone stays available with S/PDIF
        {0, 1, 0, 6},  // S/PDIF cannot be its own second source: off
        {1, 0, 3, 1},  // Hi.Level with AUX1
        {3, 0, 3, 6},  // AUX1 with AUX1: off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick);
        CurrentInputSource = c.from;
        SystemRows.inputRow[0] = static_cast<std::uint8_t>(c.from);
        input->RefreshPage(0);
        InputSourceType = c.second;
        PressLevelSource(c.pick);
        EXPECT_EQ(CurrentInputSource.load(), c.pick);
        EXPECT_EQ(InputSourceType.load(), c.secondAfter);
        // The menus that offer the second source (this page's and the advanced settings') follow
        // the new source's row.
        const InputChoiceRow row = SecondSourceChoices(AuxInputMode.load(), c.pick);
        for (std::size_t k = 0; k < row.size(); ++k) EXPECT_EQ(input->SecondSourceMenuState()[k], row[k] != 0) << k;
        EXPECT_EQ(input->Record(), model->GetMusicInput(c.pick));
        EXPECT_TRUE(input->BitButton(input_layout::SourceFirst + c.pick)->GetCheck());
        EXPECT_FALSE(input->BitButton(input_layout::SourceFirst + c.from)->GetCheck());
    }
}

TEST_F(InputAndLevelPages, LevelSourceButtonLiftsTheInputPageLock)
{
    SystemRows.levelRow[4] = 1;
    input->ApplyPageLock();
    ASSERT_FALSE(input->BandEditingEnabled());
    PressLevelSource(3);
    EXPECT_EQ(SystemRows.levelRow[4], 0);
    EXPECT_TRUE(input->BandEditingEnabled());
    EXPECT_EQ(input->Record(), model->GetMusicInput(3));
    // The level page sent the lock and the source; the input page itself sends nothing.
    EXPECT_EQ(view.Take(), (std::vector<std::string>{"send 5 0", "send 2 0"}));
    EXPECT_TRUE(host.Take().empty());
}

TEST_F(InputAndLevelPages, NoInputPageLeftNothingToReach)
{
    input.reset();
    EXPECT_EQ(InputEqPage, nullptr);
    PressLevelSource(2);
    EXPECT_EQ(CurrentInputSource.load(), 2);
    EXPECT_EQ(view.Take(), (std::vector<std::string>{"send 2 0"}));
}

} // namespace
