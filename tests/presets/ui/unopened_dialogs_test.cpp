// The four dialogs nothing in the program opens, run directly: the save prompt, the eight-character
// password prompt, the access-code dialog and the settings panel.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "controls/bit_button.h"
#include "controls/password_edit.h"
#include "core/reset_all.h"
#include "model/shared_state.h"
#include "presets/ui/add_pw_dlg.h"
#include "presets/ui/add_set_dlg.h"
#include "presets/ui/mix_advance_dlg.h"
#include "presets/ui/save_data_dlg.h"
#include "protocol/link_messages.h"
#include "protocol/worker_messages.h"
#include "support/recording_view_port.h"
#include "support/ui/controls_support.h"
#include "presets/ui/preset_ui_fakes.h"

namespace {

// Shared state is reset before and after each test because the dialogs read globals such as
// LanguageFlag. port collects the notices the dialogs raise.
class UnopenedDialogs : public ::testing::Test, protected WithControlsApp {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    RecordingViewPort port;
};

TEST_F(UnopenedDialogs, TheSavePromptAnswersYesNoOrCancel)
{
    // Each case pairs a key or button with the m_nAnswer and dialog result it must leave. Return
    // and Yes agree, while Escape and No both cancel with different answers.
    const struct {
        std::function<void(CSaveData_Dlg&)> press;
        int answer, result;
    } cases[] = {
        {[](CSaveData_Dlg& d) { QTest::keyClick(&d, Qt::Key_Return); }, 6, IDOK},
        {[](CSaveData_Dlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 2, IDCANCEL},
        {[](CSaveData_Dlg& d) { QTest::mouseClick(d.NoButton(), Qt::LeftButton); }, 7, IDCANCEL},
        {[](CSaveData_Dlg& d) { QTest::mouseClick(d.YesButton(), Qt::LeftButton); }, 6, IDOK},
    };
    for (const auto& c : cases) {
        // A fresh dialog for each case; m_nAnswer starts at 1 after OnInitDialog.
        CSaveData_Dlg dialog;
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.m_nAnswer, 1);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        c.press(dialog);
        EXPECT_EQ(dialog.m_nAnswer, c.answer);
        EXPECT_EQ(dialog.result(), c.result);
    }
    // With LanguageFlag 2 the question and the button text come out converted.
    LanguageFlag = 2;
    CSaveData_Dlg dialog;
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "提示");  // the caption is not converted
    EXPECT_EQ(dialog.Question()->text().toStdString(), "是否保存當前場景文件?");
    EXPECT_EQ(dialog.NoButton()->text().toStdString(), "否");
}

TEST_F(UnopenedDialogs, ThePasswordPromptTakesEightCharacters)
{
    CMixAdvanceDlg dialog;
    dialog.OnInitDialog();
    dialog.show();
    EXPECT_EQ(dialog.Edit()->maxLength(), 8);
    // Seven characters are refused: the dialog stays unfinished with result 0, the field is
    // cleared and one notice is shown for 2000.
    QTest::keyClicks(dialog.Edit(), QStringLiteral("1234567"));
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(dialog.Edit()->text(), QString());
    EXPECT_EQ(port.Notices(), (std::vector<std::pair<std::string, int>>{
                                  {"The password length is incorrect! Please enter a 8-digit password!", 2000}}));
    // Spaces count, so "a b c d " is eight characters and is accepted.
    QTest::keyClicks(dialog.Edit(), QStringLiteral("a b c d "));
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.m_bEntered, 1);
    EXPECT_EQ(dialog.m_strPassword, QStringLiteral("a b c d "));
}

TEST_F(UnopenedDialogs, TheAccessCodeDialogEndsEitherWayAndTellsWhetherItMatched)
{
    // Both codes end the dialog with IDOK. Only the matching one sets m_bAccepted, and the other
    // raises the single "Password error!" notice.
    for (const char* typed : {"wr4711", "wr4710"}) {
        CAdd_PW_Dlg dialog;
        dialog.OnInitDialog();
        dialog.show();
        EXPECT_EQ(dialog.Edit()->maxLength(), 6);
        QTest::keyClicks(dialog.Edit(), QString::fromLatin1(typed));
        QTest::keyClick(dialog.Edit(), Qt::Key_Return);
        EXPECT_EQ(dialog.result(), IDOK) << typed;
        EXPECT_EQ(dialog.m_bAccepted, std::string(typed) == "wr4710" ? 1 : 0);
    }
    EXPECT_EQ(port.Notices(), (std::vector<std::pair<std::string, int>>{{"Password error!", 0}}));
    CAdd_PW_Dlg dialog;
    dialog.OnInitDialog();
    dialog.show();
    // Escape does not close this dialog.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle().toStdString(), "VOXA218K");
}

// A host double: the connection state flips on each toggle and is returned, language applications
// are counted, and the progress state is whatever the test sets.
class FakePanelHost : public SettingsPanelHost {
public:
    bool ToggleConnectionAndGetState() override { return connected = !connected; }
    void ApplyLanguage() override { ++languageApplied; }
    bool ProgressShown() override { return progress; }
    bool connected = false;
    bool progress = false;
    int languageApplied = 0;
};

