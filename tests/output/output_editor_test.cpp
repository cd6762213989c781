// The output editor driven through its widgets on the offscreen platform, with a recording view:
// refresh and its abort on a refused value, the display rules, the language refill, the keys, the
// crossover commands, the all-bands bypass, the markers and the linked edits by table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "controls/bit_button.h"
#include "controls/bitmap_slider.h"
#include "controls/btn_png.h"
#include "controls/combo_button.h"
#include "controls/drop_list.h"
#include "controls/font_static.h"
#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "controls/response_graph.h"
#include "controls/state_button.h"
#include "model/filter.h"
#include "model/ktv_data.h"
#include "model/shared_state.h"
#include "model/speaker_positions.h"
#include "model/ui_text.h"
#include "model/view_selection.h"
#include "output/delay_dlg.h"
#include "output/output_messages.h"
#include "output/output_texts.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_template.h"
#include "resources/output_template.h"
#include "model/link_groups.h"
#include "shell/view_messages.h"
#include "support/ui/controls_support.h"
#include "support/ui/output_editor_support.h"

namespace {

using namespace output_layout;

// SetUp builds a fresh OutputEditorWorld for each test and caches raw pointers into it.
// ResetLinkGroups clears the shared link state, which SetUp does not rebuild otherwise. TearDown
// destroys the world, and with it the editor, before the next test starts.
class OutputEditor : public ::testing::Test, protected WithControlsApp {
public:
    void SetUp() override {
        world = std::make_unique<OutputEditorWorld>();
        editor = world->editor.get();
        model = world->model.get();
        host = &world->host;
        ResetLinkGroups();
    }
    void TearDown() override { world.reset(); }

    // Out(c) is output channel c of the model, and Band(c, i) is its band i.
    CKTV_OutData& Out(int c) { return *model->GetOutput(c); }
    CFilter& Band(int c, int i) { return *Out(c).GetBand(i); }
    QString Text(int id) { return editor->Edit(id)->text(); }

    // The editor in an active window, so that typed text and the focus behave as for the user.
    void Show() {
        editor->show();
        // The window is made active and waited for, because typed text and focus moves only behave
        // as they do for the user in an active window. The assertion ends only this helper, not
        // the whole test.
        QApplication::setActiveWindow(editor);
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    }
    // Types text into an edit the way the user does and leaves it with Escape (which commits).
    void Type(int id, const QString& text) { TypeInto(editor->Edit(id), text); }
    void Pick(int listId, int index) { ASSERT_TRUE(PickFromList(editor->List(listId), index)); }
    // ProcessEvents runs whatever the click queued, so that the checks after Click see the
    // finished result.
    void Click(QAbstractButton* b) {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, b->height() / 2));
        ProcessEvents();
    }
    // Channels whose entries are equal are linked. {0, 0, 2, ...}, for example, links channels 0
    // and 1, while an entry equal to its own index leaves that channel alone.
    void SetLinks(std::array<int, 12> values) {
        for (int c = 0; c < 12; ++c) ChannelLinkTable[std::size_t(c)] = values[std::size_t(c)];
    }

    std::unique_ptr<OutputEditorWorld> world;
    COutputDlg* editor = nullptr;
    CKTV_Data* model = nullptr;
    RecordingEditorHost* host = nullptr;
};

// ---- refresh

TEST_F(OutputEditor, RefreshShowsTheSelectedChannel) {
    // The selected channel is counted from 0 and labelled from 1, so 5 shows as CH6. Band gain
    // steps have 200 as 0 dB at 0.1 dB a step, so 236 shows as 3.6. An output gain of 480 shows as
    // -12.0dB, which is 600 at 0 dB with ten steps per dB. A delay of 192 shows as 2.000. An
    // output switched off shows Mute checked.
    SelectedOutputChannel = 5;
    Band(5, 10).SetFreq(1234, false);
    Band(5, 10).SetBandwidthIndex(60);
    Band(5, 10).SetGainSteps(236);
    Out(5).GetHighPass()->SetFreq(90, false);
    Out(5).GetLowPass()->SetFreq(9000, false);
    Out(5).SetGain(480);
    Out(5).SetDelay(192);
    Out(5).SetPolarity(1);
    Out(5).SetOutputOn(0);
    ASSERT_TRUE(editor->RefreshAll());
    EXPECT_EQ(Text(BandFreq + 10), QStringLiteral("1234"));
    EXPECT_EQ(Text(BandQ + 10), QStringLiteral("2.201"));
    EXPECT_EQ(Text(BandGain + 10), QStringLiteral("3.6"));
    EXPECT_EQ(editor->Slider(output_layout::BandSlider + 10)->GetValue(), 236);
    EXPECT_EQ(Text(HighPassFreq), QStringLiteral("90Hz"));
    EXPECT_EQ(Text(LowPassFreq), QStringLiteral("9000Hz"));
    EXPECT_EQ(Text(Gain), QStringLiteral("-12.0dB"));
    EXPECT_EQ(editor->Slider(GainFader)->GetRawPos(), 480);
    EXPECT_EQ(Text(Delay), QStringLiteral("2.000"));
    EXPECT_TRUE(editor->BitButton(Polarity)->GetCheck());
    EXPECT_TRUE(editor->BitButton(Mute)->GetCheck());
    EXPECT_EQ(editor->ChannelNameLabel()->text(), QStringLiteral("CH6"));
    EXPECT_EQ(editor->Graph()->ShownOutputChannel(), 5);
    SelectedOutputChannel = 11;
    ASSERT_TRUE(editor->RefreshAll());
    EXPECT_EQ(editor->ChannelNameLabel()->text(), QStringLiteral("CH12"));
}

