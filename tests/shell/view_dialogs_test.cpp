// The view's windows as the program wires them: the message box with its caption, the progress
// window made on first use, the factory-reset confirmation and the boot-source dialog.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>

#include "controls/combo_button.h"
#include "controls/gradient_progress.h"
#include "core/reset_all.h"
#include "link/link_state.h"
#include "link/settings_store.h"
#include "model/system_rows.h"
#include "platform/gui/dialog_results.h"
#include "platform/gui/timers.h"
#include "resources/gui_objects.h"
#include "resources/skin.h"
#include "shell/def_source_dlg.h"
#include "shell/display_dlg.h"
#include "shell/init_dlg.h"
#include "shell/message_box_dlg.h"
#include "shell/view_dialogs.h"
#include "support/ui/modal_support.h"

namespace {

// Timers advance only when a test moves the clock. The dialogs are built with the in-memory store
// and the folder /tmp.
class ViewDialogsTest : public ::testing::Test, public WithControlsApp {
protected:
    void SetUp() override
    {
        ResetAll();
        InstallSkin();
        CreateGuiObjects();
    }
    void TearDown() override { ResetAll(); }
    // Declared before dialogs, so the clock and the store both exist when dialogs is constructed
    // with the store's address.
    SteppedTimerClock clock;
    MemorySettingsStore store;
    ShellViewDialogs dialogs{&store, "/tmp"};
};

// Escape closes the box as IDCANCEL with the caption it was given. An empty caption takes the
// program's name. A box given 1500 ms closes itself as IDOK once the clock moves that far.
TEST_F(ViewDialogsTest, MessageBoxesKeepAGivenCaptionOrTakeTheProgramName)
{
    QString caption;
    WhenModalOpens([&](QWidget* w) {
        caption = w->windowTitle();
        SendKey(w, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.MessageBox("Not find help file!", "Help", MB_QUIT, 0), IDCANCEL);
    EXPECT_EQ(caption, QStringLiteral("Help"));
    WhenModalOpens([&](QWidget* w) {
        caption = w->windowTitle();
        clock.Advance(1500);
    });
    EXPECT_EQ(dialogs.MessageBox("Connected device", "", MB_OK, 1500), IDOK);
    EXPECT_EQ(caption, QStringLiteral("VOXA218K"));
}

TEST_F(ViewDialogsTest, TheProgressWindowIsMadeOnceAndFollowsTheTransfer)
{
    EXPECT_EQ(ProgressDialog, nullptr);
    // The range is set before Progress is first called, yet the bar later reports 40 as its upper
    // bound.
    dialogs.SetProgressRange(40);
    CDisplayDlg* progress = dialogs.Progress();
    ASSERT_NE(progress, nullptr);
    // The window Progress returns is also the one held in ProgressDialog.
    EXPECT_EQ(ProgressDialog, progress);
    dialogs.SetProgressPos(12);
    EXPECT_EQ(progress->Bar()->GetRangeUpper(), 40);
    EXPECT_EQ(progress->Bar()->GetPos(), 12);
    TransferBusy = 1;
    dialogs.ShowProgress(CDisplayDlg::OwnerList);
    EXPECT_TRUE(progress->isVisible());
    TransferBusy = 0;
    // Once TransferBusy is zero, the window hides itself on its own timer tick, and a later
    // Progress call gives back the same window.
    clock.Advance(CDisplayDlg::ProgressTimerMs);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(dialogs.Progress(), progress);
    // After DestroyProgress, a new ShowProgress does not bring back the old window, even while
    // TransferBusy is set.
    dialogs.DestroyProgress();
    TransferBusy = 1;
    dialogs.ShowProgress(CDisplayDlg::OwnerList);
    EXPECT_FALSE(progress->isVisible());
}

TEST_F(ViewDialogsTest, FactoryResetIsConfirmedOnlyByOk)
{
    // Only the Ok button confirms; Escape gives false.
    WhenModalOpens([](QWidget* w) { static_cast<CINIT*>(w)->OkButton()->click(); });
    EXPECT_TRUE(dialogs.ConfirmFactoryReset());
    WhenModalOpens([](QWidget* w) { SendKey(w, Qt::Key_Escape); });
    EXPECT_FALSE(dialogs.ConfirmFactoryReset());
}

TEST_F(ViewDialogsTest, TheBootSourceDialogOpensOnTheStoredSource)
{
    // Option row 1 holds 3, yet the list opens on entry 1, so the list index is not the stored
    // value itself. The shown value starts at -2 so that a callback that never ran fails the
    // check.
    SystemRows.optionRow[1] = 3;
    int shown = -2;
    WhenModalOpens([&](QWidget* w) {
        shown = static_cast<CDefSourceDlg*>(w)->List()->GetCurSel();
        SendKey(w, Qt::Key_Escape);
    });
    dialogs.OpenBootSourceDialog();
    EXPECT_EQ(shown, 1);
}

TEST_F(ViewDialogsTest, TheFirmwareFileDialogStartsInTheStoredFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    store.CreateKey(RegistryKey::DspMcu);
    // The chooser should open in the Path value stored under the DspMcu key.
    store.WriteValue(RegistryKey::DspMcu, "Path", folder.path().toStdString());
    QString shown;
    WhenModalOpens([&](QWidget* w) {
        // Only a QFileDialog records its folder. Any modal is rejected so that exec returns, which
        // makes ChooseFirmwareFile give false.
        if (auto* chooser = qobject_cast<QFileDialog*>(w)) shown = chooser->directory().absolutePath();
        static_cast<QDialog*>(w)->reject();
    });
    EXPECT_FALSE(dialogs.ChooseFirmwareFile());
    // Both sides are made absolute, so differences in path form do not matter.
    EXPECT_EQ(shown, QDir(folder.path()).absolutePath());
}

}  // namespace
