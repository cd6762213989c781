// The input side of the whole program against the simulated device, through synthetic input: a
// band of the input equaliser page typed and dragged reaches the music-input record and the
// device's input row byte for byte; the input source and the second source picked from the view's
// lists; the noise gate and the attenuation of the advanced input settings; the second source of
// the advanced-settings dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "controls/bit_button.h"
#include "controls/bitmap_slider.h"
#include "controls/combo_button.h"
#include "controls/control_prompt.h"
#include "controls/num_edit.h"
#include "input/input_dlg.h"
#include "input/input_noise.h"
#include "input/input_view_host.h"
#include "model/input_choice.h"
#include "model/ktv_data.h"
#include "model/parameter_image.h"
#include "model/system_rows.h"
#include "platform/gui/dialog_results.h"
#include "resources/input_template.h"
#include "shell/adv_seting.h"
#include "shell/view_state.h"
#include "shell/tuner_view.h"
#include "shell/view_dialogs.h"
#include "support/ui/app_rig.h"
#include "support/ui/controls_support.h"

namespace {

using namespace input_layout;

// The band item as the device stores it: frequency, gain code (steps + 400) and bandwidth index,
// little-endian, then slope and kind.
struct DeviceBand {
    int freq, gainCode, bandwidth;
};
DeviceBand DeviceBandOf(const std::vector<std::uint8_t>& image, int input, int band)
{
    const std::uint8_t* b = image.data() + InputRowStart(input) + ItemSize * band;
    return {b[0] | b[1] << 8, b[2] | b[3] << 8, b[4] | b[5] << 8};
}

// Turns the wheel over a view list until it shows entry `entry` (one notch a step, as a user would).
void WheelTo(CComBoxBtn* list, int entry)
{
    for (int guard = 0; guard < 8 && list->GetCurSel() != entry; ++guard) {
        SendWheel(list, list->GetCurSel() < entry ? -120 : 120);
        ProcessEvents();
    }
}

class InputInProgram : public ::testing::Test, protected WithControlsApp {
protected:
    void Start(std::uint8_t source = 1, std::uint8_t second = 255)
    {
        rig.device.SetRow(2, {source, 0, 0, 20, 0, 0, 0, 0});     // 1: high-level input
        rig.device.SetRow(8, {0, 0, 0, 0, second, 0, 30, 0});     // 255: no second source; attenuation 30
        rig.device.SetRow(5, {60, 0, 0, 0, 0, 0, 0, 0});
        ASSERT_TRUE(rig.Start());
        ASSERT_TRUE(rig.Connect());
        rig.device.ClearLog();
    }
    CTunerView& View() { return rig.View(); }

    AppRig rig;
};

TEST_F(InputInProgram, BandEditsOfTheInputPageReachTheDevice)
{
    Start();
    ASSERT_EQ(CurrentInputSource, 1);
    View().Model().GetMusicInput(1)->SetEqMode(0);  // parametric: the frequency row in view
    std::unique_ptr<CInPutDlg> page = MakeInputPage(View().Model(), View());
    page->RefreshPage(0);
    page->show();
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));

    // Typed: band 4's frequency and gain.
    for (const auto& [id, text] : {std::pair{BandFreq + 3, "1600"}, std::pair{BandGain + 3, "-4.5"}}) {
        CNumEdit* e = page->Edit(id);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, QString::fromLatin1(text));
        QTest::keyClick(e, Qt::Key_Escape);
        ProcessEvents();
    }
    CFilter* band = View().Model().GetMusicInput(1)->GetBand(3);
    EXPECT_EQ(band->GetFreq(), 1600);
    EXPECT_EQ(band->GetGainSteps(), 155);
    ASSERT_TRUE(rig.PumpUntil([&] {
        const DeviceBand d = DeviceBandOf(rig.device.Image(0), 1, 3);
        return d.freq == 1600 && d.gainCode == 555;
    }));
    EXPECT_EQ(DeviceBandOf(rig.device.Image(0), 1, 3).bandwidth, band->GetBandwidthIndex());

    // Dragged: band 10's slider to the top, +12 dB.
    CBitmapSlider* slider = page->Slider(BandSlider + 9);
    const int centre = slider->PositionToPixel(slider->GetRawPos());
    SendMouse(slider, QEvent::MouseButtonPress, QPoint(14, centre), Qt::LeftButton, Qt::LeftButton);
    SendMouse(slider, QEvent::MouseMove, QPoint(14, -400), Qt::NoButton, Qt::LeftButton);
    SendMouse(slider, QEvent::MouseButtonRelease, QPoint(14, -400), Qt::LeftButton, Qt::NoButton);
    ProcessEvents();
    EXPECT_EQ(View().Model().GetMusicInput(1)->GetBand(9)->GetGainSteps(), 320);
    ASSERT_TRUE(rig.PumpUntil([&] { return DeviceBandOf(rig.device.Image(0), 1, 9).gainCode == 720; }));
    // Nothing of it went to another input's row.
    for (int n : {0, 2, 3})
        EXPECT_EQ(DeviceBandOf(rig.device.Image(0), n, 9).gainCode, DeviceBandOf(std::vector<std::uint8_t>(
                      LiveParameterImage, LiveParameterImage + ImageSize), n, 9).gainCode) << n;

    // A source change goes out as the input row.
    page->SelectSource(3);
    ASSERT_TRUE(rig.PumpUntil([&] { return rig.device.Row(2)[0] == 3; }));
    page.reset();
    rig.Stop();
}

