// The input-source panel on its own: its buttons by layout, the mark of the current source, and a
// click that reports the source to the owner and moves the mark only when the source changes.
#include <gtest/gtest.h>

#include <QTest>

#include "controls/btn_png.h"
#include "input/input_mode_dlg.h"
#include "model/input_choice.h"
#include "model/input_source_panel.h"
#include "resources/skin.h"
#include "support/model_world.h"
#include "support/ui/controls_support.h"
#include "support/ui/modal_support.h"

namespace {

using namespace input_panel;

// Keeps every message the panel sends, in order, and answers each with 0.
class Owner : public MessageTarget {
public:
    std::intptr_t OnMessage(unsigned msg, std::intptr_t w, std::intptr_t l) override
    {
        got.push_back({msg, w, l});
        return 0;
    }
    std::vector<RecordedMessage> got;
};

class InputModePanel : public ::testing::Test, protected WithControlsApp {
protected:
    // The skin is installed before OnInitDialog, which builds the buttons from it. The owner is
    // set before show, so any click is reported.
    void SetUp() override
    {
        ResetModelWorld();
        InstallSkin();
        panel.OnInitDialog();
        panel.SetOwner(&owner);
        panel.show();
    }
    void TearDown() override { ResetModelWorld(); }
    void Click(int id)
    {
        // Clicks at (8,8), inside every button's picture.
        QTest::mouseClick(panel.Button(id), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
        ProcessEvents();
    }
    std::vector<int> Checked() const
    {
        // Lists the marked buttons in AllButtons order, so a comparison checks both which buttons
        // are marked and how many.
        std::vector<int> on;
        for (int id : AllButtons)
            if (panel.Button(id)->GetCheck()) on.push_back(id);
        return on;
    }

    Owner owner;
    CInMode_Dlg panel;
};

TEST_F(InputModePanel, TakesTheSizeOfItsStripAndEveryButtonOfItsPicture)
{
    EXPECT_EQ(panel.size(), QSize(860, 175));
    for (int id : AllButtons) {
        CBtnPng* b = panel.Button(id);
        EXPECT_EQ(b->size(), b->ImageSize()) << id;
        EXPECT_TRUE(panel.rect().contains(b->geometry())) << id;
    }
    // 2709 is not one of the panel's ids, so no button comes back.
    EXPECT_EQ(panel.Button(2709), nullptr);
}

TEST_F(InputModePanel, MarksTheCurrentSourceAndNothingForTheFourthLowLevelInput)
{
    for (int source = 0; source <= 6; ++source) {
        CurrentInputSource = source;
        panel.MarkSource();
        // MarkedButton gives 0 when no layout-0 button stands for the source, and then no button
        // may be marked.
        const int marked = MarkedButton(0, source);
        EXPECT_EQ(Checked(), marked ? std::vector<int>{marked} : std::vector<int>{}) << source;
    }
}

TEST_F(InputModePanel, AClickReportsTheSourceAndMovesTheMarkOnlyOnAChange)
{
    CurrentInputSource = 3;
    panel.MarkSource();
    Click(Aux3);
    // In layout 0, Aux3 stands for source 5, sent as the last value with 0 in the middle one.
    EXPECT_EQ(owner.got, (std::vector<RecordedMessage>{{WM_INPUT_SOURCE_PICKED, 0, 5}}));
    EXPECT_EQ(Checked(), (std::vector<int>{Aux3})) << "the old mark goes, the clicked button is marked";
    owner.got.clear();
    // Making 5 current first means the next click is on the current source.
    CurrentInputSource = 5;
    Click(Aux3);
    EXPECT_EQ(owner.got, (std::vector<RecordedMessage>{{WM_INPUT_SOURCE_PICKED, 0, 5}}));
    EXPECT_EQ(Checked(), (std::vector<int>{Aux3})) << "the current source: nothing changes but the report";
}

TEST_F(InputModePanel, DialogKeysOnlyTakeTheFocus)
{
    // Neither Return, Escape nor Tab hides the panel or sends the owner a message.
    for (int key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab}) {
        SendKey(&panel, key);
        EXPECT_TRUE(panel.isVisible()) << key;
    }
    EXPECT_TRUE(owner.got.empty());
}

}  // namespace
