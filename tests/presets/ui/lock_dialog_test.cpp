// The data lock's password dialog and locked picture, driven through their widgets.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "controls/transparent_static.h"
#include "core/reset_all.h"
#include "model/shared_state.h"
#include "presets/ui/encryption_pane.h"
#include "presets/ui/preset_view_commands.h"
#include "presets/ui/unencryption_dlg.h"
#include "support/ui/controls_support.h"
#include "presets/ui/preset_ui_fakes.h"

namespace {

// The fixture clears the shared state with ResetAll before and after each test, so the
// LanguageFlag, StateFlags and LockPassword values set here do not carry into the next test. The
// view collects the message boxes and steps that the checks below read.
class LockDialog : public ::testing::Test, protected WithControlsApp {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    FakeViewOps view;
};

TEST_F(LockDialog, TextsByModeAndLanguage)
{
    // Each row pairs a mode and a language with the four texts the dialog must show. In mode 1 the
    // third button becomes a reset ("reset", "清除数据", "清除數據") instead of a cancel.
    const struct {
        int mode, language;
        const char *caption, *ok, *button3, *prompt;
    } cases[] = {
        {0, 0, "Prompted", "OK", "Cancel", "Enter password(6-digit):"},
        {1, 0, "Prompted", "Unlock", "reset", "Enter password(6-digit):"},
        {0, 1, "提示", "确定", "取消", "请输入6位数密码:"},
        {1, 1, "提示", "确定", "清除数据", "请输入6位数密码:"},
        {1, 2, "提示", "確定", "清除數據", "請輸入6位數密碼:"},
    };
    for (const auto& c : cases) {
        LanguageFlag = c.language;
        CUnEncryption dialog(nullptr, &view);
        dialog.SetMode(c.mode);
        // The edit gets text before OnInitDialog so the empty-edit check below proves that
        // OnInitDialog clears it.
        dialog.Edit()->setText("leftover");
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.windowTitle().toStdString(), c.caption);
        EXPECT_EQ(dialog.OkButton()->text().toStdString(), c.ok);
        EXPECT_EQ(dialog.ResetOrCancelButton()->text().toStdString(), c.button3);
        EXPECT_EQ(dialog.Prompt()->text().toStdString(), c.prompt);
        EXPECT_EQ(dialog.Edit()->text(), QString());
        // The edit caps entries at six characters and masks them as password input.
        EXPECT_EQ(dialog.Edit()->maxLength(), 6);
        EXPECT_EQ(dialog.Edit()->echoMode(), QLineEdit::Password);
    }
}

TEST_F(LockDialog, TypedPasswordsAreTakenOrRefused)
{
    // Mode 0 refuses a five-character entry and any blank, whether leading or inside. Mode 1 takes
    // " abc12", six characters including a leading blank, but still refuses five characters.
    const struct {
        int mode;
        const char* typed;
        bool taken;
    } cases[] = {
        {0, "Ab3#x9", true}, {0, "abc12", false}, {0, " abc12", false}, {0, "ab c12", false},
        {1, " abc12", true}, {1, "abc12", false},
    };
    for (const auto& c : cases) {
        // Boxes are cleared for each case, so a refused entry must produce exactly one box.
        view.boxes.clear();
        CUnEncryption dialog(nullptr, &view);
        dialog.SetMode(c.mode);
        dialog.OnInitDialog();
        // The dialog is shown so that the typed keys and the click reach its widgets.
        dialog.show();
        QTest::keyClicks(dialog.Edit(), QString::fromUtf8(c.typed));
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        // A refused entry leaves result at 0 because the dialog stays open for another try.
        EXPECT_EQ(dialog.result(), c.taken ? IDOK : 0) << c.typed;
        if (c.taken) {
            EXPECT_EQ(dialog.Typed(), c.typed);
            EXPECT_TRUE(view.boxes.empty());
        } else {
            EXPECT_EQ(view.boxes, (std::vector<Shown>{{"The password error, Please enter a 6-digit password!", 2000}})) << c.typed;
            EXPECT_EQ(dialog.Edit()->text(), QString());  // emptied for another try
            EXPECT_TRUE(dialog.isVisible());
        }
    }
}

