// The program's message box: one table over style, caption code and language gives the caption,
// the buttons and their texts, the time-out and the answer to each way of closing; the real dialog
// is then driven through each row with synthetic clicks and keys on the stepped clock.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "core/reset_all.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "platform/gui/dialog_results.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/timers.h"
#include "shell/message_box_dlg.h"
#include "shell/msg_box.h"
#include "support/ui/modal_support.h"

namespace {

struct Row {
    unsigned style;
    int code;
    int language;
    const char* caption;  // expected
    const char* ok;       // expected text, nullptr when hidden
    const char* cancel;   // expected text, nullptr when hidden
    int timeoutMs;
    int onOk, onEscape, onTimeout;
};

// Given caption of every box below: "Help" (a code that picks no caption keeps it).
const Row Rows[] = {
    {MB_OK, 2000, 0, "Prompting", "OK", nullptr, 2000, IDOK, IDOK, IDOK},
    {MB_OK, 2000, 1, "提示", "确定", nullptr, 2000, IDOK, IDOK, IDOK},
    {MB_OK, 2000, 2, "提示", "確定", nullptr, 2000, IDOK, IDOK, IDOK},
    {MB_OKCANCEL, 2001, 0, "Warning", "OK", "Cancel", 2001, IDOK, IDCANCEL, IDCANCEL},
    {MB_OKCANCEL, 2001, 2, "警告", "確定", "取消", 2001, IDOK, IDCANCEL, IDCANCEL},
    {MB_YESNO, -2, 0, "提示", "YES", "NO", 0, IDYES, IDNO, 0},
    {MB_YESNO, -3, 1, "Prompting", "是", "否", 0, IDYES, IDNO, 0},
    {MB_YESNO, -4, 0, "警告", "YES", "NO", 0, IDYES, IDNO, 0},
    {MB_OKCANCEL, -5, 1, "Warning", "确定", "取消", 0, IDOK, IDCANCEL, 0},
    {MB_QUIT, 0, 0, "Help", nullptr, "Quit", 0, IDCANCEL, IDCANCEL, 0},
    {MB_QUIT, 0, 1, "Help", nullptr, "退出", 0, IDCANCEL, IDCANCEL, 0},
    {MB_OK, 1500, 0, "Help", "OK", nullptr, 1500, IDOK, IDOK, IDOK},
    {MB_OK, -1, 0, "Help", "OK", nullptr, 0, IDOK, IDOK, 0},
    {MB_OK, -9, 2, "Help", "確定", nullptr, 0, IDOK, IDOK, 0},
    // Icon bits do not change the buttons, and every way of closing answers something.
    {MB_ICONEXCLAMATION | MB_OKCANCEL, 0, 0, "Help", "OK", "Cancel", 0, IDOK, IDCANCEL, 0},
    {MB_ICONHAND | MB_YESNO, 2001, 0, "Warning", "YES", "NO", 2001, IDYES, IDNO, IDNO},
    {MB_ICONASTERISK | MB_OK, 2000, 1, "提示", "确定", nullptr, 2000, IDOK, IDOK, IDOK},
    // Button sets the program never asks for keep the template's texts and answer OK/Cancel.
    {MB_YESNOCANCEL, 0, 0, "Help", "OK", "Cancel", 0, IDOK, IDCANCEL, 0},
    {MB_RETRYCANCEL, 300, 1, "Help", "OK", "Cancel", 300, IDOK, IDCANCEL, IDCANCEL},
};

std::string Describe(const Row& r)
{
    return "style " + std::to_string(r.style) + " code " + std::to_string(r.code) + " language " +
           std::to_string(r.language);
}

class MessageBoxTest : public ::testing::Test, public WithControlsApp {
protected:
    void SetUp() override
    {
        ResetAll();
        ASSERT_TRUE(TraditionalTextAvailable()) << "OpenCC tables not found";
    }
    void TearDown() override { ResetAll(); }

    // Runs the box of the row modally, closes it with how(box) once it is up, answers its result.
    int Run(const Row& r, const std::function<void(CMessageBoxDlg*)>& how)
    {
        LanguageFlag = r.language;
        auto box = CMessageBoxDlg::CMessageBoxDlgWithText(QStringLiteral("Text of the box"), r.style,
                                                          QStringLiteral("Help"), r.code);
        WhenModalOpens([&](QWidget* w) {
            EXPECT_EQ(w, box.get());
            how(box.get());
        });
        return box->DoModal();
    }