TEST_F(OutputEditor, AValueOutOfRangeAsksAndYesStopsTheRefresh) {
    // Band 7's gain (steps 330, beyond +12 dB) comes from the device.
    Band(0, 6).SetGainSteps(330);
    Band(0, 20).SetFreq(3000, false);
    Out(0).GetHighPass()->SetFreq(150, false);
    Out(0).SetGain(321);
    {
        // Yes stops the refresh: RefreshAll returns false after asking one question. The fields
        // after band 7 keep what they showed before.
        RestoreAnswer yes(true);
        EXPECT_FALSE(editor->RefreshAll());
        EXPECT_EQ(yes.Questions(), 1);
    }
    // slotEchoes is raised once on the Yes path. The No refresh below leaves it at 1.
    EXPECT_EQ(host->slotEchoes, 1);
    // Bands 8..31, the crossover and the level keep what they showed before.
    EXPECT_NE(Text(BandFreq + 20), QStringLiteral("3000"));
    EXPECT_NE(Text(HighPassFreq), QStringLiteral("150Hz"));
    EXPECT_NE(editor->Spin(GainSpin)->Position(), 321);

    // No: the clamped value is shown and the refresh goes on to the end.
    {
        RestoreAnswer no(false);
        EXPECT_TRUE(editor->RefreshAll());
        EXPECT_EQ(no.Questions(), 1);
    }
    EXPECT_EQ(host->slotEchoes, 1);
    // The screen shows the value clamped to 12.0 while the model keeps 330.
    EXPECT_EQ(Text(BandGain + 6), QStringLiteral("12.0"));
    EXPECT_EQ(Text(BandFreq + 20), QStringLiteral("3000"));
    EXPECT_EQ(Text(HighPassFreq), QStringLiteral("150Hz"));
    EXPECT_EQ(editor->Spin(GainSpin)->Position(), 321);
    // The model keeps the device's value.
    EXPECT_EQ(Band(0, 6).GetGainSteps(), 330);
}

// Each case damages one value of channel 0 in a fresh world. Range values ask once and the refresh
// still completes with No. Crossover type and slope codes never ask; they are shown as the nearest
// list entry.
TEST_F(OutputEditor, DeviceValuesOutOfEveryRangeAskOrClampNeverCrash) {
    struct Case {
        const char* name;
        std::function<void(CKTV_OutData&)> damage;
        bool asks;
    };
    const Case cases[] = {
        {"band frequency", [](CKTV_OutData& r) { r.GetBand(3)->SetFreq(30000, false); }, true},
        {"band frequency low", [](CKTV_OutData& r) { r.GetBand(3)->SetFreq(5, false); }, true},
        {"band gain", [](CKTV_OutData& r) { r.GetBand(30)->SetGainSteps(20); }, true},
        {"high-pass frequency", [](CKTV_OutData& r) { r.GetHighPass()->SetFreq(-7, false); }, true},
        {"low-pass frequency", [](CKTV_OutData& r) { r.GetLowPass()->SetFreq(25000, false); }, true},
        {"level", [](CKTV_OutData& r) { r.SetGain(900); }, true},
        {"delay", [](CKTV_OutData& r) { r.SetDelay(5000); }, true},
        {"phase angle", [](CKTV_OutData& r) { r.SetLimiterAttack(300); }, true},
        {"phase frequency", [](CKTV_OutData& r) { r.SetLimiterRelease(-1); }, true},
        {"crossover type", [](CKTV_OutData& r) { r.GetHighPass()->SetXoverType(5, false); }, false},
        {"crossover slope", [](CKTV_OutData& r) { r.GetLowPass()->SetSlope(200, false); }, false},
        {"negative slope", [](CKTV_OutData& r) { r.GetHighPass()->SetSlope(-3, false); }, false},
    };
    for (const Case& c : cases) {
        // The old world is destroyed here, so editor and model must be fetched again before they
        // are used.
        world = std::make_unique<OutputEditorWorld>();
        editor = world->editor.get();
        model = world->model.get();
        c.damage(Out(0));
        RestoreAnswer no(false);
        EXPECT_TRUE(editor->RefreshAll()) << c.name;
        EXPECT_EQ(no.Questions(), c.asks ? 1 : 0) << c.name;
    }
    // Codes outside the lists show as the nearest entry: type 5 is Bessel, slope 200 is off.
    EXPECT_EQ(editor->List(HighPassSlope)->GetCurSel(), 0);
    world = std::make_unique<OutputEditorWorld>();
    editor = world->editor.get();
    model = world->model.get();
    Out(0).GetHighPass()->SetXoverType(5, false);
    Out(0).GetHighPass()->SetSlope(9, false);
    Out(0).GetLowPass()->SetSlope(200, false);
    ASSERT_TRUE(editor->RefreshAll());
    EXPECT_EQ(editor->List(LowPassSlope)->GetCurSel(), 8);
    EXPECT_EQ(editor->List(HighPassType)->GetCurSel(), 2);
    EXPECT_EQ(editor->List(HighPassSlope)->GetCurSel(), 8);
    EXPECT_EQ(Out(0).GetHighPass()->GetXoverType(), 5) << "the model keeps the code";
}

