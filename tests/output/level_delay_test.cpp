// The level-and-delay page driven through its widgets on the offscreen platform with a recording
// view: the levels, switches and sources of the master, inputs and outputs, the focus order, the
// delay diagram with its units and linked speaker groups, and device values out of range. Then, in
// the running program, what the simulated device receives from the page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "controls/bit_button.h"
#include "controls/bitmap_slider.h"
#include "controls/btn_png.h"
#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "controls/s_lamp.h"
#include "controls/spin_btn.h"
#include "model/input_choice.h"
#include "model/ktv_data.h"
#include "model/linked_delay.h"
#include "model/music_in_data.h"
#include "model/shared_state.h"
#include "model/speaker_positions.h"
#include "model/system_rows.h"
#include "output/level_delay_dlg.h"
#include "platform/gui/control_messages.h"
#include "resources/gui_objects.h"
#include "resources/skin.h"
#include "support/model_world.h"
#include "support/ui/controls_support.h"
#include "support/ui/typing.h"
#include "support/ui/output_editor_support.h"
#include "support/ui/recording_view_ops.h"

namespace {

using Page = CLevel_Delay_Dlg;

// A source page that records what the level page tells it.
class RecordingSourcePage : public InputSourcePage {
public:
    std::intptr_t OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override {
        // Only source syncs are recorded, as (wParam, lParam) pairs, which the SourceButtons test
        // compares with the old flag and the old source.
        if (msg == WM_INPUT_SOURCE_SYNC) syncs.push_back({int(wParam), int(lParam)});
        return 0;
    }
    // Records each source button refresh, so a test can tell whether the level page asked for one.
    void RefreshSourceButton(int source, int subMode) override { refreshed.push_back({source, subMode}); }
    std::vector<std::pair<int, int>> syncs, refreshed;
};

class LevelDelayPage : public ::testing::Test, protected WithControlsApp {
public:
    // The quiet model, skin and GUI objects must exist before the page is built. SetUp ends with
    // RefreshAll and then empties the view, so each test sees only the calls it causes.
    void SetUp() override {
        model = StartQuietModel();
        InstallSkin();
        CreateGuiObjects();
        // Unit 1 is milliseconds: the unit buttons are UnitMs + unit - 1.
        LevelDelayUnit = 1;
        // Front left three-way on 0..2, front right tweeter and woofer on 3 and 4, rear left on
        // 5 and 6, the mono subwoofer on 7; channels 8 and 9 share the centre; 10 and 11 none.
        Place({1, 2, 3, 7, 9, 13, 14, 24, 19, 20, 0, 0});
        for (int c = 0; c < 12; ++c) {
            // Gains of 500 + c, delays of 100 + 10c and input gains of 300 + i differ everywhere,
            // so a write to the wrong channel or input shows up.
            Out(c).SetGain(static_cast<std::int16_t>(500 + c));
            Out(c).SetDelay(static_cast<std::int16_t>(100 + 10 * c));
            Out(c).SetOutputOn(1);
        }
        for (int i = 0; i < 4; ++i) model->GetMusicInput(i)->SetGain(300 + i);
        SystemRows.levelRow[0] = 50;
        SystemRows.levelRow[1] = 0;
        SystemRows.levelRow[6] = 1;
        // Source 1 is current, so source button 1 starts checked.
        CurrentInputSource = 1;
        page = std::make_unique<Page>(model.get(), view, nullptr);
        page->SetInputPage(&sources);
        ASSERT_TRUE(page->RefreshAll());
        // Empties the recording, dropping the calls made by the first refresh.
        view.Take();
    }
    void TearDown() override {
        // The page goes before the model it points at; ResetAll then clears the globals the test
        // changed.
        page.reset();
        model.reset();
        ResetAll();
    }
    // Gives each of the 12 channels a position code and rebuilds the speaker groups; a test
    // calling it after SetUp must call RefreshAll again before the page shows the new places.
    void Place(const std::array<int, 12>& positions) {
        InitSpeakerPositions();
        for (int c = 0; c < 12; ++c) SpeakerAssignment(c) = static_cast<std::uint8_t>(positions[std::size_t(c)]);
        ApplyAssignedSpeakerPositions();
        SpeakerGroups.Rebuild();
    }
    void Show() {
        page->show();
        QApplication::setActiveWindow(page.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    }
    void Type(CNumEdit* edit, const QString& text) { TypeAndLeave(edit, text, page.get()); }
    // Drags the handle from its current pixel to the pixel for value. The slider maps positions
    // from the range maximum downward, hence GetRangeMax() - value. Press, move and release are
    // sent as separate events.
    void DragSlider(CBitmapSlider* s, int value) {
        const int x = s->width() / 2;
        const QPoint from(x, s->PositionToPixel(s->GetRawPos()));
        const QPoint to(x, s->PositionToPixel(s->GetRangeMax() - value));
        SendMouse(s, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        SendMouse(s, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        SendMouse(s, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        ProcessEvents();
    }
    // Up or Down in a delay edit: one step of its spin.
    void StepDelay(int place, int delta) {
        // The edit must have the focus for the key to reach its spin.
        CNumEdit* e = page->Edit(Page::DelayEdit + place);
        e->setFocus();
        QTest::keyClick(e, delta > 0 ? Qt::Key_Up : Qt::Key_Down);
        ProcessEvents();
    }
    CKTV_OutData& Out(int c) { return *model->GetOutput(c); }
    std::array<int, 12> Delays() {
        std::array<int, 12> d{};
        for (int c = 0; c < 12; ++c) d[std::size_t(c)] = Out(c).GetDelay();
        return d;
    }
    // True when channel c's diagram icon is checked, which is how the selected column is marked.
    bool IconChecked(int c) { return page->Png(page->IconOfChannel(c))->GetCheck(); }

    std::unique_ptr<CKTV_Data> model;
    RecordingViewOps view;
    RecordingSourcePage sources;
    std::unique_ptr<Page> page;
};

TEST_F(LevelDelayPage, RefreshShowsTheModel) {
    // The seeds must appear unchanged: master 50 with its switch on, inputs 300..303 in both edit
    // and slider, outputs 500..507 with sound on.
    EXPECT_EQ(page->Edit(Page::MasterEdit)->GetValue(), 50);
    EXPECT_TRUE(page->Button(Page::MasterSwitch)->GetCheck());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(page->Edit(Page::InputEdit + i)->GetValue(), 300 + i);
        EXPECT_EQ(page->Slider(Page::InputSlider + i)->GetValue(), 300 + i);
    }
    // The model has no AUX2 and AUX3 records: no level columns; their buttons by the AUX layout.
    for (int i : {4, 5}) {
        EXPECT_TRUE(page->Edit(Page::InputEdit + i)->isHidden());
        EXPECT_TRUE(page->Slider(Page::InputSlider + i)->isHidden());
        EXPECT_FALSE(page->Button(Page::SourceButton + i)->isHidden());
    }
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(page->Edit(Page::OutputEdit + c)->GetValue(), 500 + c);
        EXPECT_TRUE(page->Button(Page::SoundOn + c)->GetCheck());
        EXPECT_TRUE(page->Button(Page::BlankLabel + c)->isHidden());
    }
    EXPECT_TRUE(page->Button(Page::SourceButton + 1)->GetCheck());
    // Every placed channel shows its delay at its place and its icon.
    const int places[12] = {0, 1, 2, 3, 5, 8, 9, 14, 6, 7, -1, -1};
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(page->PlaceOfChannel(c), places[c]) << c;
        if (places[c] < 0) continue;
        EXPECT_FALSE(page->Edit(Page::DelayEdit + places[c])->isHidden()) << c;
        EXPECT_EQ(page->Edit(Page::DelayEdit + places[c])->GetValue(), 100 + 10 * c) << c;
        EXPECT_FALSE(page->Png(page->IconOfChannel(c))->isHidden()) << c;
    }
    // Places 4 and 10 to 13 hold no channel, so their edits stay hidden.
    for (int k : {4, 10, 11, 12, 13}) EXPECT_TRUE(page->Edit(Page::DelayEdit + k)->isHidden()) << k;
    // Building the page registers it as LevelDelayDialog.
    EXPECT_EQ(LevelDelayDialog, page.get());
}

TEST_F(LevelDelayPage, AChannelWithoutPositionShowsItsBlankLabel) {
    // Channel 5 loses its position, so its level, fader, switch and lamp hide behind the blank
    // label, while channel 4 keeps its column.
    Place({1, 2, 3, 7, 9, 0, 14, 24, 19, 20, 0, 0});
    ASSERT_TRUE(page->RefreshAll());
    EXPECT_FALSE(page->Button(Page::BlankLabel + 5)->isHidden());
    EXPECT_TRUE(page->Edit(Page::OutputEdit + 5)->isHidden());
    EXPECT_TRUE(page->Slider(Page::OutputSlider + 5)->isHidden());
    EXPECT_TRUE(page->Button(Page::SoundOn + 5)->isHidden());
    EXPECT_TRUE(page->LampOf(5)->isHidden());
    EXPECT_TRUE(page->Button(Page::BlankLabel + 4)->isHidden());
    EXPECT_FALSE(page->LampOf(4)->isHidden());
}

TEST_F(LevelDelayPage, OutputLevelSwitchesTheChannelOnAndShowsItsMatesOwnLevels) {
    Show();
    ChannelLinkTable[2] = 0;  // channels 0 and 2 linked
    // Channel 0 starts off, so the test can see a level edit turn it on.
    Out(0).SetOutputOn(0);
    ASSERT_TRUE(page->RefreshAll());
    Out(2).SetGain(123);  // the mate's own level, not yet on the page
    Type(page->Edit(Page::OutputEdit + 0), QStringLiteral("-12"));
    // -12 is stored as 480, and the same edit turns the channel on and moves its fader.
    EXPECT_EQ(Out(0).GetGain(), 480);
    EXPECT_EQ(Out(0).GetOutputOn(), 1);
    EXPECT_TRUE(page->Button(Page::SoundOn + 0)->GetCheck());
    EXPECT_EQ(page->Slider(Page::OutputSlider + 0)->GetValue(), 480);
    // The mate keeps its level; the page shows it and marks the mate's icon.
    EXPECT_EQ(Out(2).GetGain(), 123);
    EXPECT_EQ(page->Edit(Page::OutputEdit + 2)->GetValue(), 123);
    EXPECT_EQ(page->Slider(Page::OutputSlider + 2)->GetValue(), 123);
    EXPECT_EQ(page->CurrentColumn(), 0);
    EXPECT_TRUE(IconChecked(0));
    EXPECT_TRUE(IconChecked(2));
    EXPECT_FALSE(IconChecked(1));
    for (int c = 3; c < 12; ++c) EXPECT_EQ(Out(c).GetGain(), 500 + c) << c;

    // The fader does the same; the edit follows and takes the focus at the release.
    DragSlider(page->Slider(Page::OutputSlider + 3), 200);
    const int moved = Out(3).GetGain();
    // The fader works in pixels, so the gain lands within 6 of 200, not exactly on it.
    EXPECT_NEAR(moved, 200, 6);
    EXPECT_EQ(page->Edit(Page::OutputEdit + 3)->GetValue(), moved);
    EXPECT_TRUE(page->Edit(Page::OutputEdit + 3)->hasFocus());
    EXPECT_EQ(page->CurrentColumn(), 3);
    EXPECT_FALSE(IconChecked(0)) << "the old column's icons go out";
    EXPECT_FALSE(IconChecked(2));
    EXPECT_TRUE(view.Take().empty()) << "output levels go by the model's marks";
}

TEST_F(LevelDelayPage, SwitchesToggleTheModel) {
    // Each click toggles one field of channel 4 and selects column 4; two more clicks restore both
    // fields, and neighbours 3 and 5 never change.
    page->Button(Page::SoundOn + 4)->click();
    EXPECT_EQ(Out(4).GetOutputOn(), 0);
    EXPECT_FALSE(page->Button(Page::SoundOn + 4)->GetCheck());
    page->Button(Page::PolaritySwitch + 4)->click();
    EXPECT_EQ(Out(4).GetPolarity(), 1);
    EXPECT_TRUE(page->Button(Page::PolaritySwitch + 4)->GetCheck());
    page->Button(Page::SoundOn + 4)->click();
    page->Button(Page::PolaritySwitch + 4)->click();
    EXPECT_EQ(Out(4).GetOutputOn(), 1);
    EXPECT_EQ(Out(4).GetPolarity(), 0);
    EXPECT_EQ(page->CurrentColumn(), 4);
    for (int c : {3, 5}) {
        EXPECT_EQ(Out(c).GetOutputOn(), 1);
        EXPECT_EQ(Out(c).GetPolarity(), 0);
    }
}

TEST_F(LevelDelayPage, MasterLevelTurnsTheMasterOnAndAsksForTheLevelRow) {
    Show();
    page->Button(Page::MasterSwitch)->click();
    EXPECT_EQ(SystemRows.levelRow[6], 0);
    EXPECT_FALSE(page->Button(Page::MasterSwitch)->GetCheck());
    // Turning the master off and then typing a level each give the same two view calls; the typed
    // level also sets levelRow[6] back to 1.
    EXPECT_EQ(view.Take(), (std::vector<std::string>{"echo hold", "request 5 1"}));
    Type(page->Edit(Page::MasterEdit), QStringLiteral("-6"));
    EXPECT_EQ(SystemRows.levelRow[0], 54);
    EXPECT_EQ(SystemRows.levelRow[1], 0);
    EXPECT_EQ(SystemRows.levelRow[6], 1);
    EXPECT_TRUE(page->Button(Page::MasterSwitch)->GetCheck());
    EXPECT_EQ(page->Slider(Page::MasterSlider)->GetValue(), 54);
    EXPECT_EQ(view.Take(), (std::vector<std::string>{"echo hold", "request 5 1"}));
    // The same value again changes and asks nothing.
    Type(page->Edit(Page::MasterEdit), QStringLiteral("-6"));
    EXPECT_TRUE(view.Take().empty());
    DragSlider(page->Slider(Page::MasterSlider), 20);
    // The fader path gives the same calls as the edit, but the level is only within 2 of 20
    // because it comes from a pixel.
    EXPECT_NEAR(SystemRows.levelRow[0], 20, 2);
    EXPECT_EQ(page->Edit(Page::MasterEdit)->GetValue(), SystemRows.levelRow[0]);
    EXPECT_EQ(view.Take(), (std::vector<std::string>{"echo hold", "request 5 1"}));
}

TEST_F(LevelDelayPage, InputLevelsGoToTheirMusicInputs) {
    Show();
    Type(page->Edit(Page::InputEdit + 2), QStringLiteral("-20"));
    // -20 typed for input 2 is stored as 400; inputs 1 and 3 keep 301 and 303.
    EXPECT_EQ(model->GetMusicInput(2)->GetGain(), 400);
    EXPECT_EQ(page->Slider(Page::InputSlider + 2)->GetValue(), 400);
    DragSlider(page->Slider(Page::InputSlider + 0), 100);
    EXPECT_NEAR(model->GetMusicInput(0)->GetGain(), 100, 6);
    EXPECT_EQ(page->Edit(Page::InputEdit + 0)->GetValue(), model->GetMusicInput(0)->GetGain());
    EXPECT_EQ(model->GetMusicInput(1)->GetGain(), 301);
    EXPECT_EQ(model->GetMusicInput(3)->GetGain(), 303);
    // Commands of the absent AUX2/AUX3 columns touch nothing.
    for (int id : {Page::InputEdit + 4, Page::InputSpin + 5, Page::InputSlider + 4})
        SendMessage(page.get(), id == Page::InputSlider + 4 ? WM_SLIDER_RELEASED : WM_COMMAND, id, 0);
    // None of the four real inputs may end at 0 after the commands for the absent columns.
    for (int i = 0; i < 4; ++i) EXPECT_NE(model->GetMusicInput(i)->GetGain(), 0);
}

TEST_F(LevelDelayPage, SourceButtons) {
    struct Case {
        int flag, from, pick;
        std::vector<std::string> calls;
        int checked;  // the button checked after, -1 none
    };
    // flag is levelRow[4] before the click, from is the current source and pick is the clicked
    // button. A set flag adds "send 5 0" and a real source change adds "send 2 0". The flag always
    // ends cleared, and the source page always gets exactly one sync, plus one refresh only when
    // the source changed.
    const Case cases[] = {
        {0, 1, 3, {"send 2 0"}, 3},
        {1, 1, 1, {"send 5 0"}, 1},  // the current source again: only the flag goes
        {1, 0, 2, {"send 5 0", "send 2 0"}, 2},
        {0, 2, 5, {"send 2 0"}, -1},  // AUX3 has no level column: no button is marked
        {0, 0, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick);
        SystemRows.levelRow[4] = static_cast<std::uint8_t>(c.flag);
        CurrentInputSource = c.from;
        SystemRows.inputRow[0] = static_cast<std::uint8_t>(c.from);
        // Each case sets its rows and refreshes, then drops earlier calls and records, so the
        // checks cover only this click.
        ASSERT_TRUE(page->RefreshAll());
        view.Take();
        sources.syncs.clear();
        sources.refreshed.clear();
        page->Button(Page::SourceButton + c.pick)->click();
        ProcessEvents();
        EXPECT_EQ(view.Take(), c.calls);
        EXPECT_EQ(SystemRows.levelRow[4], 0);
        EXPECT_EQ(CurrentInputSource.load(), c.pick);
        EXPECT_EQ(SystemRows.inputRow[0], c.pick);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(page->Button(Page::SourceButton + i)->GetCheck(), i == c.checked) << i;
        ASSERT_EQ(sources.syncs.size(), 1u);
        EXPECT_EQ(sources.syncs[0], std::make_pair(c.flag, c.from));
        EXPECT_EQ(sources.refreshed.size(), c.pick != c.from ? 1u : 0u);
    }
}

TEST_F(LevelDelayPage, FocusOrderByKeys) {
    Show();
    // Input columns 4 and 5 and the empty places are skipped.
    struct Case {
        int from;
        Qt::Key key;
        int to;
    };
    // Return from input 3, the last real input, jumps to delay place 0. Tab from place 3 skips the
    // empty place 4, Tab from place 14 goes to output 0, and Tab from output 7 wraps to the
    // master.
    const Case cases[] = {
        {Page::MasterEdit, Qt::Key_Tab, Page::InputEdit},
        {Page::InputEdit + 3, Qt::Key_Return, Page::DelayEdit},
        {Page::DelayEdit + 3, Qt::Key_Tab, Page::DelayEdit + 5},
        {Page::DelayEdit + 14, Qt::Key_Tab, Page::OutputEdit},
        {Page::OutputEdit + 7, Qt::Key_Tab, Page::MasterEdit},
    };
    for (const Case& c : cases) {
        page->Edit(c.from)->setFocus();
        ProcessEvents();
        QTest::keyClick(page->Edit(c.from), c.key);
        ProcessEvents();
        EXPECT_TRUE(page->Edit(c.to)->hasFocus()) << c.from << " -> " << c.to;
    }
    // Left from the master edit: the last visible one, which selects its column.
    page->OnEditFocusStep(Page::MasterEdit, FocusLeft);
    EXPECT_TRUE(page->Edit(Page::OutputEdit + 7)->hasFocus());
    EXPECT_EQ(page->CurrentColumn(), 7);
    EXPECT_TRUE(IconChecked(7));
    // A delay edit selects the column of the channel it shows.
    page->OnEditFocusStep(Page::DelayEdit + 2, FocusLeft);
    EXPECT_TRUE(page->Edit(Page::DelayEdit + 1)->hasFocus());
    EXPECT_EQ(page->CurrentColumn(), 1);
    EXPECT_FALSE(IconChecked(7));
    // Stepping left from place 0 leaves no column selected.
    page->OnEditFocusStep(Page::DelayEdit, FocusLeft);
    EXPECT_EQ(page->CurrentColumn(), -1);
    // Escape leaves the focus on the page.
    page->Edit(Page::InputEdit)->setFocus();
    QTest::keyClick(page->Edit(Page::InputEdit), Qt::Key_Escape);
    EXPECT_TRUE(page->hasFocus());
}

TEST_F(LevelDelayPage, DelayEditsInEachUnit) {
    Show();
    struct Case {
        int unit;
        const char* typed;
    };
    // Each case selects a unit, then types a delay in that unit; the last, 10 in milliseconds,
    // must end at exactly 960 units.
    const Case cases[] = {{2, "343"}, {3, "135"}, {1, "10"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        page->Button(Page::UnitMs + c.unit - 1)->click();
        EXPECT_EQ(LevelDelayUnit, c.unit);
        for (int u = 1; u <= 3; ++u) EXPECT_EQ(page->Button(Page::UnitMs + u - 1)->GetCheck(), u == c.unit);
        // Every one of the 15 delay edits takes the selected unit's kind, 0 based.
        for (int k = 0; k < 15; ++k) EXPECT_EQ(page->Edit(Page::DelayEdit + k)->GetKind(), c.unit - 1);
        // Zeroing the delay first means the stored value can come only from the typed text.
        Out(3).SetDelay(0);
        ASSERT_TRUE(page->RefreshDiagram());
        Type(page->Edit(Page::DelayEdit + 3), QString::fromLatin1(c.typed));
        // The edit reads the typed distance back as it stored it.
        EXPECT_GT(Out(3).GetDelay(), 900);
        EXPECT_LT(Out(3).GetDelay(), 1020);
        EXPECT_EQ(page->Edit(Page::DelayEdit + 3)->GetValue(), Out(3).GetDelay());
        EXPECT_TRUE(page->Edit(Page::DelayEdit + 3)->text().startsWith(QString::fromLatin1(c.typed)));
        EXPECT_EQ(page->CurrentColumn(), 3);
    }
    EXPECT_EQ(Out(3).GetDelay(), 960) << "10 ms";
    // A unit change changes what the edits show, not the delays.
    const std::array<int, 12> before = Delays();
    const QString ms = page->Edit(Page::DelayEdit)->text();
    // Centimetres change the text of edit 0 but no delay in the model.
    page->Button(Page::UnitCm)->click();
    EXPECT_NE(page->Edit(Page::DelayEdit)->text(), ms);
    EXPECT_EQ(Delays(), before);
    // Milliseconds again while they are shown: nothing changes.
    page->Button(Page::UnitMs)->click();
    page->Button(Page::UnitMs)->click();
    EXPECT_EQ(page->Edit(Page::DelayEdit)->text(), ms);
    EXPECT_TRUE(page->Button(Page::UnitMs)->GetCheck());
    EXPECT_FALSE(page->Button(Page::UnitCm)->GetCheck());
}

TEST_F(LevelDelayPage, LinkedGroupStepsTogetherInEachUnit) {
    Show();
    // Front left (channels 0, 1, 2) linked.
    page->Png(LinkToggleOf(DiagramGroup::FrontLeft, GroupKind(SpeakerGroups, DiagramGroup::FrontLeft)))->click();
    ASSERT_EQ(SpeakerGroups.FrontLeftActive, 1);
    for (int k : {0, 1, 2}) {
        // Linked members are read-only but show their spin buttons, so they can be stepped but not
        // typed.
        EXPECT_TRUE(page->Edit(Page::DelayEdit + k)->isReadOnly());
        EXPECT_FALSE(page->Edit(Page::DelayEdit + k)->SpinButton()->isHidden());
    }
    EXPECT_FALSE(page->Edit(Page::DelayEdit + 3)->isReadOnly());
    struct Case {
        int unit, delta;
    };
    for (const Case& c : {Case{1, 1}, Case{1, -1}, Case{2, 1}, Case{3, -1}}) {
        SCOPED_TRACE(c.unit * 10 + c.delta);
        page->SetUnit(c.unit);
        Out(0).SetDelay(500);
        // Channels 1 and 2 sit at the range ends while channel 0 sits in the middle, so one step
        // must move 0 and clamp the others where needed.
        Out(1).SetDelay(0);     // at the lower end
        Out(2).SetDelay(1920);  // at the upper end
        ASSERT_TRUE(page->RefreshDiagram());
        std::array<int, 12> expected = Delays();
        // The expectation comes from DelayAfterUnitStep with a 0-based unit index, rather than
        // from fixed step sizes per unit.
        auto after = [&](int d) { return DelayAfterUnitStep(d, c.delta, c.unit - 1); };
        expected[0] = after(500);
        expected[1] = after(0);
        expected[2] = after(1920);
        StepDelay(0, c.delta);
        EXPECT_EQ(Delays(), expected);
        EXPECT_EQ(Out(0).GetDelay(), after(500));
        EXPECT_NE(Out(0).GetDelay(), 500);
        // Each member's spin must show its channel's new delay after the group step.
        for (int k : {0, 1, 2}) EXPECT_EQ(page->Spin(Page::DelaySpin + k)->Position(), Out(k).GetDelay()) << k;
    }
    // Unlinked again: a step moves only its own channel.
    page->Png(LinkToggleOf(DiagramGroup::FrontLeft, GroupKind(SpeakerGroups, DiagramGroup::FrontLeft)))->click();
    EXPECT_EQ(SpeakerGroups.FrontLeftActive, 0);
    EXPECT_FALSE(page->Edit(Page::DelayEdit)->isReadOnly());
    page->SetUnit(1);
    std::array<int, 12> expected = Delays();
    // Unlinked, in milliseconds, one Up adds exactly one unit, to channel 0 only.
    expected[0] += 1;
    StepDelay(0, 1);
    EXPECT_EQ(Delays(), expected);
}

TEST_F(LevelDelayPage, TheEmbeddedStepButtonOfALinkedMemberStepsTheGroup) {
    Show();
    page->Png(6808)->click();  // rear left: channels 5 and 6
    ASSERT_EQ(SpeakerGroups.RearLeftActive, 1);
    const int place = page->PlaceOfChannel(6);
    CSpinBtn* button = page->Edit(Page::DelayEdit + place)->SpinButton();
    ASSERT_NE(button, nullptr);
    const std::array<int, 12> before = Delays();
    // A press gives the edit the focus; over the right part, a double click steps once.
    const QPoint right(button->width() - 3, button->height() / 2);
    SendMouse(button, QEvent::MouseButtonPress, right, Qt::LeftButton, Qt::LeftButton);
    SendMouse(button, QEvent::MouseButtonRelease, right, Qt::LeftButton, Qt::NoButton);
    ProcessEvents();
    ASSERT_TRUE(button->IsActive());
    SendMouse(button, QEvent::MouseMove, right, Qt::NoButton, Qt::NoButton);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(right), QPointF(button->mapToGlobal(right)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &dbl);
    SendMouse(button, QEvent::MouseButtonRelease, right, Qt::LeftButton, Qt::NoButton);
    ProcessEvents();
    EXPECT_EQ(Out(6).GetDelay(), before[6] + 1);
    EXPECT_EQ(Out(5).GetDelay(), before[5] + 1);
    // Both members rise by one unit, and the ten other channels keep their delays.
    for (int c : {0, 1, 2, 3, 4, 7, 8, 9, 10, 11}) EXPECT_EQ(Out(c).GetDelay(), before[std::size_t(c)]) << c;
}

TEST_F(LevelDelayPage, PlacesOutsideTheGroupsStepAlone) {
    Show();
    // Full-range front left (6), centre full range (21) and the mono subwoofer (24) with their
    // groups' other places taken and every group linked.
    Place({6, 1, 21, 19, 24, 22, 23, 7, 8, 9, 0, 0});
    for (int g = 0; g < DiagramGroupCount; ++g) {
        // Groups with a negative link state are left alone; every other group is set to 1, linked.
        int& state = GroupLinkState(SpeakerGroups, static_cast<DiagramGroup>(g));
        if (state >= 0) state = 1;
    }
    ASSERT_TRUE(page->RefreshAll());
    // Channels 0, 2 and 4 sit at places outside the linked groups, so one Up on each moves only
    // that channel, by one unit.
    for (int c : {0, 2, 4}) {
        SCOPED_TRACE(c);
        std::array<int, 12> expected = Delays();
        expected[std::size_t(c)] += 1;
        StepDelay(page->PlaceOfChannel(c), 1);
        EXPECT_EQ(Delays(), expected);
    }
}

TEST_F(LevelDelayPage, ChannelsSharingAPlaceShowTheOnePlacedLast) {
    // Channels 0 and 2 both land at place 1; its spin holds channel 2, the one placed last, with
    // delay 120.
    Place({2, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(page->RefreshAll());
    EXPECT_EQ(page->PlaceOfChannel(0), 1);
    EXPECT_EQ(page->PlaceOfChannel(2), 1);
    EXPECT_EQ(page->Spin(Page::DelaySpin + 1)->GetIndex(), 2);
    EXPECT_EQ(page->Edit(Page::DelayEdit + 1)->GetValue(), 120);
    // The edit writes the channel it shows.
    page->Spin(Page::DelaySpin + 1)->SetPos(777);
    SendMessage(page.get(), WM_COMMAND, Page::DelayEdit + 1, 0);
    EXPECT_EQ(Out(2).GetDelay(), 777);
    EXPECT_EQ(Out(0).GetDelay(), 100);
}

TEST_F(LevelDelayPage, IconsSelectTheirChannel) {
    Show();
    // Clicking an icon selects the channel's column and focuses the delay edit at its place; a
    // later unit click clears the selection.
    page->Png(page->IconOfChannel(4))->click();
    ProcessEvents();
    EXPECT_EQ(page->CurrentColumn(), 4);
    EXPECT_TRUE(IconChecked(4));
    EXPECT_TRUE(page->Edit(Page::DelayEdit + page->PlaceOfChannel(4))->hasFocus());
    page->Png(page->IconOfChannel(9))->click();
    EXPECT_EQ(page->CurrentColumn(), 9);
    EXPECT_FALSE(IconChecked(4));
    page->Button(Page::UnitCm)->click();
    EXPECT_EQ(page->CurrentColumn(), -1);
}

TEST_F(LevelDelayPage, DeviceValuesOutOfRangeAskAndNeverReadOutside) {
    struct Case {
        const char* what;
        std::function<void(LevelDelayPage&)> spoil;
    };
    // Each spoil puts one value outside its range. RefreshAll must then ask exactly one question:
    // a yes sends "slot echo" and RefreshAll returns false, a no sends nothing and RefreshAll
    // returns true.
    const Case cases[] = {
        {"master level", [](LevelDelayPage&) { SystemRows.levelRow[0] = 200; }},
        {"output level", [](LevelDelayPage& t) { t.Out(3).SetGain(900); }},
        {"negative level", [](LevelDelayPage& t) { t.Out(1).SetGain(-20); }},
        {"input level", [](LevelDelayPage& t) { t.model->GetMusicInput(2)->SetGain(1000); }},
        {"delay", [](LevelDelayPage& t) { t.Out(6).SetDelay(4000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool yes : {true, false}) {
            c.spoil(*this);
            RestoreAnswer answer(yes);
            EXPECT_EQ(page->RefreshAll(), !yes);
            EXPECT_EQ(answer.Questions(), 1);
            EXPECT_EQ(view.Take(), yes ? std::vector<std::string>{"slot echo"} : std::vector<std::string>{});
            // TearDown and SetUp rebuild the model and the page, so the next answer starts from
            // the seeds again.
            TearDown();  // a fresh page and model for the next answer
            SetUp();
        }
    }
    // Positions and sources beyond every table: shown as none, nothing asked.
    RestoreAnswer answer(true);
    // Position 77 and source 9 lie beyond every table; setting levelRow[4] also sends the flag
    // path through an unknown source.
    SpeakerAssignment(3) = 77;
    CurrentInputSource = 9;
    SystemRows.levelRow[4] = 1;
    EXPECT_TRUE(page->RefreshAll());
    EXPECT_EQ(page->PlaceOfChannel(3), -1);
    EXPECT_FALSE(page->Button(Page::BlankLabel + 3)->isHidden());
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(page->Button(Page::SourceButton + i)->GetCheck());
    EXPECT_EQ(answer.Questions(), 0);
    // Messages for controls the page does not have change nothing.
    const std::array<int, 12> before = Delays();
    // Ids that match no control on the page.
    for (int id : {6015, 6035, 3038, 3048, 2999, 6019})
        SendMessage(page.get(), WM_COMMAND, id, 0);
    PostMessage(page.get(), WM_SPIN_STEPPED, Page::DelaySpin + 4, 1);  // an empty place
    // An id and a step that match no edit.
    PostMessage(page.get(), WM_EDIT_FOCUS_STEP, 1234, 99);
    ProcessEvents();
    EXPECT_EQ(Delays(), before);
}

TEST_F(LevelDelayPage, LanguageSkinsFollowTheFlag) {
    LanguageFlag = 1;
    page->ApplyLanguage();
    // The bitmap ids are the skin looks the page must pick for each combination of LanguageFlag
    // and the levelRow[4] flag.
    EXPECT_EQ(page->Button(Page::SourceButton + 0)->CurrentLook().bitmap, 4850u);
    SystemRows.levelRow[4] = 1;
    page->OnInputSourceSync(0, CurrentInputSource.load());
    CurrentInputSource = 0;
    page->Button(Page::SourceButton)->SetCheck(true);
    EXPECT_EQ(page->Button(Page::SourceButton + 0)->CurrentLook().bitmap, 4880u) << "the dark checked look";
    LanguageFlag = 0;
    SystemRows.levelRow[4] = 0;
    page->ApplyLanguage();
    EXPECT_EQ(page->Button(Page::SourceButton + 0)->CurrentLook().bitmap, 4830u);
}

TEST_F(LevelDelayPage, ThePointerOverASwitchSelectsItsColumn) {
    Show();
    CBitButton* polarity = page->Button(Page::PolaritySwitch + 6);
    // Moving the pointer over a switch focuses it and selects its column without toggling it.
    SendMouse(polarity, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(page->CurrentColumn(), 6);
    EXPECT_TRUE(polarity->hasFocus());
    EXPECT_TRUE(IconChecked(6));
    SendMouse(page->Button(Page::SoundOn + 1), QEvent::MouseMove, QPoint(4, 4), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(page->CurrentColumn(), 1);
    EXPECT_FALSE(IconChecked(6));
    // Over the master switch or a source button nothing is selected.
    SendMouse(page->Button(Page::SourceButton), QEvent::MouseMove, QPoint(4, 4), Qt::NoButton, Qt::NoButton);
    // Over a source button the column stays at 1.
    EXPECT_EQ(page->CurrentColumn(), 1);
    EXPECT_EQ(Out(6).GetPolarity(), 0) << "a pointer over a switch changes nothing";
}

TEST_F(LevelDelayPage, NoticesFromTheInputPage) {
    const QString before = QString::number(page->Button(Page::SourceButton + 2)->CurrentLook().bitmap);
    // The input page has switched to source 2 and set the source flag.
    CurrentInputSource = 2;
    SystemRows.levelRow[4] = 1;
    // With levelRow[4] set, a sync notice moves the check to source 2 and gives it the dark look.
    PostMessage(page.get(), WM_INPUT_SOURCE_SYNC, 0, 1);
    ProcessEvents();
    EXPECT_TRUE(page->Button(Page::SourceButton + 2)->GetCheck());
    EXPECT_FALSE(page->Button(Page::SourceButton + 1)->GetCheck());
    EXPECT_EQ(page->Button(Page::SourceButton + 2)->CurrentLook().bitmap, 4842u) << "the dark checked look";
    // The re-mark notice only for the current source.
    page->Button(Page::SourceButton + 2)->SetCheck(false);
    // A re-mark notice acts only when lParam names the current source: 3 is ignored and 2 checks
    // button 2 again.
    PostMessage(page.get(), WM_LEVEL_SOURCE_REMARK, 0, 3);
    ProcessEvents();
    EXPECT_FALSE(page->Button(Page::SourceButton + 2)->GetCheck());
    PostMessage(page.get(), WM_LEVEL_SOURCE_REMARK, 0, 2);
    ProcessEvents();
    EXPECT_TRUE(page->Button(Page::SourceButton + 2)->GetCheck());
    EXPECT_TRUE(view.Take().empty()) << "a notice sends nothing";
}

TEST_F(LevelDelayPage, OperationsNothingOnTheFormCalls) {
    Show();
    // The input re-layout: columns 1, 3, 4 and 5 move into the places of columns 0 to 3.
    const QRect place0 = page->Edit(Page::InputEdit)->geometry(), place1 = page->Edit(Page::InputEdit + 1)->geometry();
    // Column 0 and source button 2 hide, and column 1 moves to column 0's old place and column 3
    // to column 1's.
    page->RelayoutInputs();
    EXPECT_TRUE(page->Edit(Page::InputEdit)->isHidden());
    EXPECT_TRUE(page->Button(Page::SourceButton + 2)->isHidden());
    EXPECT_EQ(page->Edit(Page::InputEdit + 1)->geometry(), place0);
    EXPECT_EQ(page->Edit(Page::InputEdit + 3)->geometry(), place1);
    // The sound-on flag of the last toggle goes to the link mates.
    ChannelLinkTable[4] = 3;  // channels 3 and 4 linked
    page->Button(Page::SoundOn + 3)->click();
    ASSERT_EQ(Out(3).GetOutputOn(), 0);
    // Channel 3's cleared flag goes to its link mate 4; channel 5, not linked, stays on.
    page->CopySoundOnToMates(3, false);
    EXPECT_EQ(Out(4).GetOutputOn(), 0);
    EXPECT_FALSE(page->Button(Page::SoundOn + 4)->GetCheck());
    EXPECT_EQ(Out(5).GetOutputOn(), 1);
    // The focus repair: off an edit, back to the master edit.
    page->Button(Page::SoundOn + 3)->setFocus();
    // The focus is on a switch, not an edit, so RepairFocus moves it to the master edit and clears
    // the column.
    page->RepairFocus();
    EXPECT_TRUE(page->Edit(Page::MasterEdit)->hasFocus());
    EXPECT_EQ(page->CurrentColumn(), -1);
}

TEST_F(LevelDelayPage, PositionLabelsFollowTheLanguage) {
    // Position labels start disabled; the skin ids checked below are the looks expected for each
    // language.
    EXPECT_EQ(page->Button(Page::PositionLabel + 3)->isEnabled(), false);
    LanguageFlag = 1;
    ASSERT_TRUE(page->RefreshAll());
    page->Button(Page::PositionLabel + 3)->show();
    EXPECT_EQ(page->Button(Page::PositionLabel + 3)->CurrentLook().bitmap, 4237u) << "front right tweeter, Chinese";
    LanguageFlag = 0;
    page->ApplyLanguage();
    EXPECT_EQ(page->Button(Page::PositionLabel + 3)->CurrentLook().bitmap, 4207u);
}

TEST_F(LevelDelayPage, LampsShowThePollBytes) {
    std::array<std::uint8_t, 14> reply{};
    // Byte 6 + c belongs to channel c; 5 on channel 2 lights lamp step 4 but not 5, and channel
    // 0's zero byte lights nothing.
    reply[6 + 2] = 5;
    reply[6 + 7] = 0x49;
    page->UpdateLamps(reply);
    EXPECT_TRUE(page->LampOf(2)->IsLit(4));
    EXPECT_FALSE(page->LampOf(2)->IsLit(5));
    EXPECT_TRUE(page->LampOf(7)->IsLit(9));
    EXPECT_FALSE(page->LampOf(0)->IsLit(0));
}

}  // namespace
