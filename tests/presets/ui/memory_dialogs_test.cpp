// The memory dialog, the preset-name dialog and the machine-preset list, driven through their
// widgets with the core's roads behind them and the link recorded.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "controls/bit_button.h"
#include "controls/ch_en_edit.h"
#include "controls/combo_grid_ctrl.h"
#include "core/reset_all.h"
#include "model/default_image.h"
#include "platform/gui/dialog_template.h"
#include "model/ktv_data.h"
#include "model/names.h"
#include "model/shared_state.h"
#include "model/system_rows.h"
#include "presets/machine_presets.h"
#include "presets/preset_state.h"
#include "presets/ui/load_save_dlg.h"
#include "presets/ui/program_dlg.h"
#include "presets/ui/save_dlg.h"
#include "support/ui/controls_support.h"
#include "presets/ui/preset_ui_fakes.h"

namespace {

// Writes a name into a slot's image, with slots numbered from 1, so slot 2 starts at PresetImages
// + ImageSize. The 16-byte name field is zeroed first, so a shorter name leaves no tail of an
// older one. An empty name leaves all 16 bytes zero.
void Name(int slot, const char* name)
{
    std::memset(PresetImages + (slot - 1) * ImageSize, 0, 16);
    std::memcpy(PresetImages + (slot - 1) * ImageSize, name, std::strlen(name));
}

// Reads the same 16-byte name field back as a string, so an all-zero field reads as "".
std::string NameOf(int slot) { return FieldToString(PresetImages + (slot - 1) * ImageSize, 16); }

class MemoryDialogs : public ::testing::Test, protected WithControlsApp {
protected:
    // Each test starts from a rebuilt default image with the device marked synchronised. Three
    // slots are named: "Rock", a 14-byte name, and an empty name, and the tests below rely on
    // them. memories drives host (questions asked, typed names) and link (recorded calls).
    void SetUp() override
    {
        ResetAll();
        BuildDefaultImage();
        SyncedFlag = 1;
        Name(1, "Rock");
        Name(2, "ABCDEFGHIJKLMN");
        Name(3, "");
    }
    void TearDown() override { ResetAll(); }
    FakePresetHost host;
    FakeLinkPort link;
    MachinePresets memories{host, link};
};

TEST_F(MemoryDialogs, CaptionsShowNamesWhenSynchronisedAndDefaultNamesOtherwise)
{
    // Both synced states are tried in both languages. Slot 3 has an empty name, so it shows the
    // default caption either way. Slots 1 and 2 show their names only when synced.
    for (int synced : {1, 0}) {
        SyncedFlag = synced;
        for (int language : {0, 1}) {
            LanguageFlag = language;
            CLoadSaveDlg dialog;
            dialog.OnInitDialog();
            const std::string memory3 = language ? "场景3" : "Memory3";
            if (synced) {
                EXPECT_EQ(dialog.MemoryButton(1)->text().toStdString(), "Rock");
                // The 14-byte name wraps after 13 bytes: "ABCDEFGHIJKLM", a newline, then "N".
                EXPECT_EQ(dialog.MemoryButton(2)->text().toStdString(), "ABCDEFGHIJKLM\nN");  // wrapped at 13 bytes
            } else {
                EXPECT_EQ(dialog.MemoryButton(1)->text().toStdString(), language ? "场景1" : "Memory1");
            }
            EXPECT_EQ(dialog.MemoryButton(3)->text().toStdString(), memory3);
        }
    }
}

TEST_F(MemoryDialogs, BackgroundsFollowLanguageAndMode)
{
    const struct {
        int mode, language, id;
    } cases[] = {{1, 0, 1269}, {0, 0, 1270}, {1, 1, 1271}, {0, 1, 1272}, {0, 2, 1368}, {1, 2, 1369}};
    for (const auto& c : cases) {
        LanguageFlag = c.language;
        CLoadSaveDlg dialog;
        dialog.SetLoadMode(c.mode);
        EXPECT_EQ(dialog.BackgroundId(), c.id);
    }
    CLoadSaveDlg dialog;
    // A freshly made dialog is 460 by 270 without OnInitDialog.
    EXPECT_EQ(dialog.size(), QSize(460, 270));
}

TEST_F(MemoryDialogs, TheCurrentPresetsButtonIsChecked)
{
    CLoadSaveDlg dialog;
    // Values 0 and 9 lie outside buttons 1..6, so no button is checked for them. For 1, 4 and 6
    // only that button is checked. UpdateCurrentMark is called again for each value, so it must
    // also uncheck the previous button.
    for (int current : {0, 1, 4, 6, 9}) {
        SystemRows.currentPreset = static_cast<std::uint8_t>(current);
        dialog.UpdateCurrentMark();
        for (int k = 1; k <= 6; ++k) EXPECT_EQ(dialog.MemoryButton(k)->GetCheck(), k == current) << current << " " << k;
    }
}

TEST_F(MemoryDialogs, AClickRecallsOrStoresAndTheCaptionFollows)
{
    CLoadSaveDlg dialog;
    dialog.m_pView = &memories;
    // In mode 1 a click on slot 1 only reads live image 1 over the link and leaves m_strResult
    // empty.
    dialog.SetLoadMode(1);
    dialog.OnInitDialog();
    dialog.show();
    QTest::mouseClick(dialog.MemoryButton(1), Qt::LeftButton);
    EXPECT_EQ(link.calls, std::vector<std::string>{"ReadLiveImage 1"});
    EXPECT_EQ(dialog.m_strResult, "");

    dialog.SetLoadMode(0);
    // In mode 0 the dialog asks the host for a name. The 14-byte answer is stored in slot 3 whole,
    // while the caption wraps it after 13 bytes as "Concert hall \n2".
    host.typed = {"Concert hall 2"};  // 14 bytes would not be typed; the dialog takes what it gets
    QTest::mouseClick(dialog.MemoryButton(3), Qt::LeftButton);
    EXPECT_EQ(dialog.m_strResult, "Concert hall 2");
    EXPECT_EQ(dialog.MemoryButton(3)->text().toStdString(), "Concert hall \n2");
    EXPECT_EQ(NameOf(3), "Concert hall 2");
}

TEST_F(MemoryDialogs, ARightPressDeletesWhileTheDialogIsOpenOnly)
{
    auto dialog = std::make_unique<CLoadSaveDlg>();
    dialog->m_pView = &memories;
    dialog->OnInitDialog();
    dialog->show();
    // Opening the dialog turns right-click handling on (flag 1). OnOK below turns it off again.
    EXPECT_EQ(MemoryRightClickEnabled, 1);
    QTest::mousePress(dialog->MemoryButton(1), Qt::RightButton);
    QTest::mouseRelease(dialog->MemoryButton(1), Qt::RightButton);
    // Events are processed so that whatever the press queued runs before the checks. A Yes answer
    // empties slot 1, and its caption falls back to "Memory1".
    ProcessEvents();
    EXPECT_EQ(host.questions, std::vector<std::string>{"Are you delete No.1 preset? | Prompting"});
    EXPECT_EQ(dialog->MemoryButton(1)->text().toStdString(), "Memory1");
    EXPECT_EQ(NameOf(1), "");
    // Answered No: nothing changes.
    host.answerYes = false;
    QTest::mousePress(dialog->MemoryButton(2), Qt::RightButton);
    ProcessEvents();
    EXPECT_EQ(NameOf(2), "ABCDEFGHIJKLMN");
    EXPECT_EQ(dialog->MemoryButton(2)->text().toStdString(), "ABCDEFGHIJKLM\nN");
    dialog->OnOK();
    EXPECT_EQ(MemoryRightClickEnabled, 0);

    // Another window's button with a memory id says nothing once the dialog has closed.
    RecordingWindow other;
    CBitButton stray(&other);
    // The stray button gets a memory id after the dialog has closed. A right press on it must send
    // its window no message.
    SetDlgCtrlID(&stray, 2820);
    stray.show();
    QTest::mousePress(&stray, Qt::RightButton);
    ProcessEvents();
    EXPECT_TRUE(other.messages.empty());
}

TEST_F(MemoryDialogs, EnterAndEscOnlyFocusTheMemoryDialog)
{
    CLoadSaveDlg dialog;
    dialog.OnInitDialog();
    dialog.show();
    // Neither Escape nor Return closes the memory dialog or sets its result.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
}

TEST_F(MemoryDialogs, TheNameDialogOffersThePresetsNameByLanguage)
{
    for (int language : {0, 1, 2}) {
        LanguageFlag = language;
        CSaveDlg dialog;
        // The edit shows slot 2's whole 14-byte name even though typing is limited to 13. The
        // checks also require double-byte input to be allowed.
        dialog.m_nSlot = 2;
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.Edit()->text().toStdString(), "ABCDEFGHIJKLMN");
        EXPECT_EQ(dialog.Edit()->LimitText(), 13);
        EXPECT_TRUE(dialog.Edit()->AllowsDoubleByte());
        const char* captions[] = {"Please enter the preset name", "请输入场景名", "請輸入場景名"};
        const char* labels[] = {"No.2", "序号:2", "序號:2"};
        EXPECT_EQ(dialog.windowTitle().toStdString(), captions[language]);
        EXPECT_EQ(dialog.Label()->text().toStdString(), labels[language]);
    }
}