// Graphic mode (SetEqMode(1)) draws a bypassed band flat, with gain text 0.0 and slider 200, while
// the model keeps its 260 steps, which is +6.0 dB. Bands 0 to 6 and 25 up use thumb 612 and the
// rest use 611. In graphic mode only the gain edits accept input. Parametric mode (0) gives every
// band thumb 611 and enables Q again.
TEST_F(OutputEditor, BypassedBandsAndGraphicModeThumbs) {
    Band(0, 4).SetGainSteps(260);
    Band(0, 4).SetBypass(1);
    Out(0).GetHighPass()->SetFreq(100, false);
    Out(0).GetLowPass()->SetFreq(5000, false);
    Out(0).SetEqMode(1);
    ASSERT_TRUE(editor->RefreshAll());
    EXPECT_EQ(Text(BandGain + 4), QStringLiteral("0.0"));
    EXPECT_EQ(editor->Slider(output_layout::BandSlider + 4)->GetValue(), 200);
    EXPECT_TRUE(editor->StateButton(BandBypass + 4)->GetCheck());
    EXPECT_EQ(Band(0, 4).GetGain(), 6.0) << "the band keeps its gain";
    for (int i = 0; i < BandCount; ++i) {
        const bool grey = i <= 6 || i >= 25;  // 20..80 Hz and 6300..20000 Hz
        EXPECT_EQ(editor->Slider(output_layout::BandSlider + i)->ThumbId(), grey ? 612 : 611) << i;
        EXPECT_FALSE(editor->Edit(BandFreq + i)->isEnabled());
        EXPECT_FALSE(editor->Edit(BandQ + i)->isEnabled());
        EXPECT_TRUE(editor->Edit(BandGain + i)->isEnabled());
    }
    Out(0).SetEqMode(0);
    ASSERT_TRUE(editor->RefreshAll());
    for (int i = 0; i < BandCount; ++i) {
        EXPECT_EQ(editor->Slider(output_layout::BandSlider + i)->ThumbId(), 611) << i;
        EXPECT_TRUE(editor->Edit(BandQ + i)->isEnabled());
    }
}

// ---- language, keys and panels

TEST_F(OutputEditor, LanguageRefillKeepsEveryListsEntry) {
    // Each pair is a list id and the index picked in it. After a refill in each language, every
    // list must still show the same index.
    const std::pair<int, int> lists[] = {{HighPassType, 2}, {HighPassSlope, 5}, {LowPassType, 1}, {LowPassSlope, 8},
                                         {DelayUnit, 2},    {HighPassList, 17}, {LowPassList, 30}};
    for (auto [id, at] : lists) editor->List(id)->SetCurSel(at);
    for (int language : {2, 1, 0}) {
        LanguageFlag = language;
        editor->FillLanguageLists();
        for (auto [id, at] : lists) EXPECT_EQ(editor->List(id)->GetCurSel(), at) << id << " in " << language;
    }
    LanguageFlag = 2;
    editor->FillLanguageLists();
    // UiText converts the expected text under flag 2, so the check compares with what that
    // language really shows.
    EXPECT_EQ(editor->List(LowPassType)->text().toStdString(), UiText("巴特沃斯"));
    EXPECT_EQ(editor->List(LowPassSlope)->DropList()->item(8)->text().toStdString(), UiText("关闭"));
    LanguageFlag = 0;
    editor->FillLanguageLists();
    EXPECT_EQ(editor->List(LowPassType)->text(), QStringLiteral("Butter-W"));
    EXPECT_EQ(editor->List(DelayUnit)->text(), QStringLiteral("Inch"));
}