TEST_F(UnopenedDialogs, TheSettingsPanelStartsOnPageZeroAndSwitchesPages)
{
    FakePanelHost host;
    FakeLinkPort link;
    CAddSet_Dlg panel(host, link);
    panel.OnInitDialog();
    panel.show();
    // Page 0 shows the password button and hides 2822; page 1 shows 2822 to 2827 and hides the
    // language button.
    EXPECT_EQ(panel.m_nPage, 0);
    EXPECT_FALSE(panel.Button(2822)->isVisible());
    EXPECT_TRUE(panel.Button(CAddSet_Dlg::PasswordId)->isVisible());
    QTest::mouseClick(panel.Button(CAddSet_Dlg::ToPage1Id), Qt::LeftButton);
    EXPECT_EQ(panel.m_nPage, 1);
    for (int id = 2822; id <= 2827; ++id) EXPECT_TRUE(panel.Button(id)->isVisible()) << id;
    EXPECT_FALSE(panel.Button(CAddSet_Dlg::LanguageId)->isVisible());
    QTest::mouseClick(panel.Button(CAddSet_Dlg::ToPage0Id), Qt::LeftButton);
    EXPECT_EQ(panel.m_nPage, 0);
}

TEST_F(UnopenedDialogs, TheSettingsPanelRecallsOnlyTheSixPresets)
{
    FakePanelHost host;
    FakeLinkPort link;
    CAddSet_Dlg panel(host, link);
    panel.OnInitDialog();
    panel.OnPage1();
    // While disconnected, a recall only reports the connection failure.
    link.connected = false;
    panel.RecallNumbered(3);
    EXPECT_EQ(port.Notices(), (std::vector<std::pair<std::string, int>>{{"Connection failure!", 0}}));
    link.connected = true;
    // Only 3 of these is within the six presets, so just one read is asked for. Its button id is
    // 2821 + 3 = 2824, while 2828 for preset 7 stays unchecked.
    for (int n : {3, 7, 10}) panel.RecallNumbered(n);
    EXPECT_EQ(link.calls, std::vector<std::string>{"ReadLiveImage 3"});
    EXPECT_TRUE(panel.Button(2824)->GetCheck());
    EXPECT_FALSE(panel.Button(2828)->GetCheck());
    // A finished read moves the mark to the slot it names: 5 gives 2821 + 5 = 2826, and 9 leaves
    // it where it is.
    panel.OnMessage(WM_ROWS_READ_DONE, 5, 0);
    EXPECT_FALSE(panel.Button(2824)->GetCheck());
    EXPECT_TRUE(panel.Button(2826)->GetCheck());
    panel.OnMessage(WM_ROWS_READ_DONE, 9, 0);
    EXPECT_TRUE(panel.Button(2826)->GetCheck());
    // A link failure clears the mark.
    panel.OnMessage(WM_LINK_FAILED, 0, 0);
    EXPECT_FALSE(panel.Button(2826)->GetCheck());
}

TEST_F(UnopenedDialogs, TheSettingsPanelsConnectLanguageAndClose)
{
    FakePanelHost host;
    FakeLinkPort link;
    CAddSet_Dlg panel(host, link);
    panel.OnInitDialog();
    panel.show();
    // The connect button's check follows the state the host returns from each toggle.
    QTest::mouseClick(panel.Button(CAddSet_Dlg::ConnectId), Qt::LeftButton);
    EXPECT_TRUE(panel.Button(CAddSet_Dlg::ConnectId)->GetCheck());
    QTest::mouseClick(panel.Button(CAddSet_Dlg::ConnectId), Qt::LeftButton);
    EXPECT_FALSE(panel.Button(CAddSet_Dlg::ConnectId)->GetCheck());

    QTest::mouseClick(panel.Button(CAddSet_Dlg::LanguageId), Qt::LeftButton);
    EXPECT_EQ(LanguageFlag, 1);
    EXPECT_TRUE(panel.Button(CAddSet_Dlg::LanguageId)->GetCheck());
    EXPECT_EQ(host.languageApplied, 1);

    // While a transfer shows its progress the close button does nothing.
    host.progress = true;
    // With progress shown the close click is ignored and the panel stays open.
    QTest::mouseClick(panel.Button(CAddSet_Dlg::CloseId), Qt::LeftButton);
    EXPECT_TRUE(panel.isVisible());
    host.progress = false;
    QTest::mouseClick(panel.Button(CAddSet_Dlg::CloseId), Qt::LeftButton);
    EXPECT_EQ(panel.result(), IDCANCEL);
}

TEST_F(UnopenedDialogs, TheSettingsPanelUnlocksOnlyWithTheAccessCode)
{
    FakePanelHost host;
    FakeLinkPort link;
    CAddSet_Dlg panel(host, link);
    panel.OnInitDialog();
    for (const char* typed : {"xx0000", "wr4710"}) {
        // The runner answers the access-code dialog that OnPassword opens, calling OnOK directly.
        ScopedModalRunner runner([typed](QDialog& d) {
            auto& code = static_cast<CAdd_PW_Dlg&>(d);
            code.Edit()->setText(QString::fromLatin1(typed));
            code.OnOK();
            return code.result();
        });
        panel.OnPassword();
        // Only the matching code unlocks the panel, which then ends with IDOK.
        EXPECT_EQ(panel.m_bUnlocked, std::string(typed) == "wr4710" ? 1 : 0);
    }
    EXPECT_EQ(panel.result(), IDOK);
}

}  // namespace
