// The traffic log window: appends with and without stamp and line break, and Clear.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>

#include "link/ui/lock_data_dlg.h"
#include "platform/gui/dialog_template.h"
#include "support/ui/controls_support.h"

namespace {

class LockDataTest : public ::testing::Test, public WithControlsApp {};

TEST_F(LockDataTest, CreatedHiddenAndEmptyAndKnownToTheProgram)
{
    CLockDataDlg log;
    EXPECT_FALSE(log.isVisible());
    // Constructing the dialog sets the global DataLogWindow to it, so the test compares that
    // pointer with the dialog's address.
    EXPECT_EQ(DataLogWindow, &log);
    EXPECT_EQ(log.windowTitle(), QStringLiteral("Lock"));
    EXPECT_TRUE(log.WrittenText().isEmpty());
    EXPECT_TRUE(log.ReadText().isEmpty());
}

TEST_F(LockDataTest, AppendsKeepTheirOrderLineBreaksAndStamps)
{
    CLockDataDlg log;
    log.AppendWritten(QStringLiteral("78 78 78 EE"), false, true);
    log.AppendWritten(QStringLiteral("AA"), false, false);
    // The stored text ends a line with "\r\n" while the plain-text view shows only "\n". The third
    // argument asks for the line break: the first append (true) ends with one, the second (false)
    // adds nothing.
    EXPECT_EQ(log.WrittenText(), QStringLiteral("78 78 78 EE\r\nAA"));
    EXPECT_EQ(log.Written()->toPlainText(), QStringLiteral("78 78 78 EE\nAA"));
    EXPECT_TRUE(log.ReadText().isEmpty());

    log.AppendRead(QStringLiteral("51"), true, true);
    const QString read = log.ReadText();
    // With the second argument true, a parenthesised stamp follows the text before the line break.
    // Only its start and end are checked, so the stamp's value is left open.
    EXPECT_TRUE(read.startsWith(QStringLiteral("51 (延时(秒)="))) << read.toStdString();
    EXPECT_TRUE(read.endsWith(QStringLiteral(" )\r\n"))) << read.toStdString();
}

TEST_F(LockDataTest, ClearEmptiesBothWhateverTheyHold)
{
    CLockDataDlg log;
    // Fifty appends, with the stamp on every other one, fill the written log before Clear.
    for (int i = 0; i < 50; ++i) log.AppendWritten(QStringLiteral("line"), i % 2, true);
    log.AppendRead(QStringLiteral("x"), false, false);
    // The button is found by its dialog item id and clicked, running Clear as a user would.
    static_cast<QPushButton*>(GetDlgItem(&log, CLockDataDlg::ClearButton))->click();
    EXPECT_TRUE(log.WrittenText().isEmpty());
    EXPECT_TRUE(log.ReadText().isEmpty());
    EXPECT_TRUE(log.Written()->toPlainText().isEmpty());
    log.AppendRead(QStringLiteral("y"), false, false);
    // ShowCleared empties text appended after the last Clear and also shows the window.
    log.ShowCleared();
    EXPECT_TRUE(log.isVisible());
    EXPECT_TRUE(log.ReadText().isEmpty());
}

}  // namespace