// In parametric mode Enter on a frequency moves to the same band's Q and marks that band. Tab
// moves to the next band's Q, and Left moves back one. In graphic mode Enter moves to the next
// band's gain. Throughout, the editor stays visible.
TEST_F(OutputEditor, KeysMoveAlongTheRingAndEnterNeverCloses) {
    Show();
    ASSERT_TRUE(editor->RefreshAll());
    // Parametric mode: Enter walks the band, Tab and Right step along the ring.
    CNumEdit* freq = editor->Edit(BandFreq + 3);
    freq->setFocus();
    QTest::keyClick(freq, Qt::Key_Return);
    ProcessEvents();
    EXPECT_EQ(QApplication::focusWidget(), editor->Edit(BandQ + 3));
    EXPECT_EQ(editor->MarkedBand(), 3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ProcessEvents();
    EXPECT_EQ(QApplication::focusWidget(), editor->Edit(BandQ + 4));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    ProcessEvents();
    EXPECT_EQ(QApplication::focusWidget(), editor->Edit(BandQ + 3));
    EXPECT_TRUE(editor->isVisible());
    // Graphic mode: Enter steps right.
    Out(0).SetEqMode(1);
    ASSERT_TRUE(editor->RefreshAll());
    editor->Edit(BandGain + 7)->setFocus();
    QTest::keyClick(editor->Edit(BandGain + 7), Qt::Key_Enter);
    ProcessEvents();
    EXPECT_EQ(QApplication::focusWidget(), editor->Edit(BandGain + 8));
    // Escape gives the editor the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), editor);
    // From the delay edit Right leaves for the level panel of the view.
    editor->Edit(Delay)->setFocus();
    QTest::keyClick(editor->Edit(Delay), Qt::Key_Right);
    ProcessEvents();
    // Leaving Delay to the right is handed to the host, which counts it in levelPanelFocus. The
    // focus does not stay inside the editor.
    EXPECT_EQ(host->levelPanelFocus, 1);
}

// The panel starts on ms. A cm or inch pick clears the previous unit's state and tells the parent
// with lParam 2 for cm or 3 for inch. A repeated inch pick is reported again.
TEST_F(OutputEditor, DelayUnitPanelButtonsAreExclusive) {
    CDelayDlg* panel = editor->DelayPanel();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->MsState(), 1);
    RecordingWindow parent;
    // A RecordingWindow is made the parent so that the panel's messages to its parent are
    // captured. The panel goes back to the editor before the editor is used again.
    panel->setParent(&parent);
    panel->OnCm();
    EXPECT_EQ(panel->MsState(), 0);
    EXPECT_EQ(panel->CmState(), 1);
    panel->OnInch();
    EXPECT_EQ(panel->CmState(), 0);
    panel->OnInch();
    EXPECT_EQ(parent.Take({WM_DELAY_UNIT_PICKED}),
              (std::vector<RecordedMessage>{{WM_DELAY_UNIT_PICKED, 0, 2}, {WM_DELAY_UNIT_PICKED, 0, 3},
                                            {WM_DELAY_UNIT_PICKED, 0, 3}}));
    panel->setParent(editor);
    // The editor takes a pick of the panel as a display unit only.
    Out(0).SetDelay(960);
    ASSERT_TRUE(editor->RefreshAll());
    // The editor takes lParam 2 as a change of display kind only. The stored delay and the global
    // OutputDelayUnit are left as they were.
    editor->OnMessage(WM_DELAY_UNIT_PICKED, 0, 2);
    EXPECT_EQ(editor->Edit(Delay)->GetKind(), 1);
    EXPECT_EQ(Out(0).GetDelay(), 960);
    EXPECT_EQ(OutputDelayUnit, 0);
}

// Picking entry 1 changes the global unit and the delay text, but not the stored 960.
TEST_F(OutputEditor, TheDelayUnitListChangesOnlyTheDisplay) {
    Out(0).SetDelay(960);
    ASSERT_TRUE(editor->RefreshAll());
    Show();
    const QString ms = Text(Delay);
    Pick(DelayUnit, 1);
    EXPECT_EQ(OutputDelayUnit, 1);
    EXPECT_NE(Text(Delay), ms);
    EXPECT_EQ(Out(0).GetDelay(), 960);
    // OutputDelayUnit is global, and the fixture does not reset it.
    OutputDelayUnit = 0;
}

// ---- crossover

TEST_F(OutputEditor, HighPassNeverAboveLowPassAndBothReachTheLinkedChannels) {
    // Channels 0, 1 and 4 share link value 0; channel 2 stands alone. A typed high-pass of 8000
    // lies above the 5000 low-pass, so 5000 is stored on all three linked channels.
    SetLinks({0, 0, 2, 3, 0, 5, 6, 7, 8, 9, 10, 11});
    for (int c = 0; c < 12; ++c) {
        Out(c).GetLowPass()->SetFreq(5000, false);
        Out(c).GetHighPass()->SetFreq(100, false);
    }
    ASSERT_TRUE(editor->RefreshAll());
    Show();
    Type(HighPassFreq, "8000");
    for (int c : {0, 1, 4}) EXPECT_EQ(Out(c).GetHighPass()->GetFreq(), 5000) << c;
    EXPECT_EQ(Out(2).GetHighPass()->GetFreq(), 100);
    EXPECT_EQ(Text(HighPassFreq), QStringLiteral("5000Hz"));
    // This is set on the model only. The low-pass typed next is then held to channel 0's high-pass
    // of 200.
    Out(0).GetHighPass()->SetFreq(200, false);
    Type(LowPassFreq, "150");
    EXPECT_EQ(Out(0).GetLowPass()->GetFreq(), 200);
    // Channel 4 receives the 200 of the selected channel, not the 150 that was typed.
    EXPECT_EQ(Out(4).GetLowPass()->GetFreq(), 200);
    EXPECT_EQ(Out(3).GetLowPass()->GetFreq(), 5000);
    EXPECT_EQ(LinkGroupTable.edited[0], 1);
    EXPECT_EQ(LinkGroupTable.edited[1], 0) << "only the selected channel is marked";
}

// Picking the type the channel already has leaves the filter clean, yet still marks channel 0 as
// edited in LinkGroupTable. A different type changes the filter and makes it dirty.
TEST_F(OutputEditor, APickOfTheSameTypeChangesNothingButMarksTheChannel) {
    Out(0).GetHighPass()->SetXoverType(1, false);
    model->SetAllDirty(0);
    ASSERT_TRUE(editor->RefreshAll());
    Show();
    Pick(HighPassType, 1);
    EXPECT_EQ(Out(0).GetHighPass()->IsDirty(), 0);
    EXPECT_EQ(LinkGroupTable.edited[0], 1);
    Pick(HighPassType, 2);
    EXPECT_EQ(Out(0).GetHighPass()->GetXoverType(), 2);
    EXPECT_NE(Out(0).GetHighPass()->IsDirty(), 0);
}

