// The small dialogs of the output side: the L/R-link prompt, the channel-pair and join-group
// dialogs, the output-map reset prompt, the phase panel and the link-settings dialog, driven
// through their widgets.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include "controls/bit_button.h"
#include "controls/bitmap_slider.h"
#include "controls/btn_png.h"
#include "controls/transparent_static.h"
#include "model/link_groups.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "output/all_link_dlg.h"
#include "output/ch_link_dlg.h"
#include "output/jo_de_set_dlg.h"
#include "output/output_messages.h"
#include "output/phase_setting_dlg.h"
#include "output/re_map_dlg.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_results.h"
#include "resources/gui_objects.h"
#include "resources/skin.h"
#include "support/model_world.h"
#include "support/ui/controls_support.h"
#include "support/ui/modal_support.h"
#include "support/ui/page_world.h"

namespace {

// Returns the expected on-screen form of a Chinese literal as a QString. UiText is read under the
// current LanguageFlag, so under flag 2 the result differs from the literal, as the last check of
// LrLinkPromptTexts requires.
QString Tw(const char* simplified) { return QString::fromStdString(UiText(simplified)); }

// Sends a real press and release at the centre rather than calling click(), so the widget's own
// mouse handling runs; a radio then changes its checked state just as it does for the user.
void ClickButton(QAbstractButton* b) {
    const QPoint at(b->width() / 2, b->height() / 2);
    SendMouse(b, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(b, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// Several tests set the global LanguageFlag. TearDown puts it back to 0 so that no language leaks
// into the next test, which would otherwise see another set of texts.
class LinkDialogs : public ::testing::Test, protected WithControlsApp {
protected:
    void SetUp() override {
        StartSkinnedWorld();
    }
    void TearDown() override { LanguageFlag = 0; }
};

// RunLrLinkPrompt reports 0 for left-to-right, 1 for right-to-left and -1 for Cancel or Escape.
// Each WhenModalOpens callback is registered before the run it drives and acts on the dialog once
// it is open.
TEST_F(LinkDialogs, LrLinkPromptAnswersItsDirection) {
    // OK without touching the radios: left to right.
    WhenModalOpens([](QWidget* w) { static_cast<CAll_Link_Dlg*>(w)->OkButton()->click(); });
    EXPECT_EQ(RunLrLinkPrompt(nullptr), 0);
    // Right to left, then OK.
    WhenModalOpens([](QWidget* w) {
        auto* d = static_cast<CAll_Link_Dlg*>(w);
        // Radio(1) is the right-to-left choice, so OK after it must give 1.
        ClickButton(d->Radio(1));
        d->OkButton()->click();
    });
    EXPECT_EQ(RunLrLinkPrompt(nullptr), 1);
    // Right to left, then Cancel or Escape: the caller hears nothing.
    WhenModalOpens([](QWidget* w) {
        auto* d = static_cast<CAll_Link_Dlg*>(w);
        ClickButton(d->Radio(1));
        // The dialog already holds direction 1 here, so the -1 below comes from Cancel dropping
        // the choice, not from a choice never made.
        EXPECT_EQ(d->Direction(), 1);
        d->CancelButton()->click();
    });
    EXPECT_EQ(RunLrLinkPrompt(nullptr), -1);
    WhenModalOpens([](QWidget* w) { SendKey(w, Qt::Key_Escape); });
    EXPECT_EQ(RunLrLinkPrompt(nullptr), -1);
}

// Flag 0 gives the English texts, with radio 0 checked by default. Flags 1 and 2 both give the
// Chinese texts, each in the form Tw produces for that flag.
TEST_F(LinkDialogs, LrLinkPromptTexts) {
    {
        CAll_Link_Dlg d;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Prompting"));
        EXPECT_EQ(d.Radio(0)->text(), QStringLiteral("Copy from left to right"));
        // The trailing space is part of the expected text, and the comparison is exact.
        EXPECT_EQ(d.Radio(1)->text(), QStringLiteral("Copy from right to left "));
        EXPECT_TRUE(d.Message()->text().startsWith(QStringLiteral("Need to synchronize")));
        EXPECT_TRUE(d.Radio(0)->isChecked());
    }
    for (int language : {1, 2}) {
        LanguageFlag = language;
        CAll_Link_Dlg d;
        EXPECT_EQ(d.windowTitle(), Tw(PromptCaptionCn));
        EXPECT_EQ(d.Radio(0)->text(), Tw("从左复制到右"));
        EXPECT_EQ(d.Radio(1)->text(), Tw("从右复制到左"));
        EXPECT_EQ(d.OkButton()->text(), Tw("确定"));
        EXPECT_EQ(d.CancelButton()->text(), Tw("取消"));
        EXPECT_EQ(d.Message()->text(), Tw("联调前需要同步左右通道的数据,\n请选择同步方式"));
    }
    LanguageFlag = 2;
    // This proves that flag 2 really converts. Without it, the loop above would also pass if
    // language 2 simply showed the simplified strings.
    EXPECT_NE(Tw("从左复制到右"), QStringLiteral("从左复制到右")) << "traditional texts are converted";
}

// SetPair picks the pair, and OnInitDialog is called directly so that the texts are filled without
// showing the dialog. Pairs 0 to 2 name their two channels; pair 7 gets empty radio texts and the
// bare caption "Link".
TEST_F(LinkDialogs, ChannelPairDialog) {
    const struct {
        int pair;
        const char *first, *second, *caption;
    } cases[] = {{0, "CH1 be applied?", "CH2 be applied? ", "Linking of CH1 and CH2 channel"},
                 {1, "CH3 be applied? ", "CH4 be applied? ", "Linking of CH3 and CH4 channel"},
                 {2, "CH5 be applied? ", "CH6 be applied? ", "Linking of CH5 and CH6 channel"},
                 {7, "", "", "Link"}};
    LanguageFlag = 1;  // English whatever the language
    for (const auto& c : cases) {
        CCH_Link_Dlg d;
        d.SetPair(c.pair);
        d.OnInitDialog();
        EXPECT_EQ(d.Radio(0)->text(), QString::fromLatin1(c.first)) << c.pair;
        EXPECT_EQ(d.Radio(1)->text(), QString::fromLatin1(c.second)) << c.pair;
        EXPECT_EQ(d.windowTitle(), QString::fromLatin1(c.caption)) << c.pair;
    }
    // One dialog is run twice. Choice follows the radio checked when OK is pressed: 0 by default,
    // 1 after Radio(1) is clicked.
    CCH_Link_Dlg d;
    d.SetPair(1);
    WhenModalOpens([](QWidget* w) { static_cast<CCH_Link_Dlg*>(w)->OkButton()->click(); });
    EXPECT_EQ(d.exec(), IDOK);
    EXPECT_EQ(d.Choice(), 0);
    WhenModalOpens([](QWidget* w) {
        auto* dlg = static_cast<CCH_Link_Dlg*>(w);
        ClickButton(dlg->Radio(1));
        dlg->OkButton()->click();
    });
    EXPECT_EQ(d.exec(), IDOK);
    EXPECT_EQ(d.Choice(), 1);
}

// SetEnabledGroups takes one flag per group, numbered from 1. A click on a group button closes the
// dialog with IDOK, and Group gives that button's number. Escape gives IDCANCEL.
TEST_F(LinkDialogs, JoinGroupDialog) {
    CChangeGroupNum d;
    d.SetEnabledGroups(true, true, false, false);
    WhenModalOpens([](QWidget* w) {
        auto* dlg = static_cast<CChangeGroupNum*>(w);
        EXPECT_TRUE(dlg->GroupButton(1)->isEnabled());
        EXPECT_FALSE(dlg->GroupButton(3)->isEnabled());
        EXPECT_FALSE(dlg->GroupButton(4)->isEnabled());
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Join Group"));
        EXPECT_EQ(dlg->Prompt()->text(), QStringLiteral("Please select the group you want to join:"));
        dlg->GroupButton(2)->click();
    });
    EXPECT_EQ(d.exec(), IDOK);
    EXPECT_EQ(d.Group(), 2);
    d.SetEnabledGroups(true, true, true, true);
    WhenModalOpens([](QWidget* w) { static_cast<CChangeGroupNum*>(w)->GroupButton(4)->click(); });
    EXPECT_EQ(d.exec(), IDOK);
    EXPECT_EQ(d.Group(), 4);
    WhenModalOpens([](QWidget* w) { SendKey(w, Qt::Key_Escape); });
    EXPECT_EQ(d.exec(), IDCANCEL);
    // Group reads 0 after a cancel even though the run before left it at 4.
    EXPECT_EQ(d.Group(), 0);
    LanguageFlag = 2;
    d.OnInitDialog();
    // Unlike the other dialogs here, this title is compared with the simplified literal itself,
    // not with Tw, under flag 2.
    EXPECT_EQ(d.windowTitle(), QStringLiteral("加入联调组")) << "shown as it stands, without conversion";
}

// Each case closes the dialog a different way. OK and Enter give Result 1, the default button
// gives 2, and Cancel, Escape and the close box give 0.
TEST_F(LinkDialogs, OutputMapPromptResults) {
    const struct {
        const char* how;
        int result;
    } cases[] = {{"ok", 1}, {"default", 2}, {"cancel", 0}, {"escape", 0}, {"close", 0}, {"enter", 1}};
    for (const auto& c : cases) {
        CReMap_Dlg d;
        // The text is copied into a std::string so that == in the lambda compares text; comparing
        // two const char* values with == would compare addresses.
        const std::string how = c.how;
        WhenModalOpens([how](QWidget* w) {
            auto* dlg = static_cast<CReMap_Dlg*>(w);
            if (how == "ok") dlg->OkButton()->click();
            if (how == "default") dlg->DefaultButton()->click();
            if (how == "cancel") dlg->CancelButton()->click();
            if (how == "escape") SendKey(w, Qt::Key_Escape);
            if (how == "close") w->close();
            if (how == "enter") SendKey(w, Qt::Key_Return);
        });
        d.exec();
        EXPECT_EQ(d.Result(), c.result) << c.how;
    }
    LanguageFlag = 0;
    CReMap_Dlg en;
    EXPECT_EQ(en.OkButton()->text(), QStringLiteral("Emptied"));
    EXPECT_EQ(en.Prompt()->text(), QStringLiteral("The output map emptied or restore default"));
    LanguageFlag = 2;
    CReMap_Dlg tw;
    EXPECT_EQ(tw.OkButton()->text(), Tw("清空"));
    EXPECT_EQ(tw.DefaultButton()->text(), Tw("默认"));
    EXPECT_EQ(tw.windowTitle(), Tw(PromptCaptionCn));
}

// RefreshFromRecord copies three values from the record: polarity sets the face of the polarity
// button, limiter attack sets the angle slider and limiter release sets the frequency slider. The
// polarity-on face is 4373 in English and 4383 under flag 1.
TEST_F(LinkDialogs, PhasePanelShowsTheRecordAndNeverCloses) {
    auto model = StartQuietModel();
    CKTV_OutData* out = model->GetOutput(3);
    out->SetPolarity(1);
    out->SetLimiterAttack(70);
    out->SetLimiterRelease(1000);
    CPhaseSettingDlg d;
    d.SetChannel(3, out);
    d.SetCaptionText(QStringLiteral("FL-Woofer"));
    d.RefreshFromRecord();
    EXPECT_EQ(d.PolarityButton()->CurrentLook().bitmap, 4373u) << "polarity on, English";
    EXPECT_EQ(d.AngleSlider()->GetValue(), 70);
    EXPECT_EQ(d.FrequencySlider()->GetValue(), 1000);
    LanguageFlag = 1;
    // After show() under flag 1 the title and the polarity face are both the Chinese ones, so
    // showing the panel picks up the current language.
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("相位设置"));
    EXPECT_EQ(d.PolarityButton()->CurrentLook().bitmap, 4383u);
    SendKey(&d, Qt::Key_Escape);
    SendKey(&d, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    // The slider message is answered with 1, yet the record's attack stays at 70, as the next
    // check confirms.
    EXPECT_EQ(SendMessage(&d, WM_SLIDER_MOVING, CPhaseSettingDlg::AngleSliderId, 5), 1);
    EXPECT_EQ(out->GetLimiterAttack(), 70) << "its sliders change nothing";
    d.hide();
}

// ---- link settings

class JointDialog : public LinkDialogs {
protected:
    // A click on the rows of a list (the first with a plain click, the others with Ctrl).
    void ClickRows(QTreeWidget* list, std::initializer_list<int> rows) {
        // Only the first row is clicked without a modifier, which replaces the selection; the
        // others are Ctrl-clicked, which adds each to it.
        bool first = true;
        for (int r : rows) {
            // visualItemRect is in viewport coordinates. That is why the events go to the
            // viewport, not to the tree widget, and why the global position is mapped from the
            // viewport.
            const QRect rect = list->visualItemRect(list->topLevelItem(r));
            const Qt::KeyboardModifiers mods = first ? Qt::NoModifier : Qt::ControlModifier;
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(rect.center()), QPointF(list->viewport()->mapToGlobal(rect.center())),
                              Qt::LeftButton, Qt::LeftButton, mods);
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(rect.center()),
                                QPointF(list->viewport()->mapToGlobal(rect.center())), Qt::LeftButton, Qt::NoButton, mods);
            QApplication::sendEvent(list->viewport(), &press);
            QApplication::sendEvent(list->viewport(), &release);
            first = false;
        }
    }
    // Builds an expected row in the form Rows reports it, for example Row("1", 3) gives
    // "1|Channel3".
    QString Row(const QString& number, int channel) { return number + QStringLiteral("|Channel%1").arg(channel); }
    // The dialog's applyTarget. It records what the dialog posts, and Take returns the recorded
    // messages of the given kinds.
    RecordingWindow editor;
};

// Owner channel 2 appears as Channel3 in the relation list. Moving rows 3 and 4 (Channel5 and
// Channel6) across renumbers what is left in the operable list. OK then writes the masks and posts
// one WM_APPLY_LINK_GROUPS carrying the owner, 2, in wParam.
TEST_F(JointDialog, NewGroupThroughItsWidgets) {
    CJoDeSet_Dlg d;
    d.SetMode(JointMode::NewGroup);
    d.SetOwnerChannel(2);
    d.applyTarget = &editor;
    d.show();
    EXPECT_TRUE(d.Button(CJoDeSet_Dlg::MoveId)->isVisible());
    EXPECT_FALSE(d.Button(CJoDeSet_Dlg::Join1Id)->isVisible());
    EXPECT_EQ(d.Rows(d.RelationList()), (std::vector<QString>{Row("1", 3)}));
    EXPECT_EQ(d.OperableList()->headerItem()->text(1), QStringLiteral("Channel Name:"));
    // Channel5 and Channel6 are rows 3 and 4 of the operable list.
    ClickRows(d.OperableList(), {3, 4});
    ClickButton(d.Button(CJoDeSet_Dlg::MoveId));
    EXPECT_EQ(d.Rows(d.RelationList()), (std::vector<QString>{Row("1", 3), Row("1", 5), Row("1", 6)}));
    EXPECT_EQ(d.Rows(d.OperableList()),
              (std::vector<QString>{Row("1", 1), Row("2", 2), Row("3", 4), Row("4", 7), Row("5", 8)}));
    ClickButton(d.Button(IDOK));
    // The group holds indices 2, 4 and 5, so each member's mask is 4 + 16 + 32 = 52 = 0b110100.
    // The index is ch - 1 because ch counts from 1.
    for (int ch : {3, 5, 6}) EXPECT_EQ(LinkMasks[std::size_t(ch - 1)], 0b110100u) << ch;
    const auto posted = editor.Take({WM_APPLY_LINK_GROUPS});
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].wParam, 2);
    EXPECT_EQ(posted[0].lParam, 0);
}

