// The main view's set-up as the running program has it: the hidden traffic log and box closer,
// the view's fonts on the preset-name edit, the real panels in place by default, the level
// panel's unit list in each language, and the hidden "System" button that opens the System
// dialog on the view's model, whose edits reach the simulated device.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "controls/bit_button.h"
#include "controls/combo_button.h"
#include "controls/drop_list.h"
#include "controls/num_edit.h"
#include "link/link_state.h"
#include "link/ui/lock_data_dlg.h"
#include "model/ktv_data.h"
#include "model/ktv_out_data.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "presets/ui/encryption_pane.h"
#include "presets/ui/preset_view_commands.h"
#include "shell/cur_sys_dlg.h"
#include "shell/gain_dlg.h"
#include "shell/msg_box.h"
#include "shell/tuner_view.h"
#include "shell/view_presets.h"
#include "support/ui/app_rig.h"
#include "support/ui/controls_support.h"
#include "support/ui/modal_support.h"

namespace {

class ViewSetUp : public ::testing::Test, protected WithControlsApp {
protected:
    AppRig rig_;
};

// The log window is checked both through the view and through the global DataLogWindow, which must
// be the same pointer; it starts parented to the view, hidden and with no written text, so
// start-up itself writes nothing to it.
TEST_F(ViewSetUp, TheTrafficLogAndTheBoxCloserWaitHiddenUntilShutDown) {
    ASSERT_TRUE(rig_.Start());
    CTunerView& view = rig_.View();
    ASSERT_NE(view.DataLog(), nullptr);
    EXPECT_EQ(DataLogWindow, view.DataLog());
    EXPECT_EQ(view.DataLog()->parentWidget(), &view);
    EXPECT_FALSE(view.DataLog()->isVisible());
    EXPECT_TRUE(view.DataLog()->WrittenText().isEmpty());
    ASSERT_NE(view.BoxCloser(), nullptr);
    EXPECT_TRUE(view.BoxCloser()->Created());
    EXPECT_FALSE(view.BoxCloser()->isVisible());

    // Shutdown must clear both the global and the view's own pointer, so anything that reads
    // DataLog after shutdown gets null.
    view.Shutdown();
    EXPECT_EQ(DataLogWindow, nullptr);
    EXPECT_EQ(view.DataLog(), nullptr);
}

// ViewFont(0) and ViewFont(1) share a pixel size and differ only in weight, index 0 being the
// lighter; the edit must carry index 0 even while it is hidden.
TEST_F(ViewSetUp, ThePresetNameEditCarriesTheViewsFont) {
    ASSERT_TRUE(rig_.Start());
    CTunerView& view = rig_.View();
    QLineEdit* edit = view.PresetNameField();
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(edit->font(), view.ViewFont(0));
    EXPECT_LT(view.ViewFont(0).weight(), view.ViewFont(1).weight());
    EXPECT_EQ(view.ViewFont(0).pixelSize(), view.ViewFont(1).pixelSize());
}

// The file chooser is replaced so that OnSavePresetFile gets a path in a temporary folder without
// showing a dialog; the title "Car 1" must then appear in the name edit and on button 2770, which
// ends checked.
TEST_F(ViewSetUp, AFileTitleBecomesThePresetNameInTheEditAndOnTheButton) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(rig_.Start());
    CTunerView& view = rig_.View();
    // The view's presets are cast to ViewPresetCommands to reach the PresetViewCommands whose
    // chooser is swapped; the cast relies on the rig building the view with that type.
    PresetViewCommands& presets = static_cast<ViewPresetCommands&>(view.Presets()).Presets();
    presets.fileChooser = [&](int, bool, const std::string&, const std::string&, std::string& path) {
        path = dir.filePath(QStringLiteral("Car 1")).toStdString();
        return true;
    };
    // The name checks below only mean something once the save has returned 1.
    ASSERT_EQ(presets.OnSavePresetFile(), 1);
    EXPECT_EQ(view.PresetNameField()->text(), QStringLiteral("Car 1"));
    EXPECT_EQ(view.Button(2770)->text(), QStringLiteral("Car 1"));
    EXPECT_TRUE(view.Button(2770)->GetCheck());
}