TEST_F(MemoryDialogs, TheNameDialogTakesEnterAsOkAndEscAsCancel)
{
    CSaveDlg dialog;
    dialog.m_nSlot = 1;
    dialog.OnInitDialog();
    dialog.show();
    // The dialog is activated so that Return in the edit reaches it and acts as OK, storing
    // "Stage" in m_strName.
    QApplication::setActiveWindow(&dialog);
    dialog.Edit()->setText(QStringLiteral("Stage"));
    QTest::keyClick(dialog.Edit(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.m_strName, "Stage");
    // The second dialog has no slot set. Escape in its edit still ends it with IDCANCEL.
    CSaveDlg other;
    other.OnInitDialog();
    other.show();
    QTest::keyClick(other.Edit(), Qt::Key_Escape);
    EXPECT_EQ(other.result(), IDCANCEL);
}

// ---- the machine-preset list

TEST(ProgramRows, RequestsByModeAndRow)
{
    using A = ProgramAction;
    using R = ProgramRequest;
    // For the action button, mode picks the action: 0 loads, 1 saves as, 2 deletes, and 3 does
    // nothing. Double clicks act only on rows 1..6, so rows 0, -1 and 7 give None. Context
    // commands ignore the mode. The Delete key deletes in any mode except on the heading row 0.
    // EndEdit saves as.
    const struct {
        R request;
        int mode, row;
        A action;
    } cases[] = {
        {R::ActionButton, 0, 3, A::Load},   {R::ActionButton, 1, 3, A::SaveAs}, {R::ActionButton, 2, 3, A::Delete},
        {R::ActionButton, 3, 3, A::None},   {R::DoubleClick, 2, 3, A::Delete},  {R::DoubleClick, 0, 0, A::None},
        {R::DoubleClick, 1, -1, A::None},   {R::DoubleClick, 0, 7, A::None},    {R::ContextLoad, 2, 6, A::Load},
        {R::ContextSaveAs, 0, 1, A::SaveAs}, {R::ContextDelete, 1, 1, A::Delete}, {R::DeleteKey, 0, 4, A::Delete},
        {R::DeleteKey, 0, 0, A::None},      {R::EndEdit, 2, 2, A::SaveAs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramActionFor(c.request, c.mode, c.row), c.action)
            << static_cast<int>(c.request) << " mode " << c.mode << " row " << c.row;
}

TEST_F(MemoryDialogs, TheListShowsNumbersNamesAndTheModesTexts)
{
    const struct {
        int mode, language;
        const char *caption, *action, *quit, *heading;
    } cases[] = {{0, 0, "Load Machine Preset", "Load", "Quit", "Preset"},
                 {1, 0, "Save As Machine Preset", "Save", "Quit", "Preset"},
                 {2, 2, "删除 机器预置场景", "删除", "退出", "场景名"}};
    // Row 0 holds the headings and rows 1..6 the presets: number in column 0, name in column 1.
    // Focus starts at cell (1, 1) and the grid is read-only. PresetListDialog points at the open
    // dialog.
    for (const auto& c : cases) {
        LanguageFlag = c.language;
        CProgramDlg dialog;
        dialog.m_nMode = c.mode;
        dialog.OnInitDialog();
        EXPECT_EQ(PresetListDialog, &dialog);
        EXPECT_EQ(dialog.windowTitle().toStdString(), c.caption);
        EXPECT_EQ(dialog.ActionButton()->text().toStdString(), c.action);
        EXPECT_EQ(dialog.QuitButton()->text().toStdString(), c.quit);
        EXPECT_EQ(dialog.Grid().GetItemText(0, 1), c.heading);
        EXPECT_EQ(dialog.Grid().GetRowCount(), 7);
        EXPECT_EQ(dialog.Grid().GetItemText(1, 1), "Rock");
        EXPECT_EQ(dialog.Grid().GetItemText(3, 1), "");
        EXPECT_EQ(dialog.Grid().GetItemText(6, 0), "6");
        EXPECT_EQ(dialog.Grid().GetFocusCell(), CGridCellId(1, 1));
        EXPECT_FALSE(dialog.Grid().IsEditable());
    }
    // The pointer is back to null once the last dialog has been destroyed.
    EXPECT_EQ(PresetListDialog, nullptr);
}

TEST_F(MemoryDialogs, TheListActsOnTheChosenRowByMode)
{
    CProgramDlg dialog;
    dialog.m_pView = &memories;
    dialog.m_nMode = 2;
    dialog.OnInitDialog();
    // Mode 2: a double click on row 3 asks about preset 3 (posted to the dialog itself).
    dialog.OnGridDblClk(3, 1);
    EXPECT_TRUE(host.questions.empty());
    ProcessEvents();
    EXPECT_EQ(host.questions, std::vector<std::string>{"Are you delete No.3 preset? | Prompting"});
    // Mode 0: the same recalls preset 3; the heading row does nothing.
    dialog.m_nMode = 0;
    // The double click on heading row 0 sends nothing. The one on row 3 first selects preset 3
    // with SendSystemItem 0 3, then reads its live image.
    dialog.OnGridDblClk(0, 1);
    dialog.OnGridDblClk(3, 1);
    ProcessEvents();
    EXPECT_EQ(link.calls, (std::vector<std::string>{"SendSystemItem 0 3", "ReadLiveImage 3"}));
    // The context menu acts in every mode, on the right-clicked row.
    link.calls.clear();
    // The context delete acts on row 1 while the mode is 0. It empties both the stored name and
    // the grid cell.
    dialog.OnContextCommand(CProgramDlg::DeleteCommand, 1);
    EXPECT_EQ(NameOf(1), "");
    EXPECT_EQ(dialog.Grid().GetItemText(1, 1), "");
}

TEST_F(MemoryDialogs, TheListSavesUnderANameFromTheNameDialog)
{
    CProgramDlg dialog;
    dialog.m_pView = &memories;
    dialog.m_nMode = 1;
    dialog.OnInitDialog();
    // The nested name dialog is answered here. Its slot, 4, comes from the grid's focus row, and
    // it is sent "Night" with OK.
    ScopedModalRunner runner([](QDialog& d) {
        auto& names = static_cast<CSaveDlg&>(d);
        EXPECT_EQ(names.m_nSlot, 4);
        names.Edit()->setText(QStringLiteral("Night"));
        QTest::mouseClick(names.OkButton(), Qt::LeftButton);
        return names.result();
    });
    // The focus row chooses the slot that the action button saves into.
    dialog.Grid().SetFocusCellAt(4, 1);
    QTest::mouseClick(dialog.ActionButton(), Qt::LeftButton);
    EXPECT_EQ(NameOf(4), "Night");
    EXPECT_EQ(dialog.Grid().GetItemText(4, 1), "Night");
    EXPECT_EQ(link.calls, std::vector<std::string>{"SendLiveImage 4 store"});
}

// The Delete key empties the cell before the question; a No shows the name again.
TEST_F(MemoryDialogs, TheDeleteKeyPutsTheNameBackOnNo)
{
    CProgramDlg dialog;
    dialog.m_pView = &memories;
    dialog.OnInitDialog();
    dialog.show();
    dialog.Grid().SetFocusCellAt(2, 1);
    host.answerYes = false;
    // The Delete key empties the cell before asking. The No answer set above restores the name in
    // both the cell and the slot.
    QTest::keyClick(&dialog.Grid(), Qt::Key_Delete);
    EXPECT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(dialog.Grid().GetItemText(2, 1), "ABCDEFGHIJKLMN");
    EXPECT_EQ(NameOf(2), "ABCDEFGHIJKLMN");
    // Without a synchronised device a Yes deletes nothing: the name stays shown.
    host.answerYes = true;
    // With SyncedFlag at 0, a Yes deletes nothing, and the cell shows the name again.
    SyncedFlag = 0;
    QTest::keyClick(&dialog.Grid(), Qt::Key_Delete);
    EXPECT_EQ(dialog.Grid().GetItemText(2, 1), "ABCDEFGHIJKLMN");
    SyncedFlag = 1;
    QTest::keyClick(&dialog.Grid(), Qt::Key_Delete);
    EXPECT_EQ(dialog.Grid().GetItemText(2, 1), "");
    EXPECT_EQ(NameOf(2), "");
}

TEST_F(MemoryDialogs, EnterAndEscNeitherActNorCloseTheList)
{
    CProgramDlg dialog;
    dialog.m_pView = &memories;
    dialog.OnInitDialog();
    dialog.show();
    // Return and Escape leave the list open and send nothing over the link.
    QTest::keyClick(&dialog, Qt::Key_Return);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(link.calls.empty());
}

}  // namespace