TEST_F(LockDialog, TheSecondButtonResetsOnlyLockedData)
{
    // The lock command flag is set in both passes. The second button resets only when the data
    // lock is already on (locked 1); with locked 0 it cancels.
    for (int locked : {0, 1}) {
        StateFlags[StateLockCommand] = 1;
        StateFlags[StateDataLockOn] = locked;
        CUnEncryption dialog(nullptr, &view);
        dialog.SetMode(PasswordModeUnlock);
        PasswordDialogResult answer;
        {
            // While runner is in scope, Run drives the dialog through this lambda instead of
            // waiting for input. The lambda clicks the second button and hands back the dialog's
            // result. The braces end the runner's scope before the check.
            ScopedModalRunner runner([](QDialog& d) {
                QTest::mouseClick(static_cast<CUnEncryption&>(d).ResetOrCancelButton(), Qt::LeftButton);
                return d.result();
            });
            answer = dialog.Run();
        }
        EXPECT_EQ(answer.outcome, locked ? PasswordDialogResult::Reset : PasswordDialogResult::Cancel);
    }
}

// The lock button's road through the dialog: a password with a blank is refused at the lock, then
// a good one locks.
TEST_F(LockDialog, TheLockButtonRunsTheDialogAndLocks)
{
    FakeLinkPort link;
    PresetViewCommands presets(view, link);
    int attempts = 0;
    // The first entry, "ab cd1", holds a blank and is refused, which empties the edit. The second
    // keyClicks therefore starts from empty, and "abXcd1" is taken. attempts reaching 2 shows both
    // clicks ran inside the single Run started by OnDataLockCommand.
    ScopedModalRunner runner([&](QDialog& d) {
        auto& dialog = static_cast<CUnEncryption&>(d);
        dialog.show();
        QTest::keyClicks(dialog.Edit(), QStringLiteral("ab cd1"));
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        ++attempts;
        QTest::keyClicks(dialog.Edit(), QStringLiteral("abXcd1"));
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        ++attempts;
        return dialog.result();
    });
    presets.OnDataLockCommand();
    EXPECT_EQ(attempts, 2);
    // There is exactly one box, and it comes from the refused first entry.
    EXPECT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(StateFlags[StateDataLockOn], 1);
    EXPECT_EQ(LockPassword.Get(), "abXcd1");
    // Locking shows the locked picture once and sends image 0 to the link with "store".
    EXPECT_EQ(view.steps, std::vector<std::string>{"ShowLocked"});
    EXPECT_EQ(link.calls, std::vector<std::string>{"SendLiveImage 0 store"});
}

TEST_F(LockDialog, TheLockedPicturePaintsTheLanguagesBitmap)
{
    CEncryption picture;
    picture.OnInitDialog();
    // The widget is sized to the picture's 1280 by 607 so that grab paints it whole.
    picture.resize(1280, 607);
    LanguageFlag = 0;
    // PictureId reads LanguageFlag when it is called: 1136 for language 0 and 1135 for language 1.
    // The two grabs must therefore differ.
    EXPECT_EQ(CEncryption::PictureId(), 1136);
    const QImage english = picture.grab().toImage();
    LanguageFlag = 1;
    EXPECT_EQ(CEncryption::PictureId(), 1135);
    const QImage chinese = picture.grab().toImage();
    EXPECT_NE(english, chinese);
    // The padlock's red in the middle of both.
    const QColor centre = english.pixelColor(640, 290);
    // Only the English grab is sampled, at (640, 290) near the middle. The test requires strong
    // red (above 150) with little green (below 90).
    EXPECT_GT(centre.red(), 150);
    EXPECT_LT(centre.green(), 90);
}

}  // namespace