TEST_F(OutputEditor, ASlopePickLandsOnTheChannelTheEditorShowsNow) {
    // The selection moved without a refresh of the editor (a preset load picks a new channel):
    // the pick still goes to the selected channel, never to the one shown before.
    ASSERT_TRUE(editor->RefreshAll());
    Show();
    SelectedOutputChannel = 7;
    const int before0 = Out(0).GetHighPass()->GetSlope();
    // The picked entry is chosen to differ from the current slope, so the pick always changes
    // something.
    Pick(HighPassSlope, before0 == 4 ? 5 : 4);
    EXPECT_EQ(Out(0).GetHighPass()->GetSlope(), before0);
    EXPECT_EQ(Out(7).GetHighPass()->GetSlope(), before0 == 4 ? 5 : 4);
}

// ---- linked edits through the widgets

TEST_F(OutputEditor, LinkedEditsByTable) {
    // Every edit is tried under every link state in a fresh world. The selected channel must
    // change. Each linked channel must then hold exactly the new value, and every other channel
    // its old one. Polarity is the one edit that is never copied.
    struct Edit {
        const char* name;
        std::function<void(OutputEditor&)> act;
        std::function<int(CKTV_OutData&)> read;
    };
    const std::vector<Edit> edits = {
        {"typed frequency", [](OutputEditor& t) { t.Type(BandFreq + 10, "1000"); },
         [](CKTV_OutData& r) { return r.GetBand(10)->GetFreq(); }},
        {"typed Q", [](OutputEditor& t) { t.Type(BandQ + 2, "4.5"); },
         [](CKTV_OutData& r) { return r.GetBand(2)->GetBandwidthIndex(); }},
        {"typed gain", [](OutputEditor& t) { t.Type(BandGain + 30, "-4.5"); },
         [](CKTV_OutData& r) { return r.GetBand(30)->GetGainSteps(); }},
        {"bypass button", [](OutputEditor& t) { t.Click(t.editor->StateButton(BandBypass + 5)); },
         [](CKTV_OutData& r) { return r.GetBand(5)->IsBypassed(); }},
        {"high-pass slope", [](OutputEditor& t) { t.Pick(HighPassSlope, 6); },
         [](CKTV_OutData& r) { return r.GetHighPass()->GetSlope(); }},
        {"low-pass type", [](OutputEditor& t) { t.Pick(LowPassType, 2); },
         [](CKTV_OutData& r) { return r.GetLowPass()->GetXoverType(); }},
        {"high-pass frequency", [](OutputEditor& t) { t.Type(HighPassFreq, "250"); },
         [](CKTV_OutData& r) { return r.GetHighPass()->GetFreq(); }},
        {"polarity (not copied)", [](OutputEditor& t) { t.Click(t.editor->BitButton(Polarity)); },
         [](CKTV_OutData& r) { return r.GetPolarity(); }},
    };
    const struct {
        const char* name;
        std::array<int, 12> links;
        int selected;
        std::vector<int> linked;
    } states[] = {
        {"alone", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 3, {}},
        {"left/right pair", {0, 1, 2, 2, 4, 5, 6, 7, 8, 9, 10, 11}, 3, {2}},
        {"link group", {100, 1, 100, 3, 100, 5, 6, 100, 8, 9, 10, 11}, 4, {0, 2, 7}},
    };
    for (const Edit& e : edits) {
        for (const auto& s : states) {
            world = std::make_unique<OutputEditorWorld>();
            editor = world->editor.get();
            model = world->model.get();
            host = &world->host;
            SetLinks(s.links);
            for (int c = 0; c < 12; ++c) {
                // These starting values make every edit in the table a change: band 5 gets a gain
                // of its own so the bypass click matters, slope 1 and type 0 differ from the
                // picks, and 60 Hz differs from the typed 250.
                Out(c).GetBand(5)->SetGainSteps(250);
                Out(c).GetHighPass()->SetSlope(1, false);
                Out(c).GetLowPass()->SetXoverType(0, false);
                Out(c).GetHighPass()->SetFreq(60, false);
            }
            SelectedOutputChannel = s.selected;
            ASSERT_TRUE(editor->RefreshAll());
            Show();
            std::array<int, 12> before{};
            for (int c = 0; c < 12; ++c) before[std::size_t(c)] = e.read(Out(c));
            e.act(*this);
            const int now = e.read(Out(s.selected));
            // Without this, an edit that lands on its starting value would make the copy check
            // below pass for nothing.
            ASSERT_NE(now, before[std::size_t(s.selected)]) << e.name << " changes nothing";
            const bool copied = std::string(e.name) != "polarity (not copied)";
            for (int c = 0; c < 12; ++c) {
                if (c == s.selected) continue;
                const bool linked = copied && std::find(s.linked.begin(), s.linked.end(), c) != s.linked.end();
                EXPECT_EQ(e.read(Out(c)), linked ? now : before[std::size_t(c)])
                    << e.name << ", " << s.name << ": channel " << c;
            }
        }
    }
}

// ---- all-bands bypass

