// The progress window on the stepped clock: it blinks while a transfer is busy, hides at the first
// tick after the transfer ended, creeps in factory mode and lingers after it, disables the window
// its owner mode names, and cannot be closed by the user.
#include <gtest/gtest.h>

#include <QLabel>

#include "controls/font_static.h"
#include "controls/gradient_progress.h"
#include "core/reset_all.h"
#include "link/link_state.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "platform/gui/timers.h"
#include "shell/display_dlg.h"
#include "support/ui/modal_support.h"

namespace {

// ResetAll runs both before and after each test because the tests write shared globals such as
// TransferBusy and LanguageFlag directly.
class ProgressDialogTest : public ::testing::Test, public WithControlsApp {
protected:
    void SetUp() override
    {
        ResetAll();
        view.resize(400, 300);
        view.show();
    }
    void TearDown() override
    {
        ResetAll();
    }
    // Advances n whole timer periods. Tick(9) is nine periods of ProgressTimerMs.
    void Tick(int n = 1) { clock.Advance(n * CDisplayDlg::ProgressTimerMs); }

    // Members are built in this order and destroyed in reverse. So the dialog goes before view,
    // the widget it is given, and both go before the clock.
    SteppedTimerClock clock;
    QWidget view;
    CDisplayDlg dialog{&view};
};

TEST_F(ProgressDialogTest, StartsHiddenAndPublishesItself)
{
    EXPECT_FALSE(dialog.isVisible());
    // As soon as it is built, the dialog publishes itself and its bar through the globals
    // ProgressDialog and ProgressDialogBar.
    EXPECT_EQ(ProgressDialog, &dialog);
    EXPECT_EQ(ProgressDialogBar, dialog.Bar());
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(ProgressDialogTest, ATransferThatEndsBeforeTheFirstTickHidesAtThatTick)
{
    TransferBusy = 1;
    dialog.ShowProgress(CDisplayDlg::OwnerView);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(view.isEnabled());
    TransferBusy = 0;
    // The first tick falls at 200 ms. At 199 the box is still up although TransferBusy is already
    // 0; at 200 it hides and enables the view again.
    clock.Advance(199);
    EXPECT_TRUE(dialog.isVisible());
    clock.Advance(1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(view.isEnabled());
    // Hiding also clears the owner mode back to 0.
    EXPECT_EQ(dialog.OwnerModeValue(), 0);
}

TEST_F(ProgressDialogTest, TheTextBlinksBlueAndRedWhileBusy)
{
    TransferBusy = 1;
    dialog.ShowProgress(CDisplayDlg::OwnerView);
    // The first colour is read before any tick, so four ticks give five entries, alternating from
    // DarkBlue.
    std::vector<std::uint32_t> colours{dialog.TextStatic()->TextColor()};
    for (int i = 0; i < 4; ++i) {
        Tick();
        colours.push_back(dialog.TextStatic()->TextColor());
    }
    const std::vector<std::uint32_t> expected{CDisplayDlg::DarkBlue, CDisplayDlg::Red, CDisplayDlg::DarkBlue,
                                              CDisplayDlg::Red, CDisplayDlg::DarkBlue};
    EXPECT_EQ(colours, expected);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Bar()->GetPos(), 0);  // a normal transfer's bar is moved by the replies only
}

TEST_F(ProgressDialogTest, FactoryModeCreepsToJustBelowTheEndThenFillsAndLingers)
{
    dialog.SetFactoryMode();
    TransferBusy = 1;
    dialog.ShowProgress(CDisplayDlg::OwnerList);
    EXPECT_EQ(dialog.Bar()->GetRangeUpper(), CDisplayDlg::FactoryUpper);
    int highest = 0;
    // 300 ticks is far past where the creep stops, so the highest position seen is its ceiling:
    // 108, just below the 110 that follows the transfer's end.
    for (int i = 0; i < 300; ++i) {
        Tick();
        highest = std::max(highest, dialog.Bar()->GetPos());
    }
    EXPECT_EQ(highest, 108);
    TransferBusy = 0;
    Tick();
    EXPECT_EQ(dialog.Bar()->GetPos(), 110);
    // The bar fills on the first tick after the end. The box is still visible through the tenth
    // tick and gone on the eleventh, which also clears factory mode.
    Tick(9);
    EXPECT_TRUE(dialog.isVisible());
    Tick();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.FactoryMode());
}

TEST_F(ProgressDialogTest, TheOwnerModeChoosesTheWindowThatIsDisabled)
{
    QWidget presetList, advanced;
    dialog.SetPresetListSource([&] { return &presetList; });
    dialog.SetAdvancedSource([&] { return &advanced; });
    struct Case {
        int mode;
        bool factory;
        QWidget* disabled;
    };
    const Case cases[] = {{CDisplayDlg::OwnerView, false, &view},
                          {CDisplayDlg::OwnerList, false, &presetList},
                          {CDisplayDlg::OwnerList, true, &advanced}};
    for (const Case& c : cases) {
        // The trace number is the mode times ten plus the factory flag.
        SCOPED_TRACE(c.mode * 10 + c.factory);
        if (c.factory) dialog.SetFactoryMode();
        TransferBusy = 1;
        dialog.ShowProgress(c.mode);
        // Exactly one of the three windows is disabled in each case, and HideProgress enables it
        // again.
        for (QWidget* w : {static_cast<QWidget*>(&view), &presetList, &advanced})
            EXPECT_EQ(w->isEnabled(), w != c.disabled);
        dialog.HideProgress();
        for (QWidget* w : {static_cast<QWidget*>(&view), &presetList, &advanced}) EXPECT_TRUE(w->isEnabled());
    }
    // Without a preset list open, owner mode 1 disables nothing.
    dialog.SetPresetListSource([] { return nullptr; });
    // TransferBusy is still 1 from the loop. With no preset list the source returns nullptr, so
    // nothing is disabled.
    dialog.ShowProgress(CDisplayDlg::OwnerList);
    EXPECT_TRUE(view.isEnabled());
    dialog.HideProgress();
}

TEST_F(ProgressDialogTest, TextsFollowTheLanguageAndTheMode)
{
    // The traditional Chinese cases need the conversion tables.
    ASSERT_TRUE(TraditionalTextAvailable());
    struct Case {
        int language;
        bool factory;
        const char* text;
        const char* caption;
    };
    const Case cases[] = {
        {0, false, "Data transmission", "Data transmission"},
        {1, false, "数据正在传输中", "数据传输"},
        {2, false, "數據正在傳輸中", "數據傳輸"},
        {0, true, "Load factory defaults", "Advanced"},
        {1, true, "正在恢复出厂设置", "高级"},
        {2, true, "正在恢复出厂设置", "高级"},  // shown as written, in either Chinese
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language * 10 + c.factory);
        LanguageFlag = c.language;
        if (c.factory) dialog.SetFactoryMode();
        TransferBusy = 1;
        dialog.ShowProgress(CDisplayDlg::OwnerList);
        EXPECT_EQ(dialog.TextStatic()->StoredText().toStdString(), c.text);
        EXPECT_EQ(dialog.windowTitle().toStdString(), c.caption);
        dialog.HideProgress();
    }
}

TEST_F(ProgressDialogTest, EnterEscapeAndClosingLeaveItOpen)
{
    TransferBusy = 1;
    dialog.ShowProgress(CDisplayDlg::OwnerView);
    SendKey(&dialog, Qt::Key_Escape);
    SendKey(&dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    // close() answers false and the box stays up. Neither Escape nor Return closes it, and while
    // the transfer is busy the ticks keep it shown.
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());
    Tick(3);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ProgressDialogTest, AfterTheShutDownItNeverShowsAgain)
{
    // After DestroyProgress, ShowProgress neither shows the box nor disables the view.
    dialog.DestroyProgress();
    TransferBusy = 1;
    dialog.ShowProgress(CDisplayDlg::OwnerView);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(view.isEnabled());
}

}  // namespace
