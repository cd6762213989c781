// The advanced-settings dialog driven by synthetic input: the device settings go into their rows
// and out through the view, the limiter of the chosen channel goes into the model (its curve and
// voltage view follow), the port is clamped, a wrong address is refused, the second source is sent
// only when it changes, and linked rows are marked only while the left/right link is on.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "controls/bit_button.h"
#include "controls/color_list_ctrl.h"
#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "core/reset_all.h"
#include "link/link_state.h"
#include "model/input_choice.h"
#include "model/ktv_data.h"
#include "model/ktv_out_data.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/system_rows.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/timers.h"
#include "resources/gui_objects.h"
#include "resources/skin.h"
#include "shell/adv_seting.h"
#include "shell/dynamics_curve.h"
#include "shell/view_state.h"
#include "support/model_world.h"
#include "support/ui/modal_support.h"
#include "support/ui/page_world.h"
#include "support/ui/recording_view_ops.h"

namespace {

// Each test gets a new dialog over a page-world model. The device settings are stored before the
// dialog is built, so its constructor reads them. The RecordingViewOps records the calls the
// dialog makes on the view. Take returns them and empties the record, so each check sees only the
// calls since the previous Take.
class AdvSetingTest : public ::testing::Test, public WithControlsApp {
protected:
    void SetUp() override
    {
        // The model is owned by the fixture. The dialog is only given its raw pointer.
        model = StartPageWorld();
        SyncedFlag = 1;
        DeviceIpAddress.Set("127.0.0.1");
        DevicePort = 8899;
        // These three stored bytes are what the first test expects spins A, D and E to show: 30,
        // 40 and 50.
        SystemRows.optionRow[5] = 30;
        SystemRows.levelRow[2] = 40;
        SystemRows.levelRow[3] = 50;
        // The dialog is constructed only after every stored value above is in place, because it
        // reads them when it is built.
        dialog = std::make_unique<CAdv_Seting>(view, model.get());
        dialog->show();
        // Events are processed so the show completes. Any view calls made while opening are then
        // drained, so a test sees only the calls its own input causes.
        ProcessEvents();
        view.Take();
    }
    void TearDown() override
    {
        // The dialog is destroyed before the shared state is reset. As the first test shows,
        // destroying it also clears AdvancedDialogWnd.
        dialog.reset();
        ResetModelWorld();
    }
    // Types text into an edit and moves the focus on, so that the edit commits it.
    void Type(int id, const QString& text)
    {
        CNumEdit* edit = dialog->Edit(id);
        edit->setFocus();
        // Selecting all first makes the typed keys replace the old text instead of adding to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        dialog->List()->setFocus();
        // Processing events delivers the focus change that makes the edit commit.
        ProcessEvents();
    }