// The view is built here without the rig's start and is given only in-memory settings, so the lock
// overlay and the level panel are whatever it makes by default.
TEST_F(ViewSetUp, TheViewUsesTheRealPanelsWhenNoneAreGiven) {
    // Only the settings: everything else is the view's own choice.
    ViewParts parts;
    parts.settings = std::make_unique<MemoryViewSettings>();
    // The rig's bus, marks, socket, adapters, pinger and watch are lent to this view, although the
    // rig itself is never started.
    const LinkEnvironment env{&rig_.bus, &rig_.marks, &rig_.socket, &rig_.adapters, &rig_.pinger, &rig_.watch};
    CKTV_Data model;
    CTunerView view(model, env, std::move(parts));
    // LockOverlay and Gain are read only after OnInitialUpdate.
    view.OnInitialUpdate();
    EXPECT_NE(dynamic_cast<CEncryption*>(&view.LockOverlay()), nullptr);
    auto* gain = dynamic_cast<CGainDlg*>(&view.Gain());
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->parentWidget(), &view);
    // The panel reaches the view: a step is stored in the current source's level byte.
    const int before = gain->Level();
    gain->StepDownButton()->click();
    // The level is read only after pending events are processed, so the step may travel through
    // queued events before it is stored.
    ProcessEvents();
    EXPECT_EQ(gain->Level(), before - 1);
    // Shutdown runs while the local model and view are still alive, before both go out of scope at
    // the end of the test.
    view.Shutdown();
}

TEST_F(ViewSetUp, TheLevelPanelsUnitListSpeaksEachLanguageAndKeepsItsEntry) {
    // The rig starts with language id 0x409; each case then sets LanguageFlag and calls
    // ToggleLanguage(0), expecting the list refilled with three texts in that language.
    ASSERT_TRUE(rig_.Start(0x409));
    CTunerView& view = rig_.View();
    CComBoxBtn* units = rig_.GainPanel()->Units();
    struct Case {
        int flag;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {0, {"Ms", "Cm", "Inch"}},
        {1, {"毫秒", "厘米", "英寸"}},
        {2, {"毫秒", "釐米", "英寸"}},
    };
    // The selection carries from case to case: picked is 0 for case 0, the user then picks 1, so
    // case 1 expects 1, then 2, and after case 2 it wraps back to 0.
    int picked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        LanguageFlag = c.flag;
        view.ToggleLanguage(0);
        ASSERT_EQ(units->EntryCount(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(units->DropList()->GetText(i).toStdString(), c.texts[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(units->GetCurSel(), picked) << "the entry stays across the language change";
        EXPECT_EQ(units->text(), units->DropList()->GetText(picked));
        // The whole caption fits the button.
        EXPECT_LE(units->fontMetrics().horizontalAdvance(units->text()), units->width());
        // The user picks the next entry from the dropped list.
        picked = (picked + 1) % 3;
        // The first click at (10, 10) drops the list; the second clicks the centre of row picked
        // in the list's viewport, as a user choosing an entry would.
        QTest::mouseClick(units, Qt::LeftButton, {}, QPoint(10, 10));
        CDropListBox* list = units->DropList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(picked)).center());
        ASSERT_EQ(units->GetCurSel(), picked);
    }
}

TEST_F(ViewSetUp, TheHiddenSystemButtonOpensTheSystemDialogWhoseEditReachesTheDevice) {
    ASSERT_TRUE(rig_.Start());
    ASSERT_TRUE(rig_.Connect());
    CTunerView& view = rig_.View();
    // Button 8803 is hidden, so it is pressed with click() rather than with a mouse event at a
    // position.
    CBitButton* system = view.Button(8803);
    ASSERT_NE(system, nullptr);
    EXPECT_FALSE(system->isVisible()) << "nothing in the window shows it";

    // Output index 2 is channel 3; its threshold is read first so that exactly one step up can be
    // expected.
    const int before = view.Model().GetOutput(2)->GetLimiterThreshold();
    bool opened = false;
    // The handler is registered before the click because the dialog opens modally and blocks until
    // closed; it rejects any modal it sees, so an unexpected dialog closes instead of hanging the
    // test.
    WhenModalOpens([&](QWidget* w) {
        auto* dialog = dynamic_cast<CCurSYSDlg*>(w);
        if (dialog) {
            opened = true;
            // Channel 3's limiter level one step up with the arrow key in its edit.
            QTest::keyClick(dialog->Edit(CCurSYSDlg::LimiterLevel, 2), Qt::Key_Up);
            ProcessEvents();
        }
        // The dialog is rejected, yet the model is still expected to hold the new value
        // afterwards, so the edit is applied as it happens rather than on acceptance.
        static_cast<QDialog*>(w)->reject();
    });
    system->click();
    ASSERT_TRUE(opened);
    const int after = view.Model().GetOutput(2)->GetLimiterThreshold();
    EXPECT_EQ(after, before + 1);
    // The byte offset is output row 2's start plus the limiter field; PumpUntil keeps processing
    // until the device's live image (slot 0) holds the same signed 16-bit value, since the write
    // reaches the simulated device only after further event processing.
    const int at = OutputRowStart(2) + OutRow::LimiterThreshold;
    ASSERT_TRUE(rig_.PumpUntil([&] {
        const std::vector<std::uint8_t> image = rig_.device.Image(0);
        return ReadI16(image.data() + at) == after;
    }));
}

}  // namespace