// The masks start as two groups: indices 0 and 1 (0b11), and indices 3 and 5 (0b101000). In join
// mode the Move button is hidden and only the Join2 button is shown. The ask hook records each
// question and answers false.
TEST_F(JointDialog, JoinModeAsksAboutMatesAndUndoes) {
    LinkMasks[0] = LinkMasks[1] = 0b11;
    LinkMasks[3] = LinkMasks[5] = 0b101000;
    CJoDeSet_Dlg d;
    d.SetMode(JointMode::JoinGroup);
    d.SetOwnerChannel(0);
    d.applyTarget = &editor;
    std::vector<std::string> asked;
    d.ask = [&](const std::string& q) {
        asked.push_back(q);
        return false;
    };
    d.show();
    EXPECT_FALSE(d.Button(CJoDeSet_Dlg::MoveId)->isVisible());
    for (int n = 1; n <= 4; ++n) {
        const int id = n == 1 ? CJoDeSet_Dlg::Join1Id : n == 2 ? CJoDeSet_Dlg::Join2Id : n == 3 ? CJoDeSet_Dlg::Join3Id : CJoDeSet_Dlg::Join4Id;
        EXPECT_EQ(d.Button(id)->isVisible(), n == 2) << n;
    }
    const auto opening = d.Rows(d.OperableList());
    // Keys in a list move its selection but not the dialog's flags.
    d.OperableList()->setFocus();
    // setCurrentItem moves the current row without a mouse click. The Join2 press that follows
    // must ask nothing and change no rows.
    d.OperableList()->setCurrentItem(d.OperableList()->topLevelItem(1));
    ClickButton(d.Button(CJoDeSet_Dlg::Join2Id));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(d.Rows(d.OperableList()), opening) << "nothing was clicked";
    ClickRows(d.OperableList(), {1});
    ClickButton(d.Button(CJoDeSet_Dlg::Join2Id));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(d.Rows(d.RelationList()), (std::vector<QString>{Row("2", 2), Row("2", 4), Row("2", 6)}));
    // Undo brings the operable list back to its opening rows exactly. The join is then repeated so
    // that OK has something to apply.
    ClickButton(d.Button(CJoDeSet_Dlg::UndoId));
    EXPECT_EQ(d.Rows(d.OperableList()), opening);
    ClickRows(d.OperableList(), {1});
    ClickButton(d.Button(CJoDeSet_Dlg::Join2Id));
    ClickButton(d.Button(IDOK));
    // Index 1 has joined indices 3 and 5, giving bits 1, 3 and 5: 2 + 8 + 32 = 42 = 0b101010. Its
    // former mate, index 0, is left with its own bit only.
    EXPECT_EQ(LinkMasks[1], 0b101010u);
    EXPECT_EQ(LinkMasks[0], 0b1u);
    const auto posted = editor.Take({WM_APPLY_LINK_GROUPS});
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].wParam, 3);
    EXPECT_EQ(posted[0].lParam, 1);
}