TEST_F(InputInProgram, SourceBytesFromTheDeviceOutsideTheTablesAreReadSafely)
{
    struct Case {
        std::uint8_t source, second;
        int current, secondShown;
        bool editing;
    };
    const Case cases[] = {
        {5, 200, 5, 6, false},  // AUX3 has no music record; a second source past the choices is off
        {254, 2, 6, 2, false},  // a source byte past the sources is off
        {3, 255, 3, 6, true},
    };
    for (const Case& c : cases) {
        AppRig one;
        one.device.SetRow(2, {c.source, 0, 0, 20, 0, 0, 0, 0});
        one.device.SetRow(8, {0, 0, 0, 0, c.second, 0, 30, 0});
        ASSERT_TRUE(one.Start());
        ASSERT_TRUE(one.Connect());
        EXPECT_EQ(CurrentInputSource, c.current) << int(c.source);
        EXPECT_EQ(InputSourceType, c.secondShown) << int(c.second);
        std::unique_ptr<CInPutDlg> page = MakeInputPage(one.View().Model(), one.View());
        page->RefreshPage(0);
        EXPECT_EQ(page->BandEditingEnabled(), c.editing) << int(c.source);
        page.reset();
        one.Stop();
    }
}

TEST_F(InputInProgram, SourcesFromTheViewsListsReachTheDevice)
{
    Start();
    // Input list entries: S/PDIF, Bluetooth, AUX, high level.
    WheelTo(View().DropList(4705), 2);
    ASSERT_TRUE(rig.PumpUntil([&] { return rig.device.Row(2)[0] == 3; }));
    EXPECT_EQ(CurrentInputSource, 3);
    // Second-source entries: S/PDIF, Bluetooth, AUX, high level, off.
    WheelTo(View().DropList(4706), 1);
    ASSERT_TRUE(rig.PumpUntil([&] { return rig.device.Row(8)[4] == 2; }));
    WheelTo(View().DropList(4706), 4);
    ASSERT_TRUE(rig.PumpUntil([&] { return rig.device.Row(8)[4] == 255; }));
    rig.Stop();
}

// The second-source menus (the advanced settings' and the input page's) offer what the current
// source allows, whichever way the source changed: read from the device, then picked in the view.
TEST_F(InputInProgram, SecondSourceChoicesFollowTheViewsSource)
{
    // The flags start with S/PDIF's row; the device reports the high-level input.
    Start(1);
    EXPECT_EQ(InputChoiceRecord.Available, InputChoiceTableSix[1]);
    struct Case {
        int entry, source;
    };
    // Input list entries: S/PDIF, Bluetooth, AUX, high level.
    for (const Case& c : {Case{2, 3}, Case{0, 0}, Case{1, 2}, Case{3, 1}}) {
        WheelTo(View().DropList(4705), c.entry);
        ASSERT_TRUE(rig.PumpUntil([&] { return rig.device.Row(2)[0] == c.source; })) << c.source;
        EXPECT_EQ(InputChoiceRecord.Available, InputChoiceTableSix[static_cast<std::size_t>(c.source)]) << c.source;
    }
    // The input page built over the view offers the same.
    std::unique_ptr<CInPutDlg> page = MakeInputPage(View().Model(), View());
    const std::array<bool, 7> offered = page->SecondSourceMenuState();
    for (std::size_t k = 0; k < offered.size(); ++k) EXPECT_EQ(offered[k], InputChoiceTableSix[1][k] != 0) << k;
    page.reset();
    rig.Stop();
}

TEST_F(InputInProgram, NoiseGateAndAttenuationReachTheDevice)
{
    Start();
    ViewDialogOps ops;
    CInputNoise dialog(ops, &View().Model());
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(dialog.Edit(CInputNoise::AttenuationEdit)->text(), QStringLiteral("70%"));

    QTest::mouseClick(dialog.Switch(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_TRUE(rig.PumpUntil([&] { return rig.device.Row(5)[3] == 45; }));

    CNumEdit* attenuation = dialog.Edit(CInputNoise::AttenuationEdit);
    attenuation->setFocus();
    attenuation->selectAll();
    QTest::keyClicks(attenuation, QStringLiteral("25"));
    QTest::keyClick(attenuation, Qt::Key_Return);  // takes the focus to the dialog: the edit commits
    ProcessEvents();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(SystemRows.optionRow[6], 75);
    ASSERT_TRUE(rig.PumpUntil([&] { return rig.device.Row(8)[6] == 75; }));

    QTest::mouseClick(dialog.Switch(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_TRUE(rig.PumpUntil([&] { return rig.device.Row(5)[3] == 0; }));

    // The view's full refresh reaches the open dialog through its dialogs.
    SystemRows.optionRow[6] = 10;
    SystemRows.levelRow[3] = 45;
    ShellViewDialogs(nullptr, ".").RefreshAdvancedDialog();
    EXPECT_EQ(attenuation->text(), QStringLiteral("90%"));
    EXPECT_TRUE(dialog.Switch()->GetCheck());
    rig.Stop();
}

TEST_F(InputInProgram, SecondSourceOfTheAdvancedSettingsReachesTheDevice)
{
    Start();
    ViewDialogOps ops;
    // Settings of the device's rows outside the dialog's edits are restored quietly.
    SetControlPromptHandler([](const ControlPromptRequest&) { return IDNO; });
    {
        CAdv_Seting dialog(ops, &View().Model());
        dialog.SelectSource(3);
        ASSERT_TRUE(rig.PumpUntil([&] { return rig.device.Row(8)[4] == 3; }));
    }
    SetControlPromptHandler({});
    rig.Stop();
}

}  // namespace