    SteppedTimerClock clock;
};

TEST_F(MessageBoxTest, PlanTable)
{
    for (const Row& r : Rows) {
        SCOPED_TRACE(Describe(r));
        const MessageBoxPlan p = PlanMessageBox(r.style, r.code, "Help", r.language);
        EXPECT_EQ(p.caption, r.caption);
        EXPECT_EQ(p.showOk, r.ok != nullptr);
        EXPECT_EQ(p.showCancel, r.cancel != nullptr);
        if (r.ok) { EXPECT_EQ(p.okText, r.ok); }
        if (r.cancel) { EXPECT_EQ(p.cancelText, r.cancel); }
        EXPECT_EQ(p.timeoutMs, r.timeoutMs);
        EXPECT_EQ(p.okResult, r.onOk);
        EXPECT_EQ(p.cancelResult, r.onEscape);
        if (r.timeoutMs > 0) { EXPECT_EQ(p.timeoutResult, r.onTimeout); }
    }
}

TEST_F(MessageBoxTest, TheDialogShowsTheRowAndAnswersEnterOrTheButton)
{
    for (const Row& r : Rows) {
        SCOPED_TRACE(Describe(r));
        bool looked = false;
        const int result = Run(r, [&](CMessageBoxDlg* box) {
            looked = true;
            EXPECT_EQ(box->windowTitle().toStdString(), r.caption);
            EXPECT_EQ(box->OkButton()->isVisible(), r.ok != nullptr);
            EXPECT_EQ(box->CancelButton()->isVisible(), r.cancel != nullptr);
            EXPECT_EQ(box->TextStatic()->text(), QStringLiteral("Text of the box"));
            if (r.ok) { EXPECT_EQ(box->OkButton()->text().toStdString(), r.ok); }
            if (r.cancel) { EXPECT_EQ(box->CancelButton()->text().toStdString(), r.cancel); }
            // The one visible button sits in the middle of the box.
            QPushButton* lone = !r.cancel ? box->OkButton() : !r.ok ? box->CancelButton() : nullptr;
            if (lone) { EXPECT_NEAR(lone->geometry().center().x(), box->width() / 2, 1); }
            if (r.ok) box->OkButton()->click();
            else SendKey(box, Qt::Key_Return);
        });
        EXPECT_TRUE(looked);
        EXPECT_EQ(result, r.onOk);
    }
}

TEST_F(MessageBoxTest, EscapeAndClosingTheWindowGiveTheCancelAnswer)
{
    for (const Row& r : Rows) {
        SCOPED_TRACE(Describe(r));
        EXPECT_EQ(Run(r, [](CMessageBoxDlg* box) { SendKey(box, Qt::Key_Escape); }), r.onEscape);
        EXPECT_EQ(Run(r, [](CMessageBoxDlg* box) { box->close(); }), r.onEscape);
        if (r.cancel) { EXPECT_EQ(Run(r, [](CMessageBoxDlg* box) { box->CancelButton()->click(); }), r.onEscape); }
    }
}

TEST_F(MessageBoxTest, TheBoxClosesItselfOnlyWhenItsTimeIsUp)
{
    for (const Row& r : Rows) {
        SCOPED_TRACE(Describe(r));
        int late = -1;
        const int result = Run(r, [&](CMessageBoxDlg* box) {
            if (r.timeoutMs == 0) {
                // A box without a time-out is still open a day later.
                clock.Advance(24 * 3600 * 1000);
                late = box->isVisible();
                box->OkButton()->isVisible() ? box->OkButton()->click() : box->CancelButton()->click();
                return;
            }
            clock.Advance(r.timeoutMs - 1);
            late = box->isVisible();
            clock.Advance(1);
        });
        EXPECT_EQ(late, 1);
        EXPECT_EQ(result, r.timeoutMs > 0 ? r.onTimeout : r.onOk);
    }
}

TEST_F(MessageBoxTest, TheFrameworkRoadShowsTheProgramNameAndTheInputPageRoadTheModelName)
{
    WhenModalOpens([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("VOXA218K"));
        SendKey(w, Qt::Key_Return);
    });
    EXPECT_EQ(DoMessageBox(QStringLiteral("Archive damaged"), MB_ICONEXCLAMATION, 0), IDOK);

    // The caption argument of TimedMessageBox is not used; the code picks the caption.
    WhenModalOpens([this](QWidget*) { clock.Advance(2000); });
    EXPECT_EQ(TimedMessageBox(nullptr, QStringLiteral("Saved"), QStringLiteral("ignored"), MB_OK, 0, 2000), IDOK);

    CMessageBoxDlg box;
    box.SetContent(QStringLiteral("x"), MB_YESNO, QStringLiteral("ignored"), 0);
    box.OnInitDialog();
    EXPECT_EQ(box.windowTitle(), QStringLiteral("VOXA218K"));
}

TEST_F(MessageBoxTest, TheHiddenHelperPressesEnterAfterASecond)
{
    QWidget view;
    CMsgBox helper(&view);
    EXPECT_TRUE(helper.Created());
    EXPECT_EQ(GetDlgCtrlID(&helper), CMsgBox::ControlId);
    EXPECT_FALSE(helper.isVisible());
    bool openBefore = false;
    WhenModalOpens([&](QWidget* w) {
        clock.Advance(999);
        openBefore = w->isVisible();
        clock.Advance(1);
    });
    EXPECT_EQ(helper.Show(QStringLiteral("One moment")), IDOK);
    EXPECT_TRUE(openBefore);
}

}  // namespace