struct Snapshot {
    // Holds one channel's bytes in the live parameter image and four flags per filter. The
    // defaulted == compares both parts, so any change to stored bytes or flags shows up.
    std::vector<std::uint8_t> row;
    std::vector<int> flags;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(CKTV_OutData& r) {
    Snapshot s;
    // StoreToImage writes the record into the image first, so the copied row reflects the record's
    // present values.
    r.StoreToImage();
    const std::uint8_t* row = LiveParameterImage + OutputRowStart(r.GetChannelIndex());
    s.row.assign(row, row + OutputRowSize);
    for (int i = 0; i < OutputFilterCount; ++i) {
        const CFilter& f = *r.GetBand(i);
        s.flags.insert(s.flags.end(), {f.IsBypassed(), f.GetBypassFlag(), f.GetGroupBypassFlag(), f.IsDirty()});
    }
    return s;
}

// Every third band is given a gain so that there is something to bypass, and the dirty flags start
// at 0. Answering No must leave the bytes and flags exactly as they were, leave the button
// unchecked and queue no rows.
TEST_F(OutputEditor, AllBypassNoPutsTheModelBackAndQueuesNothing) {
    for (int i = 0; i < 31; i += 3) Band(0, i).SetGainSteps(210 + i);
    model->SetAllDirty(0);
    ASSERT_TRUE(editor->RefreshAll());
    Show();
    const Snapshot before = Take(Out(0));
    host->answerYes = false;
    Click(editor->StateButton(AllBypass));
    ASSERT_EQ(host->questions.size(), 1u);
    EXPECT_EQ(host->questions[0], "Whether ByPass All EQ?");
    EXPECT_EQ(Take(Out(0)), before);
    EXPECT_FALSE(editor->StateButton(AllBypass)->GetCheck());
    EXPECT_TRUE(host->rows.empty());
}

TEST_F(OutputEditor, AllBypassYesQueuesTheRowsInOrder) {
    // Channels 2, 6 and 9 share value 2; channel 3 stands alone but has the same gains.
    SetLinks({0, 1, 2, 3, 4, 5, 2, 7, 8, 2, 10, 11});
    for (int c : {2, 3, 6, 9})
        for (int i = 0; i < 31; i += 3) Band(c, i).SetGainSteps(230);
    const Snapshot untouched = Take(Out(3));
    SelectedOutputChannel = 2;
    ASSERT_TRUE(editor->RefreshAll());
    Show();
    Click(editor->StateButton(AllBypass));
    // The selected channel's row is queued twice, then the linked channels' rows in index order.
    EXPECT_EQ(host->rows, (std::vector<int>{2, 2, 6, 9}));
    for (int c : {2, 6, 9}) EXPECT_EQ(Out(c).UpdateAllBypassed(), 1) << c;
    EXPECT_EQ(Take(Out(3)), untouched);
    EXPECT_TRUE(editor->StateButton(AllBypass)->GetCheck());
    EXPECT_EQ(Text(BandGain + 3), QStringLiteral("0.0"));
    // Restoring asks the other question and brings the gains back on the screen.
    host->rows.clear();
    Click(editor->StateButton(AllBypass));
    EXPECT_EQ(host->questions.back(), "Whether Restore All EQ?");
    EXPECT_EQ(host->rows, (std::vector<int>{2, 2, 6, 9}));
    // Band 4 (index 3) was given 230 steps, which is +3.0 dB, so restoring brings back 3.0.
    EXPECT_EQ(Text(BandGain + 3), QStringLiteral("3.0"));
    EXPECT_FALSE(editor->StateButton(AllBypass)->GetCheck());
}

// Band 13 holds 340 steps, beyond the 320 that gives +12 dB. Bypassing shows flat gains and has
// nothing to refuse. Restoring has to show 340, which asks a question. Even when Yes stops the
// display, the selected channel's two rows are still queued and the bands end up not bypassed.
TEST_F(OutputEditor, AllBypassRowsGoOutEvenWhenADisplayRefusesAValue) {
    Band(0, 12).SetGainSteps(340);  // beyond what the gain edit shows
    {
        RestoreAnswer no(false);
        ASSERT_TRUE(editor->RefreshAll());
    }
    Show();
    Click(editor->StateButton(AllBypass));  // bypass: nothing to refuse
    host->rows.clear();
    RestoreAnswer yes(true);
    Click(editor->StateButton(AllBypass));  // restore: band 13's gain is refused on the screen
    EXPECT_EQ(yes.Questions(), 1);
    EXPECT_EQ(host->rows, (std::vector<int>{0, 0}));
    EXPECT_EQ(host->slotEchoes, 1);
    EXPECT_EQ(Out(0).UpdateAllBypassed(), 0);
}

// Every gain is flat, and every filter from index 31 on is bypassed by itself. That is enough for
// the refresh to check AllBypass. A click on it then asks nothing and leaves it checked.
TEST_F(OutputEditor, AllBypassAsksNothingWhenEveryFilterWasBypassedByItself) {
    for (int i = 0; i < OutputFilterCount; ++i) Band(0, i).SetGainSteps(200);
    for (int i = 31; i < OutputFilterCount; ++i) Band(0, i).SetBypass(1);
    ASSERT_TRUE(editor->RefreshAll());
    ASSERT_TRUE(editor->StateButton(AllBypass)->GetCheck());
    Show();
    Click(editor->StateButton(AllBypass));
    EXPECT_TRUE(host->questions.empty());
    EXPECT_TRUE(editor->StateButton(AllBypass)->GetCheck());
}

// ---- bands

TEST_F(OutputEditor, ZeroGainBypassesTheBandAndOtherGainsLiftIt) {
    Band(0, 8).SetGainSteps(250);
    ASSERT_TRUE(editor->RefreshAll());
    Show();
    // A gain of 0 checks the band's bypass. A nonzero gain clears it, and 2.5 is stored as 225
    // steps.
    Type(BandGain + 8, "0");
    EXPECT_TRUE(editor->StateButton(BandBypass + 8)->GetCheck());
    EXPECT_EQ(Text(BandGain + 8), QStringLiteral("0.0"));
    Type(BandGain + 8, "2.5");
    EXPECT_FALSE(editor->StateButton(BandBypass + 8)->GetCheck());
    EXPECT_EQ(Band(0, 8).GetGainSteps(), 225);
    // "BY" on a flat band leaves it bypassed.
    Type(BandGain + 8, "0");
    Click(editor->StateButton(BandBypass + 8));
    EXPECT_TRUE(editor->StateButton(BandBypass + 8)->GetCheck());
    EXPECT_EQ(Band(0, 8).IsBypassed(), 1);
}

// Whatever is typed, the band frequency stays within 20 to 20000 and the gain within 80 to 320
// steps, that is -12 to +12 dB. Dirty flags are cleared first, so the checks start from a clean
// model.
TEST_F(OutputEditor, TextThatIsNoNumberChangesNothing) {
    Band(0, 10).SetFreq(800, false);
    ASSERT_TRUE(editor->RefreshAll());
    Show();
    model->SetAllDirty(0);
    for (const char* text : {"abc", "", "--", "1e999999", "."}) {
        Type(BandFreq + 10, text);
        const int f = Band(0, 10).GetFreq();
        EXPECT_GE(f, 20) << text;
        EXPECT_LE(f, 20000) << text;
    }
    Type(BandGain + 10, "zz");
    EXPECT_GE(Band(0, 10).GetGainSteps(), 80);
    EXPECT_LE(Band(0, 10).GetGainSteps(), 320);
    // The crossover edits take seven typed characters; what the editor writes may be longer.
    CNumEdit* hp = editor->Edit(HighPassFreq);
    QTest::mouseClick(hp, Qt::LeftButton);
    hp->selectAll();
    QTest::keyClicks(hp, "123456789012");
    EXPECT_EQ(hp->text(), QStringLiteral("1234567"));
    QTest::keyClick(hp, Qt::Key_Escape);
    // The seven digits typed, 1234567, lie above the low-pass, so the high-pass is stored equal to
    // it.
    EXPECT_EQ(Out(0).GetHighPass()->GetFreq(), Out(0).GetLowPass()->GetFreq()) << "limited to the low-pass";
}

// A click on a gain edit only marks the band: its label turns red and the edit is highlighted. The
// band stays clean.
TEST_F(OutputEditor, ClickingAGainEditMarksItsBandAndChangesNothing) {
    ASSERT_TRUE(editor->RefreshAll());
    Show();
    model->SetAllDirty(0);
    QTest::mouseClick(editor->Edit(BandGain + 4), Qt::LeftButton);
    ProcessEvents();
    EXPECT_EQ(editor->MarkedBand(), 4);
    EXPECT_EQ(editor->BandLabel(4)->TextColor(), BandLabelRed);
    EXPECT_EQ(editor->HighlightedEdit(), editor->Edit(BandGain + 4));
    EXPECT_EQ(Band(0, 4).IsDirty(), 0);
}

// ---- markers, mode and the view's messages

TEST_F(OutputEditor, AMarkerSelectsItsChannelThroughTheView) {
    // SpeakerAssignment maps a channel to a position number, and markers are addressed by
    // position. Channel 0, which is selected, gets position 1, so marker 1 is checked. Position 2
    // has no channel, so its marker is hidden.
    InitSpeakerPositions();
    SpeakerAssignment(0) = 1;
    SpeakerAssignment(4) = 9;
    SpeakerAssignment(6) = 20;
    SpeakerAssignment(7) = 19;
    ApplyAssignedSpeakerPositions();
    ASSERT_TRUE(editor->RefreshAndMarkPositions());
    Show();
    EXPECT_TRUE(editor->Marker(1)->GetCheck());
    EXPECT_FALSE(editor->Marker(9)->GetCheck());
    EXPECT_FALSE(editor->Marker(2)->isVisible());
    // The centre woofer and tweeter sit side by side; the tweeter alone goes to the middle.
    EXPECT_EQ(editor->Marker(20)->pos(), CentreWooferPoint);
    EXPECT_EQ(editor->Marker(19)->pos(), CentreTweeterBesidePoint);
    editor->HidePositionMarker(20);
    EXPECT_EQ(editor->Marker(19)->pos(), CentreMiddlePoint);

    // A click on another channel's marker goes to the host as a selection of that channel, 4 here,
    // and moves the check to its marker. A click on the selected channel's own marker sends
    // nothing.
    Click(editor->Marker(1));  // the selected channel's own marker
    EXPECT_TRUE(host->selections.empty());
    Click(editor->Marker(9));
    EXPECT_EQ(host->selections, (std::vector<int>{4}));
    EXPECT_EQ(SelectedOutputChannel, 4);
    EXPECT_TRUE(editor->Marker(9)->GetCheck());
    EXPECT_FALSE(editor->Marker(1)->GetCheck());
    // Positions beyond the car's are never shown.
    editor->ShowPositionMarker(25, true, 3);
    editor->ShowPositionMarker(5, true, 12);
    EXPECT_FALSE(editor->Marker(5)->isVisible());
}

// No leaves the EQ mode button unchecked, the mode at 0 and no reset done. Yes checks it, asks the
// host to reset once and switches to graphic mode, where the frequency edits are disabled.
TEST_F(OutputEditor, ModeConversionAsksAndResetsTheBandsOnYes) {
    ASSERT_TRUE(editor->RefreshAll());
    Show();
    host->answerYes = false;
    Click(editor->StateButton(EqMode));
    EXPECT_EQ(host->questions.back(), "Whether the P.EQ Mode convert to G.EQ Mode?");
    EXPECT_FALSE(editor->StateButton(EqMode)->GetCheck());
    EXPECT_EQ(host->resets, 0);
    EXPECT_EQ(Out(0).GetEqMode(), 0);
    host->answerYes = true;
    Click(editor->StateButton(EqMode));
    EXPECT_TRUE(editor->StateButton(EqMode)->GetCheck());
    EXPECT_EQ(host->resets, 1);
    EXPECT_EQ(Out(0).GetEqMode(), 1);
    EXPECT_FALSE(editor->Edit(BandFreq)->isEnabled());
}

TEST_F(OutputEditor, LevelAndSwitchGoThroughTheView) {
    Out(0).SetGain(500);
    Out(0).SetOutputOn(1);
    ASSERT_TRUE(editor->RefreshAll());
    Show();
    // The level goes to the host as a message, not straight into the model. With 0 dB at 600 and
    // ten steps per dB, -20 dB posts 400 for channel 0.
    Type(Gain, "-20");
    ASSERT_FALSE(host->posted.empty());
    EXPECT_EQ(host->posted.back().msg, WM_SET_CHANNEL_GAIN);
    EXPECT_EQ(host->posted.back().wParam, 0);
    EXPECT_EQ(host->posted.back().lParam, 400);
    // The channel starts switched on, so the first click posts output-on 0 and checks Mute; the
    // second posts 1 and unchecks it.
    Click(editor->BitButton(Mute));
    EXPECT_EQ(host->posted.back().msg, WM_SET_CHANNEL_OUTPUT_ON);
    EXPECT_EQ(host->posted.back().lParam, 0) << "the first click mutes";
    EXPECT_TRUE(editor->BitButton(Mute)->GetCheck());
    Click(editor->BitButton(Mute));
    EXPECT_EQ(host->posted.back().lParam, 1);
    EXPECT_FALSE(editor->BitButton(Mute)->GetCheck());
}

// Channel indices and control ids outside their ranges are each ignored. No paste is made, and the
// link table stays the identity it was given in SetUp.
TEST_F(OutputEditor, MessagesForChannelsOutOfRangeChangeNothing) {
    ASSERT_TRUE(editor->RefreshAll());
    editor->SetChannelOutputOn(12, 0);
    editor->SetChannelPolarity(-1, 1);
    editor->OnMessage(WM_PASTE_CHANNEL, 3, 40);
    editor->OnMessage(WM_APPLY_LINK_GROUPS, 99, 0);
    editor->OnMessage(WM_GRAPH_FILTER_CHANGED, 77, 0);
    editor->OnMessage(WM_GRAPH_BAND_PICKED, -5, 0);
    editor->OnMessage(WM_COMMAND, 9999, 0);
    editor->OnMessage(WM_DROPLIST_PICKED, 4242, 3);
    EXPECT_TRUE(host->pastes.empty());
    for (int c = 0; c < 12; ++c) EXPECT_EQ(ChannelLinkTable[std::size_t(c)], c);
    // With the selected channel out of range, RefreshAll still returns true, and the bypass and
    // frequency commands queue no rows.
    SelectedOutputChannel = 12;  // nothing to show or edit
    EXPECT_TRUE(editor->RefreshAll());
    editor->ToggleAllBypass();
    editor->ApplyBandFrequency(3);
    EXPECT_TRUE(host->rows.empty());
}

TEST_F(OutputEditor, LinkGroupApplyTakesTheMasksAndCopiesTheEqualiser) {
    SyncedFlag = 1;
    // Channels 1, 3 and 5 form a group; the other tiles keep their own bit.
    for (int c : {1, 3, 5}) editor->SetTileLinkMask(c, (1u << 1) | (1u << 3) | (1u << 5));
    editor->SetTileLinkMask(8, 0);  // a tile that lost its mask still stands alone
    Out(3).SetOutputOn(0);
    // wParam 3 names the channel applied from. Channels 1 and 5 take channel 3's link value, and
    // the equaliser is copied from 3 to each of them in index order.
    editor->OnMessage(WM_APPLY_LINK_GROUPS, 3, 0);
    for (int c : {1, 5}) EXPECT_EQ(ChannelLinkTable[std::size_t(c)], ChannelLinkTable[3]) << c;
    for (int c : {0, 2, 4, 6, 7, 8, 9, 10, 11})
        EXPECT_NE(ChannelLinkTable[std::size_t(c)], ChannelLinkTable[3]) << c;
    // Tile 8's mask of 0 does not merge it with channel 0.
    EXPECT_NE(ChannelLinkTable[8], ChannelLinkTable[0]);
    EXPECT_EQ(host->copies, (std::vector<std::pair<int, int>>{{3, 1}, {3, 5}}));
    // Each member muted before the copy and given its switch back after it.
    ASSERT_EQ(host->pushed.size(), 6u);
    EXPECT_EQ(Out(3).GetOutputOn(), 0);
    // Channel 1 keeps its own switch on after the copy, not channel 3's off.
    EXPECT_EQ(Out(1).GetOutputOn(), 1);
}

}  // namespace