// The first dialog presses OK in join mode without picking a group. The second, left in its
// default mode, moves a row and is then closed by the close box. Neither run may write a mask or
// post a message.
TEST_F(JointDialog, JoinWithoutAGroupAndTheCloseBoxChangeNothing) {
    LinkMasks[0] = LinkMasks[1] = 0b11;
    // A copy of the whole mask table taken before both dialogs, compared in full at the end.
    const auto masks = LinkMasks;
    {
        CJoDeSet_Dlg d;
        d.SetMode(JointMode::JoinGroup);
        d.applyTarget = &editor;
        d.show();
        ClickButton(d.Button(IDOK));
    }
    {
        CJoDeSet_Dlg d;
        d.applyTarget = &editor;
        d.show();
        ClickRows(d.OperableList(), {0});
        ClickButton(d.Button(CJoDeSet_Dlg::MoveId));
        d.close();
    }
    EXPECT_EQ(LinkMasks, masks);
    EXPECT_TRUE(editor.Take({WM_APPLY_LINK_GROUPS}).empty());
}

// Under flag 1 the title, the operable label, the header and the channel rows are all shown in
// Chinese.
TEST_F(JointDialog, ChineseTexts) {
    LanguageFlag = 1;
    CJoDeSet_Dlg d;
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("联调设置"));
    EXPECT_EQ(d.Label(CJoDeSet_Dlg::OperableLabelId)->text(), QStringLiteral("可操作通道:"));
    EXPECT_EQ(d.RelationList()->headerItem()->text(1), QStringLiteral("通道名:"));
    EXPECT_EQ(d.RelationList()->topLevelItem(0)->text(1), QStringLiteral("通道1"));
}

}  // namespace
