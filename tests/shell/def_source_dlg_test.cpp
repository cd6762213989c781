// The boot-source dialog: the stored source chooses the entry, a pick of another source stores and
// sends the option row, a pick of the same one sends nothing; texts in each language.
#include <gtest/gtest.h>

#include <QLabel>

#include "controls/combo_button.h"
#include "core/reset_all.h"
#include "model/shared_state.h"
#include "model/system_rows.h"
#include "model/ui_text.h"
#include "resources/gui_objects.h"
#include "resources/skin.h"
#include "shell/def_source_dlg.h"
#include "support/ui/modal_support.h"
#include "support/ui/recording_view_ops.h"

namespace {

class DefSourceTest : public ::testing::Test, public WithControlsApp {
protected:
    void SetUp() override
    {
        ResetAll();
        InstallSkin();
        CreateGuiObjects();
    }
    void TearDown() override { ResetAll(); }
    // The user picks an entry from the drop list.
    void Pick(CDefSourceDlg& d, int entry)
    {
        d.List()->OnDropListPicked(entry);
        ProcessEvents();
    }
    RecordingViewOps view;
};

TEST_F(DefSourceTest, TheStoredSourceChoosesTheEntry)
{
    struct Case {
        int stored, entry;
    };
    for (const Case c : {Case{0, 0}, Case{3, 1}, Case{1, 2}, Case{2, -1}, Case{9, -1}}) {
        SystemRows.optionRow[1] = static_cast<std::uint8_t>(c.stored);
        CDefSourceDlg d(view);
        EXPECT_EQ(d.List()->GetCurSel(), c.entry) << c.stored;
        EXPECT_EQ(d.List()->EntryCount(), 3);
    }
}

TEST_F(DefSourceTest, APickOfAnotherSourceStoresAndSendsIt)
{
    SystemRows.optionRow[1] = 2;  // Bluetooth: not in the list
    CDefSourceDlg d(view);
    Pick(d, 1);
    EXPECT_EQ(SystemRows.optionRow[1], 3);
    EXPECT_EQ(view.Take(), std::vector<std::string>{"send 8 0"});
    Pick(d, 1);  // the same again
    EXPECT_TRUE(view.Take().empty());
    Pick(d, 2);
    EXPECT_EQ(SystemRows.optionRow[1], 1);
    EXPECT_EQ(view.Take(), std::vector<std::string>{"send 8 0"});
    Pick(d, 7);  // no such entry
    EXPECT_EQ(SystemRows.optionRow[1], 1);
    EXPECT_TRUE(view.Take().empty());
}

TEST_F(DefSourceTest, TextsByLanguage)
{
    ASSERT_TRUE(TraditionalTextAvailable());
    struct Case {
        int language;
        const char *caption, *prompt, *first;
    };
    const Case cases[] = {
        {0, "Boot default source", "Please select the default source \nfor powering up:", "S/PDIF"},
        {1, "开机默认音源", "请选择开机默认音源：", "数字"},
        {2, "開機默認音源", "請選擇開機默認音源：", "數字"},
    };
    for (const Case& c : cases) {
        LanguageFlag = c.language;
        SystemRows.optionRow[1] = 0;
        CDefSourceDlg d(view);
        EXPECT_EQ(d.windowTitle().toStdString(), c.caption);
        EXPECT_EQ(d.Prompt()->text().toStdString(), c.prompt);
        EXPECT_EQ(d.List()->text().toStdString(), c.first);
    }
}

TEST_F(DefSourceTest, EscapeEndsIt)
{
    CDefSourceDlg d(view);
    WhenModalOpens([](QWidget* w) { SendKey(w, Qt::Key_Escape); });
    d.exec();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(view.calls.empty());
}

}  // namespace
