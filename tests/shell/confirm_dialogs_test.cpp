// The factory-reset confirmation and the warning window: their texts in each language and how
// they answer.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "controls/transparent_static.h"
#include "core/reset_all.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "platform/gui/dialog_results.h"
#include "resources/gui_objects.h"
#include "shell/init_dlg.h"
#include "shell/warn_dlg.h"
#include "support/ui/modal_support.h"

namespace {

// GUI objects are created before the reset. Traditional text must be available, because the cases
// use language 2; the assert stops a test without it.
class ConfirmDialogsTest : public ::testing::Test, public WithControlsApp {
protected:
    void SetUp() override
    {
        CreateGuiObjects();
        ResetAll();
        ASSERT_TRUE(TraditionalTextAvailable());
    }
    // Resetting after each test keeps its LanguageFlag from leaking into the next one.
    void TearDown() override { ResetAll(); }
};

TEST_F(ConfirmDialogsTest, FactoryResetTextsByLanguage)
{
    struct Case {
        int language;
        const char *caption, *warning, *message, *ok, *cancel;
    };
    // Each language has its own texts. The English and Chinese messages both start with three
    // spaces.
    const Case cases[] = {
        {0, "Restore factory settings", "Warning! ", "   This operation will restore factory Settings", "OK", "Quit"},
        {1, "恢复出厂设置", "警告!", "   该操作将引起设备重启并恢复到出厂时的状态", "确定", "取消"},
        {2, "恢復出廠設置", "警告!", "   該操作將引起設備重啓並恢復到出廠時的狀態", "確定", "取消"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        LanguageFlag = c.language;
        CINIT dialog;
        EXPECT_EQ(dialog.windowTitle().toStdString(), c.caption);
        EXPECT_EQ(dialog.Warning()->text().toStdString(), c.warning);
        EXPECT_EQ(dialog.Message()->text().toStdString(), c.message);
        EXPECT_EQ(dialog.OkButton()->text().toStdString(), c.ok);
        EXPECT_EQ(dialog.CancelButton()->text().toStdString(), c.cancel);
        // In every language the warning is red and uses the pixel size of the Arial 24 font.
        EXPECT_EQ(dialog.Warning()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        EXPECT_EQ(dialog.Warning()->font().pixelSize(), UiFont(FontArial24).pixelSize());
    }
}

TEST_F(ConfirmDialogsTest, FactoryResetAnswersOkOnlyForOk)
{
    struct Case {
        const char* what;
        std::function<void(CINIT*)> act;
        int result;
    };
    // Only the OK button and Enter give IDOK. Cancel, Escape and closing the window all give
    // IDCANCEL.
    const Case cases[] = {
        {"OK", [](CINIT* d) { d->OkButton()->click(); }, IDOK},
        {"Enter", [](CINIT* d) { SendKey(d, Qt::Key_Return); }, IDOK},
        {"Cancel", [](CINIT* d) { d->CancelButton()->click(); }, IDCANCEL},
        {"Escape", [](CINIT* d) { SendKey(d, Qt::Key_Escape); }, IDCANCEL},
        {"close", [](CINIT* d) { d->close(); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CINIT dialog;
        // The action runs only once the modal loop is open, so it acts on the shown dialog and
        // ends DoModal with its result.
        WhenModalOpens([&](QWidget*) { c.act(&dialog); });
        EXPECT_EQ(dialog.DoModal(), c.result);
    }
}

TEST_F(ConfirmDialogsTest, WarningWindowShowsItsTextAndClosesWithItsButton)
{
    struct Case {
        int language;
        const char* message;
        const char* button;
    };
    // An empty message and a two-line message must both be shown unchanged.
    const Case cases[] = {{0, "Something to say", "Quit"}, {1, "", "退出"}, {2, "多行\n文字", "退出"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        LanguageFlag = c.language;
        CWarnDlg dialog;
        // The title is the same in every language.
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tuner Software"));
        dialog.SetMessage(QString::fromUtf8(c.message));
        // The texts are checked while the dialog is open. Its close button then ends DoModal with
        // IDOK.
        WhenModalOpens([&](QWidget*) {
            EXPECT_EQ(dialog.MessageStatic()->text().toStdString(), c.message);
            EXPECT_EQ(dialog.CloseButton()->text().toStdString(), c.button);
            dialog.CloseButton()->click();
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
}

}  // namespace
