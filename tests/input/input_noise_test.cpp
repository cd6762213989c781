// The advanced input settings driven by synthetic input: the noise-gate switch and the attenuation
// go into their rows and out through the view (the attenuation queues the option row like its
// companions), values from the device outside the edits' ranges are shown at their limits, the
// view's refresh reaches the open dialog, stray keys do not close it and the view's settings
// command opens it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "controls/bit_button.h"
#include "controls/combo_button.h"
#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "input/input_noise.h"
#include "model/shared_state.h"
#include "model/system_rows.h"
#include "platform/gui/control_messages.h"
#include "resources/gui_objects.h"
#include "resources/skin.h"
#include "shell/view_dialogs.h"
#include "support/model_world.h"
#include "support/ui/modal_support.h"
#include "support/ui/page_world.h"
#include "support/ui/recording_view_ops.h"

namespace {

using Strings = std::vector<std::string>;

// Each test starts with the rows below already set and the dialog open.
class InputNoiseTest : public ::testing::Test, public WithControlsApp {
protected:
    void SetUp() override
    {
        StartSkinnedWorld();
        // Attenuation 30 is shown as 70%, since the edit shows 100 minus the stored value. A gate
        // value of 0 is off.
        SystemRows.optionRow[6] = 30;
        SystemRows.levelRow[3] = 0;
        Open();
    }
    void TearDown() override
    {
        dialog.reset();
        ResetModelWorld();
    }
    void Open()
    {
        dialog = std::make_unique<CInputNoise>(view, nullptr);
        dialog->show();
        ProcessEvents();
        // Drains what the view recorded while the dialog opened, so each test sees only its own
        // calls.
        view.Take();
    }
    // Types into the attenuation edit and moves the focus on, so that the edit commits it.
    void TypeAttenuation(const QString& text)
    {
        CNumEdit* edit = dialog->Edit(CInputNoise::AttenuationEdit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // Moving the focus to the switch is what makes the edit commit the typed text.
        dialog->Switch()->setFocus();
        ProcessEvents();
    }
    void ClickSwitch()
    {
        QTest::mouseClick(dialog->Switch(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        ProcessEvents();
    }

    RecordingViewOps view;
    std::unique_ptr<CInputNoise> dialog;
};

TEST_F(InputNoiseTest, OpensWithTheRowsAndIsKnownWhileOpen)
{
    // The dialog is known to the program as AdvancedSettingsWnd only while it exists, as the reset
    // at the end shows.
    EXPECT_EQ(AdvancedSettingsWnd, dialog.get());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Advanced settings"));
    EXPECT_EQ(dialog->Spin(CInputNoise::AttenuationSpin)->GetPos(), 30);
    EXPECT_EQ(dialog->Edit(CInputNoise::AttenuationEdit)->text(), QStringLiteral("70%"));
    EXPECT_FALSE(dialog->Switch()->GetCheck());
    // Only the attenuation and the switch are offered.
    for (int id : {CInputNoise::LevelEdit, CInputNoise::TimeEdit, CInputNoise::ThresholdEdit})
        EXPECT_FALSE(dialog->Edit(id)->isVisible()) << id;
    EXPECT_FALSE(dialog->SourceListButton()->isVisible());
    dialog.reset();
    EXPECT_EQ(AdvancedSettingsWnd, nullptr);
}

TEST_F(InputNoiseTest, NoiseGateSwitchWritesTheLevelRowAndAsksForIt)
{
    ClickSwitch();
    EXPECT_TRUE(dialog->Switch()->GetCheck());
    // Switching on writes 45 into the gate byte and switching off writes 0. Each switch asks for
    // the level row with "request 5 1".
    EXPECT_EQ(SystemRows.levelRow[3], 45);
    EXPECT_EQ(view.Take(), (Strings{"request 5 1"}));
    ClickSwitch();
    EXPECT_FALSE(dialog->Switch()->GetCheck());
    EXPECT_EQ(SystemRows.levelRow[3], 0);
    EXPECT_EQ(view.Take(), (Strings{"request 5 1"}));
}

TEST_F(InputNoiseTest, AttenuationGoesToTheOptionRowAndIsQueued)
{
    struct Case {
        const char* typed;
        int stored;      // byte 6 afterwards
        bool sent;       // the option row queued
        const char* shown;
    };
    // The cases run in order on one dialog. Typing 60 stores 40 (100 - 60), and typing 60 again
    // finds 40 already stored and sends nothing. Typing 250 is clamped to 100% and stores 0;
    // typing 0 stores 100.
    const Case cases[] = {
        {"60", 40, true, "60%"},    // shown as 100 - v percent
        {"60", 40, false, "60%"},   // the value the row already holds: nothing
        {"250", 0, true, "100%"},   // clamped at the top
        {"0", 100, true, "0%"},     // and at the bottom
    };
    for (const Case& c : cases) {
        TypeAttenuation(QString::fromLatin1(c.typed));
        EXPECT_EQ(SystemRows.optionRow[6], c.stored) << c.typed;
        EXPECT_EQ(view.Take(), c.sent ? Strings{"send 8 0"} : Strings{}) << c.typed;
        EXPECT_EQ(dialog->Edit(CInputNoise::AttenuationEdit)->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
}

TEST_F(InputNoiseTest, HiddenSettingsSendTheirRows)
{
    struct Case {
        int spin, value;
        int row;          // 5 level row, 8 option row
        int byte, stored;
        const char* call;
    };
    // The hidden spins still write their rows through OnCommand. Level goes to option byte 5 and
    // time to option byte 7, each queued with "send 8 0". Threshold goes to level byte 3 and is
    // asked for with "request 5 1".
    const Case cases[] = {
        {CInputNoise::LevelSpin, 90, 8, 5, 90, "send 8 0"},
        {CInputNoise::TimeSpin, 12, 8, 7, 12, "send 8 0"},
        {CInputNoise::ThresholdSpin, 33, 5, 3, 33, "request 5 1"},
    };
    for (const Case& c : cases) {
        dialog->Spin(c.spin)->SetPos(c.value);
        dialog->OnCommand(c.spin);
        const std::uint8_t* row = c.row == 8 ? SystemRows.optionRow : SystemRows.levelRow;
        EXPECT_EQ(row[c.byte], c.stored) << c.spin;
        EXPECT_EQ(view.Take(), (Strings{c.call})) << c.spin;
    }
    // The threshold is also written into level byte 7.
    EXPECT_EQ(SystemRows.levelRow[7], 33) << "the threshold keeps its copy";
}

TEST_F(InputNoiseTest, ValuesFromTheDeviceOutsideTheRangeAreShownAtTheirLimit)
{
    // A stored 200 puts the spin at its top of 100, shown as 0%. Any gate value but 0, such as 7,
    // reads as on.
    SystemRows.optionRow[6] = 200;
    SystemRows.levelRow[3] = 7;
    dialog->RefreshFromSystemRows();
    EXPECT_EQ(dialog->Spin(CInputNoise::AttenuationSpin)->GetPos(), 100);
    EXPECT_EQ(dialog->Edit(CInputNoise::AttenuationEdit)->text(), QStringLiteral("0%"));
    EXPECT_TRUE(dialog->Switch()->GetCheck()) << "any gate value but 0 is on";
    EXPECT_TRUE(view.Take().empty()) << "a refresh sends nothing";
}

TEST_F(InputNoiseTest, EnterAndEscapeDoNotCloseTheDialog)
{
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        // Each key goes both to the dialog and to the focused kind of child, the edit.
        SendKey(dialog.get(), key);
        SendKey(dialog->Edit(CInputNoise::AttenuationEdit), key);
        ProcessEvents();
        EXPECT_TRUE(dialog->isVisible()) << key;
    }
}

TEST_F(InputNoiseTest, SecondSourceListOffersTheOtherSourcesAndKeepsNothing)
{
    // The current source is 1, and a second source of 1 is replaced with 6, the off value, shown
    // as list entry 3. Second source 2 shows as entry 1.
    SystemRows.inputRow[0] = 1;
    SystemRows.optionRow[4] = 1;
    dialog->BuildSourceList();
    EXPECT_EQ(SystemRows.optionRow[4], 6) << "the current source cannot be its own second source";
    EXPECT_EQ(dialog->SourceListButton()->GetCurSel(), 3);
    SystemRows.optionRow[4] = 2;
    dialog->BuildSourceList();
    EXPECT_EQ(dialog->SourceListButton()->GetCurSel(), 1);
    // A pick from the list is only remembered by the dialog. It leaves option byte 4 at 2 and
    // sends nothing.
    PostMessage(dialog.get(), WM_DROPLIST_PICKED, CInputNoise::SourceList, 0);
    ProcessEvents();
    EXPECT_EQ(dialog->PickedSource(), 0);
    EXPECT_EQ(SystemRows.optionRow[4], 2);
    EXPECT_TRUE(view.Take().empty());
}

TEST_F(InputNoiseTest, ChineseCaptionAndTheViewsCommandOpensIt)
{
    dialog.reset();
    // With LanguageFlag 1 the dialog opens with the Chinese caption; the flag goes back to 0
    // before the view's command is tried.
    LanguageFlag = 1;
    Open();
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("高级设置"));
    dialog.reset();
    LanguageFlag = 0;

    ShellViewDialogs dialogs(nullptr, ".");
    bool opened = false;
    // The callback runs once the modal is up. It checks that the modal is the advanced dialog,
    // registered while open, and closes it so OpenAdvancedDialog can return.
    WhenModalOpens([&](QWidget* modal) {
        auto* noise = dynamic_cast<CInputNoise*>(modal);
        opened = noise != nullptr && AdvancedSettingsWnd == noise;
        modal->close();
    });
    dialogs.OpenAdvancedDialog();
    EXPECT_TRUE(opened);
    // Once closed, the dialog is no longer registered.
    EXPECT_EQ(AdvancedSettingsWnd, nullptr);
}

}  // namespace