    SteppedTimerClock clock;
    RecordingViewOps view;
    // The model is declared before the dialog, so members are destroyed in reverse order. The
    // dialog therefore never outlives the model it points into, even if TearDown did not reset it.
    std::unique_ptr<CKTV_Data> model;
    std::unique_ptr<CAdv_Seting> dialog;
};

TEST_F(AdvSetingTest, OpensWithTheStoredValuesAndIsKnownWhileOpen)
{
    EXPECT_EQ(AdvancedDialogWnd, dialog.get());
    EXPECT_EQ(dialog->Spin(CAdv_Seting::SpinA)->GetPos(), 30);
    EXPECT_EQ(dialog->Spin(CAdv_Seting::SpinD)->GetPos(), 40);
    EXPECT_EQ(dialog->Spin(CAdv_Seting::SpinE)->GetPos(), 50);
    EXPECT_EQ(dialog->AddressEdit()->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(dialog->Edit(CAdv_Seting::PortEdit)->text(), QStringLiteral("8899"));
    // Apply starts disabled because nothing has been edited yet. The WiFi restore button starts
    // enabled.
    EXPECT_FALSE(dialog->Button(CAdv_Seting::Apply)->isEnabled());
    EXPECT_TRUE(dialog->Button(CAdv_Seting::WifiDefault)->isEnabled());
    EXPECT_EQ(dialog->List()->rowCount(), 8);
    // Resetting here leaves TearDown's reset acting on an empty pointer, which does nothing.
    dialog.reset();
    EXPECT_EQ(AdvancedDialogWnd, nullptr);
}

TEST_F(AdvSetingTest, DeviceSettingsGoIntoTheirRowsAndOut)
{
    struct Case {
        int spin;
        std::uint8_t* byte;
        const char* sent;
    };
    // Spins A to C write bytes 5 to 7 of the option row and cause one send. Spin D writes byte 2
    // of the level row and causes one request instead.
    const Case cases[] = {
        {CAdv_Seting::SpinA, &SystemRows.optionRow[5], "send 8 0"},
        {CAdv_Seting::SpinB, &SystemRows.optionRow[6], "send 8 0"},
        {CAdv_Seting::SpinC, &SystemRows.optionRow[7], "send 8 0"},
        {CAdv_Seting::SpinD, &SystemRows.levelRow[2], "request 5 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spin);
        CNumSpin* spin = dialog->Spin(c.spin);
        // One step up, as an arrow click would do. Spin A goes from 30 to 31, and its byte must
        // then hold 31.
        spin->OnDeltaPos(+1);
        ProcessEvents();
        EXPECT_EQ(*c.byte, spin->GetPos());
        // Exactly one view call per step. Any extra or missing call fails the case.
        EXPECT_EQ(view.Take(), std::vector<std::string>{c.sent});
    }
    // Setting E writes bytes 3 and 7 of the level row, only when it changed.
    dialog->Spin(CAdv_Seting::SpinE)->OnDeltaPos(+1);
    ProcessEvents();
    EXPECT_EQ(SystemRows.levelRow[3], 51);
    EXPECT_EQ(SystemRows.levelRow[7], 51);
    EXPECT_EQ(view.Take(), std::vector<std::string>{"request 5 1"});
    // Issuing E's command again with an unchanged value must send nothing.
    dialog->OnCommand(CAdv_Seting::EditE);
    EXPECT_TRUE(view.Take().empty());
}

TEST_F(AdvSetingTest, TheLimiterOfTheChosenChannelGoesIntoTheModel)
{
    // Choosing row 2 selects channel 2 and binds the limiter curve to that channel.
    dialog->OnRowClicked(2);
    EXPECT_EQ(dialog->SelectedRow(), 2);
    EXPECT_EQ(dialog->CurveControl()->Channel(), 2);
    CKTV_OutData* out = model->GetOutput(2);
    dialog->Spin(CAdv_Seting::ThresholdSpin)->SetPos(300);
    // Each value is set on its spin and then its command is issued, the way the dialog is told of
    // an edit.
    dialog->OnCommand(CAdv_Seting::ThresholdSpin);
    EXPECT_EQ(out->GetLimiterThreshold(), 300);
    // After a threshold of 300, the voltage spin and the curve both show 300 too.
    EXPECT_EQ(dialog->Spin(CAdv_Seting::VoltageSpin)->GetPos(), 300);
    EXPECT_EQ(dialog->CurveControl()->Threshold(), 300);
    dialog->Spin(CAdv_Seting::VoltageSpin)->SetPos(250);
    dialog->OnCommand(CAdv_Seting::VoltageSpin);
    EXPECT_EQ(out->GetLimiterThreshold(), 250);
    EXPECT_EQ(dialog->Spin(CAdv_Seting::ThresholdSpin)->GetPos(), 250);
    // The release is shown 50 ms above what the model keeps.
    dialog->Spin(CAdv_Seting::ReleaseSpin)->SetPos(500);
    dialog->OnCommand(CAdv_Seting::ReleaseSpin);
    // A shown release of 500 is kept in the model as 450.
    EXPECT_EQ(out->GetLimiterRelease(), 450);
    dialog->OnRowClicked(0);
    // Choosing another row and then row 2 again reloads the spins from the model: 450 + 50 gives
    // 500 back.
    dialog->OnRowClicked(2);
    EXPECT_EQ(dialog->Spin(CAdv_Seting::ReleaseSpin)->GetPos(), 500);
    // A knee drag on the curve moves both threshold views and highlights them.
    CCOM_EXT_LIMStatic* curve = dialog->CurveControl();
    // The knee is dragged to the top edge of the plot. That is the top of the scale, 420, and both
    // spins follow it.
    curve->DragKnee(curve->Plot().plot.top());
    EXPECT_EQ(out->GetLimiterThreshold(), 420);
    EXPECT_EQ(dialog->Spin(CAdv_Seting::ThresholdSpin)->GetPos(), 420);
    EXPECT_EQ(dialog->Spin(CAdv_Seting::VoltageSpin)->GetPos(), 420);
    EXPECT_TRUE(dialog->Edit(CAdv_Seting::ThresholdEdit)->IsHighlighted());
    // Choosing another row removes the highlight that the drag left.
    dialog->OnRowClicked(3);
    EXPECT_FALSE(dialog->Edit(CAdv_Seting::ThresholdEdit)->IsHighlighted());
}

TEST_F(AdvSetingTest, ThePortIsClampedAsTyped)
{
    CNumEdit* port = dialog->Edit(CAdv_Seting::PortEdit);
    port->setFocus();
    port->selectAll();
    // 70000 is cut to 65535 while it is being typed, before the focus leaves. The edit alone is
    // enough to enable Apply.
    QTest::keyClicks(port, QStringLiteral("70000"));
    EXPECT_EQ(port->text(), QStringLiteral("65535"));
    EXPECT_TRUE(dialog->Button(CAdv_Seting::Apply)->isEnabled());
    // Both an empty field and 0 become 1 once the edit commits. The empty case uses Backspace
    // because typing an empty string sends no key at all.
    for (const QString& typed : {QString(), QStringLiteral("0")}) {
        port->setFocus();
        port->selectAll();
        if (typed.isEmpty()) QTest::keyClick(port, Qt::Key_Backspace);
        else QTest::keyClicks(port, typed);
        dialog->List()->setFocus();
        ProcessEvents();
        EXPECT_EQ(port->text(), QStringLiteral("1")) << typed.toStdString();
    }
}

TEST_F(AdvSetingTest, ApplyTakesAGoodAddressAndPortAndRefusesABadOne)
{
    // Setting the text from code also enables Apply, just as typing does.
    dialog->AddressEdit()->setText(QStringLiteral("127.0.0.2"));
    dialog->Edit(CAdv_Seting::PortEdit)->setText(QStringLiteral("9000"));
    EXPECT_TRUE(dialog->Button(CAdv_Seting::Apply)->isEnabled());
    dialog->Button(CAdv_Seting::Apply)->click();
    EXPECT_EQ(DeviceIpAddress.Get(), "127.0.0.2");
    EXPECT_EQ(DevicePort.load(), 9000);

    // The four refused forms are: only three parts, a part above 255, an empty part, and an empty
    // string.
    for (const char* bad : {"127.0.0", "300.1.1.1", "1..2.3", ""}) {
        dialog->AddressEdit()->setText(QString::fromLatin1(bad));
        bool told = false;
        // The callback runs when the message box opens. Return closes the box so that click comes
        // back. The flag proves a box was shown.
        WhenModalOpens([&](QWidget* box) {
            told = true;
            SendKey(box, Qt::Key_Return);
        });
        dialog->Button(CAdv_Seting::Apply)->click();
        EXPECT_TRUE(told) << bad;
        // Each refused address leaves the one stored by the good Apply above.
        EXPECT_EQ(DeviceIpAddress.Get(), "127.0.0.2") << bad;
    }
}

TEST_F(AdvSetingTest, TheSecondSourceIsSentOnlyWhenItChanges)
{
    // The source is already 1, so choosing 1 sends nothing.
    InputSourceType = 1;
    dialog->SelectSource(1);
    EXPECT_TRUE(view.Take().empty());
    // A different source is stored in byte 4 of the option row and sent once.
    dialog->SelectSource(3);
    EXPECT_EQ(SystemRows.optionRow[4], 3);
    EXPECT_EQ(view.Take(), std::vector<std::string>{"send 8 0"});
    dialog->SelectSource(6);
    // Source 6 stores 255 in byte 4 and also becomes the InputSourceType.
    EXPECT_EQ(SystemRows.optionRow[4], 255);
    EXPECT_EQ(InputSourceType.load(), 6);
    dialog->SelectSource(9);  // no such source
    EXPECT_EQ(SystemRows.optionRow[4], 255);
}

TEST_F(AdvSetingTest, LinkedRowsAreMarkedOnlyWhileTheLeftRightLinkIsOn)
{
    // Copying channel 1's entry into channel 3's puts rows 1 and 3 in one group.
    ChannelLinkTable[3] = ChannelLinkTable[1].load();
    LrLinkOn = 0;
    dialog->OnRowClicked(1);
    // With the link off, only the chosen row 1 carries the edit mark in column 2. Row 3 gets no
    // link mark in column 3.
    EXPECT_EQ(dialog->List()->item(1, 2)->text(), dialog->EditText());
    EXPECT_TRUE(dialog->List()->item(3, 3)->text().isEmpty());
    LrLinkOn = 1;
    // Row 0 is chosen first so that row 1 is chosen afresh under the link that is now on.
    dialog->OnRowClicked(0);
    dialog->OnRowClicked(1);
    // With the link on, the grouped row 3 carries both the link mark and the edit mark.
    EXPECT_EQ(dialog->List()->item(3, 3)->text(), dialog->LinkText());
    EXPECT_EQ(dialog->List()->item(3, 2)->text(), dialog->EditText());
    dialog->OnRowClicked(5);  // leaving the group clears its marks
    EXPECT_TRUE(dialog->List()->item(3, 3)->text().isEmpty());
    EXPECT_TRUE(dialog->List()->item(1, 2)->text().isEmpty());
}

TEST_F(AdvSetingTest, LineOptionWifiRestoreAndTheFocusRing)
{
    // With the recorded line setting at 1, clicking the button sends 0 and leaves the button
    // unchecked.
    view.lineSetting = 1;
    dialog->Button(CAdv_Seting::LineOption)->click();
    EXPECT_EQ(view.Take(), std::vector<std::string>{"line 0"});
    EXPECT_FALSE(dialog->Button(CAdv_Seting::LineOption)->GetCheck());
    dialog->Button(CAdv_Seting::WifiDefault)->click();
    EXPECT_EQ(view.Take(), std::vector<std::string>{"send 65 0"});
    dialog->EnableWifiDefaultButton(false);
    EXPECT_FALSE(dialog->Button(CAdv_Seting::WifiDefault)->isEnabled());

    const auto& ring = CAdv_Seting::FocusRing();
    // The focus ring wraps around. Stepping with 39 from its last entry lands on the first, and
    // stepping with 37 from its first entry lands on the last.
    dialog->StepFocus(ring.back(), 39);
    EXPECT_TRUE(GetDlgItem(dialog.get(), ring.front())->hasFocus());
    dialog->StepFocus(ring.front(), 37);
    EXPECT_TRUE(GetDlgItem(dialog.get(), ring.back())->hasFocus());
}

}  // namespace
