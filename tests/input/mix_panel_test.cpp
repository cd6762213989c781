// The input mixer on its own, driven through its widgets on the offscreen platform under a
// recording owner: the faces by source, the five ways a level changes with their messages, the
// refresh and its refused level, the on/off switch, default routing, the focus keys, the tooltips,
// the selection it must follow and bad input.
#include <gtest/gtest.h>

#include <QLabel>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include <QTest>

#include "controls/bit_button.h"
#include "controls/bitmap_slider.h"
#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "input/mix_in_put_com.h"
#include "input/mix_layout.h"
#include "input/mix_messages.h"
#include "model/ktv_out_data.h"
#include "model/mix_row_flow.h"
#include "model/mix_tables.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_template.h"
#include "shell/view_state.h"
#include "support/model_world.h"
#include "support/ui/controls_support.h"
#include "support/ui/modal_support.h"
#include "support/ui/output_editor_support.h"

namespace {

// Fixture for the mixer tests. SetUp builds a fresh model, selects variant 2 and output channel 4,
// gives every channel a known level per row, and puts the panel under a recording owner. Tests
// then drive the panel's widgets and read back four places: the channel record (Out), the
// parameter image (ImageByte), the widgets, and the messages the owner recorded.
class MixPanel : public ::testing::Test, protected WithControlsApp {
protected:
    // The order matters. Levels are written and then claimed, so every half starts unmarked. The
    // owner is shown and activated before its messages are cleared, so nothing the set-up itself
    // sends is counted by a test.
    void SetUp() override {
        model = StartQuietModel();
        ModelVariant = 2;
        SelectedOutputChannel = 4;
        // The pattern (c*7 + n*3) % 101 keeps every level in 0..100 and differs between channels.
        // A write that lands on the wrong channel is therefore visible. Example: channel 4, row 3
        // gives 28 + 9 = 37; channel 9, row 5 gives 63 + 15 = 78.
        for (int c = 0; c < 12; ++c)
            for (int n = 1; n <= 16; ++n) Out(c).SetMixLevel(n, std::uint8_t((c * 7 + n * 3) % 101));
        // Both halves of every channel are claimed, so the later dirty checks see a mark only when
        // a test's own edit makes one. The comma operator runs both calls on each pass.
        for (int c = 0; c < 12; ++c) Out(c).ClaimMixLow(), Out(c).ClaimMixHigh();
        owner = std::make_unique<RecordingWindow>();
        owner->resize(1300, 620);
        panel = new CMixInPutCom(*model, owner.get());
        // The callback only counts echoes. Edits are expected to leave the count at 0, and a
        // refused level answered Yes raises it by one.
        panel->SetOwner(owner.get(), [this] { ++slotEchoes; });
        panel->InitControls();
        // Source 1 is the high-level input. Its face makes rows 1..10 editable and rows 11..16
        // compact.
        panel->ShowRowsForSource(1);
        owner->show();
        QApplication::setActiveWindow(owner.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(owner.get()));
        ProcessEvents();
        owner->messages.clear();
    }
    // The panel was created with the owner as its parent, so resetting the owner destroys the
    // panel too. The model stays alive until the next SetUp replaces it.
    void TearDown() override { owner.reset(); }

    // Valid only for c in 0..11; the returned pointer is dereferenced without a check.
    CKTV_OutData& Out(int c) { return *model->GetOutput(c); }
    // The byte the parameter image holds for channel c and mix row `row`. Tests compare it with
    // the record to see that each change reached the image as well.
    int ImageByte(int c, int row) { return LiveParameterImage[std::size_t(MixImageOffset(c, row))]; }
    // Types text into a row's edit and leaves it with Tab, as the user does.
    void Type(int row, const QString& text) {
        CNumEdit* e = panel->Edit(row);
        e->setFocus(Qt::TabFocusReason);
        ProcessEvents();
        // Selecting everything makes the typed text replace the shown value rather than add to it.
        // Tab then commits the value and moves the focus on.
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
        ProcessEvents();
    }
    std::vector<RecordedMessage> Reports() { return owner->Take({WM_MIX_LEVEL_CHANGED}); }
    // The (channel, row) the report's record names when it is handled.
    static std::pair<int, int> Named(const RecordedMessage& m) {
        // wParam carries the address of the record the panel filled in. It is read here only as
        // the record names a channel and row.
        const auto* r = reinterpret_cast<const MixChangeRecord*>(m.wParam);
        return {r->channel, r->row};
    }

    std::unique_ptr<CKTV_Data> model;
    std::unique_ptr<RecordingWindow> owner;
    CMixInPutCom* panel = nullptr;
    int slotEchoes = 0;
};

TEST_F(MixPanel, FacesFollowTheSourceAndItsTwins) {
    struct Case {
        int source;
        int first, last;  // editable rows
    };
    // Sources pair up on a face: 0 and 4 edit rows 13-14, and 2 and 5 edit rows 15-16. Each
    // editable row shows edit, slider and switch; every other row shows indicator, value label and
    // compact slider.
    for (const Case& c : {Case{1, 1, 10}, Case{3, 11, 12}, Case{0, 13, 14}, Case{4, 13, 14}, Case{2, 15, 16}, Case{5, 15, 16}}) {
        panel->ShowRowsForSource(c.source);
        for (int n = 1; n <= 16; ++n) {
            const bool editable = n >= c.first && n <= c.last;
            SCOPED_TRACE(testing::Message() << "source " << c.source << " row " << n);
            EXPECT_EQ(panel->Edit(n)->isVisible(), editable);
            EXPECT_EQ(panel->Slider(n)->isVisible(), editable);
            EXPECT_EQ(panel->OnOff(n)->isVisible(), editable);
            EXPECT_EQ(panel->Indicator(n)->isVisible(), !editable);
            EXPECT_EQ(panel->ValueLabel(n)->isVisible(), !editable);
            EXPECT_EQ(panel->CompactSlider(n)->isVisible(), !editable);
            // Spin and minus buttons are hidden in every face checked here.
            EXPECT_FALSE(panel->Spin(n)->isVisible());
            EXPECT_FALSE(panel->Minus(n)->isVisible());
        }
    }
    // A source outside 0..5 ("off" among them) leaves the faces as they are.
    for (int bad : {6, -1, 255}) {
        panel->ShowRowsForSource(bad);
        EXPECT_TRUE(panel->Edit(15)->isVisible()) << bad;
        EXPECT_FALSE(panel->Edit(1)->isVisible()) << bad;
    }
}

TEST_F(MixPanel, EachWayStoresRecordImageAndReportsInItsOrder) {
    // Any restore question raised during these edits is answered Yes.
    RestoreAnswer yes(true);
    struct Case {
        const char* way;
        int row;
        std::function<void()> act;
        int level;
        bool meter;
    };
    // Worked levels on channel 4: "250" clamps to 100; "abc" and "-5" give 0; "042" gives 42; the
    // slider set to 60 then Right gives 61. The step ways are computed in the loop: row 5 Up goes
    // 43 to 44, row 1 plus goes 31 to 32, row 8 minus goes 52 to 51.
    const Case cases[] = {
        {"typed 250", 3, [&] { Type(3, "250"); }, 100, true},
        {"typed letters", 9, [&] { Type(9, "abc"); }, 0, true},
        {"typed -5", 2, [&] { Type(2, "-5"); }, 0, true},
        {"typed 042", 10, [&] { Type(10, "042"); }, 42, true},
        {"Up key", 5, [&] { panel->Edit(5)->setFocus(); ProcessEvents(); QTest::keyClick(panel->Edit(5), Qt::Key_Up); }, 0, false},
        {"slider key", 7, [&] { panel->Slider(7)->SetValue(60); QTest::keyClick(panel->Slider(7), Qt::Key_Right); }, 61, false},
        {"minus", 8, [&] { panel->Minus(8)->click(); }, 0, false},
        {"plus", 1, [&] { panel->Plus(1)->click(); }, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        const int before = Out(4).GetMixLevel(c.row);
        int expected = c.level;
        // Step ways depend on the level before the step, so the table's 0 is replaced. The clamps
        // keep the result within 0..100.
        if (std::string(c.way) == "Up key" || std::string(c.way) == "plus") expected = std::min(before + 1, 100);
        if (std::string(c.way) == "minus") expected = std::max(before - 1, 0);
        owner->messages.clear();
        const int redraws = panel->MeterRedraws();
        c.act();
        ProcessEvents();
        // Typed commits repaint the meter strip once. Keys, slider and buttons repaint it not at
        // all.
        EXPECT_EQ(panel->MeterRedraws() - redraws, c.meter ? 1 : 0) << "only edit commits repaint the strip";
        EXPECT_EQ(Out(4).GetMixLevel(c.row), expected);
        EXPECT_EQ(ImageByte(4, c.row), expected);
        EXPECT_EQ(panel->Edit(c.row)->GetValue(), expected);
        EXPECT_EQ(panel->Slider(c.row)->GetValue(), expected);
        EXPECT_EQ(panel->CompactSlider(c.row)->GetValue(), expected);
        // The panel's saved level, the one the switch later restores, follows every way of
        // changing the level.
        EXPECT_EQ(panel->State().Saved(c.row), expected);
        const auto reports = owner->Take({WM_MIX_LEVEL_CHANGED});
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(Named(reports.back()), std::make_pair(4, c.row));
        EXPECT_EQ(reports.back().lParam, expected);
        // Rows 1..8 belong to the low half and rows 9..16 to the high half. For row 3, 37 to 100
        // must mark the low half.
        const bool marked = (c.row <= 8 ? Out(4).IsMixLowDirty() : Out(4).IsMixHighDirty()) != 0;
        EXPECT_EQ(marked, expected != before) << "the half is marked for the device only when the level changed";
        // Claimed again so the next case starts with no marks.
        Out(4).ClaimMixLow(), Out(4).ClaimMixHigh();
        for (int c2 : {0, 3, 5}) EXPECT_EQ(Out(c2).GetMixLevel(c.row), (c2 * 7 + c.row * 3) % 101) << "other channels";
    }
    EXPECT_EQ(slotEchoes, 0);
}

TEST_F(MixPanel, ChangesOfTwoRowsBeforeTheirMessagesKeepTheirOwnRows) {
    // Typed text in row 3 commits when the user switches row 5 off: both changes are made before
    // either message is handled, and each still reaches its own image byte and tile mark.
    CNumEdit* e = panel->Edit(3);
    e->setFocus();
    ProcessEvents();
    e->selectAll();
    QTest::keyClicks(e, "64");
    panel->OnRowEdit(3);
    panel->ToggleRow(5);
    ProcessEvents();
    EXPECT_EQ(ImageByte(4, 3), 64);
    EXPECT_EQ(ImageByte(4, 5), 0);
    std::map<int, int> marks;
    // Keyed by row, with the last report of a row winning.
    for (const RecordedMessage& m : Reports()) marks[Named(m).second] = int(m.lParam);
    EXPECT_EQ(marks[3], 64);
    EXPECT_EQ(marks[5], 0);
}

TEST_F(MixPanel, SwitchKeepsTheLevelItRestores) {
    // Row 3 is set to 37 first, so the saved level that the switch brings back is known.
    Type(3, "37");
    panel->OnOff(3)->click();
    ProcessEvents();
    EXPECT_EQ(Out(4).GetMixLevel(3), 0);
    EXPECT_FALSE(panel->OnOff(3)->GetCheck());
    EXPECT_EQ(panel->IndicatorBitmap(3), mix_layout::IndicatorOff);
    EXPECT_EQ(ImageByte(4, 3), 0) << "the image follows the switch";
    auto reports = Reports();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().lParam, 0) << "the tile mark goes off";
    panel->OnOff(3)->click();
    ProcessEvents();
    EXPECT_EQ(Out(4).GetMixLevel(3), 37);
    EXPECT_EQ(panel->Edit(3)->GetValue(), 37);
    EXPECT_EQ(ImageByte(4, 3), 37);
    // A row that showed 0 comes back at full level.
    Type(6, "0");
    panel->OnOff(6)->click();
    ProcessEvents();
    EXPECT_EQ(Out(4).GetMixLevel(6), 100);
    EXPECT_TRUE(panel->OnOff(6)->GetCheck());
    EXPECT_EQ(panel->IndicatorBitmap(6), mix_layout::IndicatorOn);
}

TEST_F(MixPanel, RefreshShowsTheSelectedChannelAndStopsAtARefusedLevel) {
    // Channel 9's rows show levels 66, 69, ... per the fixture pattern, with row 5 at 78.
    SelectedOutputChannel = 9;
    ASSERT_TRUE(panel->RefreshFromOutput());
    for (int n = 1; n <= 16; ++n) {
        const int level = (9 * 7 + n * 3) % 101;
        EXPECT_EQ(panel->Edit(n)->GetValue(), level) << n;
        EXPECT_EQ(panel->CompactSlider(n)->GetValue(), level) << n;
        EXPECT_EQ(panel->ValueLabel(n)->text(), QString::number(level)) << n;
        EXPECT_EQ(panel->OnOff(n)->GetCheck(), level != 0) << n;
    }
    EXPECT_TRUE(owner->Take({WM_MIX_LEVEL_CHANGED}).empty()) << "a refresh reports nothing";

    // 150 is outside 0..100, so the refresh must raise a restore question at row 5. Row 6's 20
    // tells whether the refresh went past it.
    Out(9).SetMixLevel(5, 150);
    Out(9).SetMixLevel(6, 20);
    {
        // Yes: the refresh reports failure, echoes once, shows 100 in row 5, and stops before row
        // 6.
        RestoreAnswer yes(true);
        EXPECT_FALSE(panel->RefreshFromOutput());
        EXPECT_EQ(yes.Questions(), 1);
        EXPECT_EQ(slotEchoes, 1);
        EXPECT_EQ(panel->Edit(5)->GetValue(), 100);
        EXPECT_NE(panel->Edit(6)->GetValue(), 20) << "the rows after the refused one keep what they showed";
    }
    {
        // No: the refresh shows 100 and carries on to row 6. There is no further echo, and the
        // record keeps 150.
        RestoreAnswer no(false);
        EXPECT_TRUE(panel->RefreshFromOutput());
        EXPECT_EQ(slotEchoes, 1);
        EXPECT_EQ(panel->Edit(5)->GetValue(), 100);
        EXPECT_EQ(panel->ValueLabel(5)->text(), QStringLiteral("100"));
        EXPECT_EQ(panel->Edit(6)->GetValue(), 20);
        EXPECT_EQ(Out(9).GetMixLevel(5), 150) << "the record keeps its byte until the row changes";
    }
}

TEST_F(MixPanel, DefaultRoutingByPosition) {
    // Variant 2, by position type: rows at 100 and rows at 50 (all others 0).
    struct Case {
        std::vector<int> types;
        std::vector<int> full, half;
    };
    // Types that are not in any list (0, 25, -1, 200) clear every row. Each application rewrites
    // all 16 rows, so rows outside a list drop back to 0.
    const Case table[] = {
        {{0, 25, -1, 200}, {}, {}},
        {{1, 2, 3, 4, 5, 6, 22}, {1, 11, 13, 15}, {}},
        {{7, 8, 9, 10, 11, 12, 23}, {2, 12, 14, 16}, {}},
        {{13, 14, 15}, {3, 11, 13, 15}, {}},
        {{16, 17, 18}, {4, 12, 14, 16}, {}},
        {{19, 20, 21}, {}, {1, 2, 11, 12, 13, 14, 15, 16}},
        {{24}, {1, 2, 11, 12, 13, 14, 15, 16}, {}},
    };
    for (const Case& c : table)
        for (int t : c.types) {
            SCOPED_TRACE(t);
            // Channel 4 is the shown channel, so record, edit, switch and saved level must all
            // agree.
            panel->ApplyDefaultRouting(4, t);
            for (int n = 1; n <= 16; ++n) {
                const bool full = std::count(c.full.begin(), c.full.end(), n) > 0;
                const bool half = std::count(c.half.begin(), c.half.end(), n) > 0;
                const int level = full ? 100 : half ? 50 : 0;
                EXPECT_EQ(Out(4).GetMixLevel(n), level) << n;
                EXPECT_EQ(panel->Edit(n)->GetValue(), level) << n;
                EXPECT_EQ(panel->OnOff(n)->GetCheck(), level != 0) << n;
                EXPECT_EQ(panel->State().Saved(n), level) << n;
            }
        }
    // Another channel's routing changes that channel's record only.
    const int shown = panel->Edit(1)->GetValue();
    // Type 21 puts row 1 at 50 in channel 7's record. The panel keeps showing channel 4.
    panel->ApplyDefaultRouting(7, 21);
    EXPECT_EQ(Out(7).GetMixLevel(1), 50);
    EXPECT_EQ(panel->Edit(1)->GetValue(), shown);
    EXPECT_EQ(panel->State().ShownChannel(), 4);
    // Channels outside 0..11 are expected to change nothing and post nothing.
    for (int bad : {-1, 12, 99}) panel->ApplyDefaultRouting(bad, 1);
    EXPECT_TRUE(owner->Take({WM_MIX_LEVEL_CHANGED}).empty()) << "routing posts nothing";
}

TEST_F(MixPanel, FocusKeysWalkTheRowsAndWrap) {
    struct Case {
        int from;
        int key;
        int to;
    };
    // The ring wraps both ways: Tab, Return or Right from row 16 reach row 1, and Left from row 1
    // reaches row 16.
    for (const Case& c : {Case{16, Qt::Key_Tab, 1}, Case{16, Qt::Key_Return, 1}, Case{16, Qt::Key_Right, 1},
                          Case{1, Qt::Key_Left, 16}, Case{10, Qt::Key_Tab, 11}, Case{11, Qt::Key_Left, 10}}) {
        // The ring follows row order whatever the source hides; every edit is shown here so that
        // each one can take the focus.
        for (int n = 1; n <= 16; ++n) panel->Edit(n)->ShowControl(1);
        panel->Edit(c.from)->setFocus();
        ProcessEvents();
        QTest::keyClick(panel->Edit(c.from), Qt::Key(c.key));
        ProcessEvents();
        EXPECT_TRUE(panel->Edit(c.to)->hasFocus()) << c.from << " key " << c.key;
    }
    // With the high-level source, Tab in row 10 passes the hidden rows 11-16 and lands on row 1,
    // committing row 10's value on the way.
    panel->ShowRowsForSource(1);
    // Type ends with Tab. Rows 11-16 are hidden under source 1, so the focus wraps to row 1, and
    // row 10's 77 is committed on the way.
    Type(10, "77");
    EXPECT_TRUE(panel->Edit(1)->hasFocus());
    EXPECT_EQ(Out(4).GetMixLevel(10), 77);
    panel->Edit(1)->setFocus();
    ProcessEvents();
    QTest::keyClick(panel->Edit(1), Qt::Key_Left);
    ProcessEvents();
    EXPECT_TRUE(panel->Edit(10)->hasFocus());

    panel->Edit(4)->setFocus();
    ProcessEvents();
    // Escape hands the focus to the panel itself rather than to another row.
    QTest::keyClick(panel->Edit(4), Qt::Key_Escape);
    ProcessEvents();
    EXPECT_TRUE(panel->hasFocus());
    // Ids that are no row's edit move nothing.
    PostMessage(panel, WM_EDIT_FOCUS_STEP, 2837, 39);
    PostMessage(panel, WM_EDIT_FOCUS_STEP, 2818, 38);
    ProcessEvents();
    EXPECT_TRUE(panel->hasFocus());
}

TEST_F(MixPanel, TooltipsByLanguageAndVariant) {
    struct Case {
        int language, variant, row;
        const char* text;
    };
    for (const Case& c : {Case{0, 2, 7, "Hi.Level7"}, Case{0, 2, 10, "Hi.Level10"}, Case{0, 2, 11, "AUX1"},
                          Case{0, 2, 14, "Optical/Coaxial-R"}, Case{2, 2, 1, "高电平1"}, Case{1, 3, 15, "蓝牙左"},
                          Case{0, 0, 7, "AUX1"}, Case{1, 0, 12, "AUX6"}}) {
        // Tooltips are read when the controls are built, so each case builds a fresh panel after
        // setting language and variant. The same row reads differently per variant: row 7 is
        // "Hi.Level7" under 2 and "AUX1" under 0.
        LanguageFlag = c.language;
        ModelVariant = c.variant;
        CMixInPutCom fresh(*model);
        fresh.InitControls();
        EXPECT_EQ(fresh.Edit(c.row)->toolTip().toStdString(), c.text);
        EXPECT_EQ(fresh.Slider(c.row)->toolTip().toStdString(), c.text);
    }
    // Restored because the other tests assume language 0 and variant 2.
    LanguageFlag = 0;
    ModelVariant = 2;
}

TEST_F(MixPanel, RowsNeverEditAChannelOtherThanTheSelectedOne) {
    // The selection moves while the mixer is hidden and nobody tells it: showing it catches up.
    panel->hide();
    SelectedOutputChannel = 6;
    panel->show();
    ProcessEvents();
    EXPECT_EQ(panel->State().ShownChannel(), 6);
    // Source 3 makes rows 11-12 editable, so row 11 can be typed into.
    panel->ShowRowsForSource(3);
    Type(11, "33");
    EXPECT_EQ(Out(6).GetMixLevel(11), 33);
    EXPECT_EQ(ImageByte(6, 11), 33);
    const auto reports = Reports();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(Named(reports.back()), std::make_pair(6, 11));
    EXPECT_NE(Out(4).GetMixLevel(11), 33);
}

TEST_F(MixPanel, BadInputIsRefusedWithoutAnOutOfRangeWrite) {
    const std::vector<std::uint8_t> image(std::begin(LiveParameterImage), std::end(LiveParameterImage));
    // Records naming no row or channel store nothing and are still reported.
    MixChangeRecord badRow{4, 17}, noRow{4, 0}, badChannel{12, 3};
    for (MixChangeRecord* r : {&badRow, &noRow, &badChannel})
        PostMessage(panel, WM_MIX_LEVEL_EDITED, reinterpret_cast<std::intptr_t>(r), 55);
    ProcessEvents();
    EXPECT_EQ(std::vector<std::uint8_t>(std::begin(LiveParameterImage), std::end(LiveParameterImage)), image);
    // Each of the three bad records still produces one report.
    EXPECT_EQ(owner->Take({WM_MIX_LEVEL_CHANGED}).size(), 3u);
    // Compact sliders and unknown ids change no level; rows outside 1..16 do nothing.
    const int level = Out(4).GetMixLevel(1);
    for (int id : {2930, 2945, 0, 9999}) panel->OnMessage(WM_SLIDER_RELEASED, id, 80);
    for (int row : {0, 17, -3}) {
        panel->ToggleRow(row);
        panel->OnRowStepUp(row);
    }
    EXPECT_EQ(Out(4).GetMixLevel(1), level);
    // A selection outside the twelve channels edits nothing.
    SelectedOutputChannel = 40;
    EXPECT_TRUE(panel->RefreshFromOutput());
    EXPECT_EQ(panel->State().Shown(), nullptr);
    Type(3, "12");
    ProcessEvents();
    EXPECT_EQ(std::vector<std::uint8_t>(std::begin(LiveParameterImage), std::end(LiveParameterImage)), image);
    SelectedOutputChannel = 4;
}

TEST_F(MixPanel, FixedPixelLayoutOfTheVariants) {
    const QSize edit = panel->Edit(1)->size(), slider = panel->Slider(1)->size();
    // Edit and slider sizes are taken before the layout runs. Only positions are checked, not
    // sizes.
    panel->ApplyRowLayoutForVariant();
    EXPECT_EQ(panel->Edit(1)->geometry(), QRect(QPoint(202, 80), edit));
    EXPECT_EQ(panel->Slider(2)->geometry(), QRect(QPoint(895, 72), slider));
    EXPECT_EQ(panel->OnOff(16)->pos(), QPoint(768, 545));
    EXPECT_EQ(panel->ValueLabel(13)->pos(), QPoint(202, 480));
    EXPECT_TRUE(panel->Edit(11)->isVisibleTo(owner.get()));
    const QPoint row7 = panel->Edit(7)->pos();
    ModelVariant = 0;
    // Under variant 0 row 3 moves up to y 174, rows 11-12 lose their faces, and rows 7-10 keep
    // their places.
    panel->ApplyRowLayoutForVariant();
    EXPECT_EQ(panel->Edit(3)->pos(), QPoint(202, 174));
    EXPECT_FALSE(panel->Edit(11)->isVisibleTo(owner.get())) << "rows 11 and 12 show no face";
    EXPECT_FALSE(panel->ValueLabel(12)->isVisibleTo(owner.get()));
    EXPECT_EQ(panel->Edit(7)->pos(), row7) << "rows 7-10 stay";
    ModelVariant = 2;
}

TEST_F(MixPanel, TilesKeepTheirHooksQuiet) {
    CRouteMixCom& tile = panel->Tile(3);
    QImage normal(8, 8, QImage::Format_RGB32), selected(8, 8, QImage::Format_RGB32);
    normal.fill(Qt::black);
    selected.fill(Qt::red);
    tile.SetBitmaps(normal, selected);
    // The tile's channel matches the selected channel 4, so it draws the selected picture. Once
    // the selection becomes 5 it draws the normal one, with no notice sent to the tile.
    tile.SetChannel(4);
    EXPECT_EQ(tile.CurrentPicture().pixel(0, 0), selected.pixel(0, 0));
    SelectedOutputChannel = 5;
    EXPECT_EQ(tile.CurrentPicture().pixel(0, 0), normal.pixel(0, 0));
    SelectedOutputChannel = 4;
    EXPECT_FALSE(tile.isVisible()) << "the mixer shows no tiles";
    // Ctrl+C and Ctrl+V each count one request; Escape counts none.
    SendKey(&tile, Qt::Key_C, Qt::ControlModifier);
    SendKey(&tile, Qt::Key_V, Qt::ControlModifier);
    SendKey(&tile, Qt::Key_Escape);
    ProcessEvents();
    EXPECT_EQ(tile.CopyRequests(), 1);
    EXPECT_EQ(tile.PasteRequests(), 1);
    // A tile click reaching the mixer becomes the view's channel selection.
    PostMessage(panel, WM_MIX_TILE_CLICKED, 7, 0);
    const auto selects = owner->Take({WM_MIX_SELECT_CHANNEL});
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(selects[0].wParam, 7);
    panel->ApplyLanguageToTiles();
    panel->InvalidateChannel(4);
    panel->OutputSelected();
}

}  // namespace

// Everything the rows show and keep, row by row, with the picture of the whole panel.
struct MixSnapshot {
    std::vector<std::string> rows;
    QImage picture;
    // The defaulted comparison checks rows and then picture.
    bool operator==(const MixSnapshot&) const = default;
};

// Visibility is read through isHidden, not isVisible. The panels compared later have no parent and
// are never shown, so isVisible would be false for every widget.
MixSnapshot Snapshot(CMixInPutCom& p) {
    MixSnapshot s;
    for (int n = 1; n <= 16; ++n) {
        std::ostringstream row;
        row << "row " << n << ": edit " << p.Edit(n)->GetValue() << (p.Edit(n)->isHidden() ? " hidden" : " shown")
            << " spin " << p.Spin(n)->GetPos() << " slider " << p.Slider(n)->GetValue()
            << (p.Slider(n)->isHidden() ? " hidden" : " shown") << " compact " << p.CompactSlider(n)->GetValue()
            << (p.CompactSlider(n)->isHidden() ? " hidden" : " shown") << " label '"
            << p.ValueLabel(n)->text().toStdString() << (p.ValueLabel(n)->isHidden() ? "' hidden" : "' shown")
            << " switch " << p.OnOff(n)->GetCheck() << (p.OnOff(n)->isHidden() ? " hidden" : " shown")
            << " indicator " << p.IndicatorBitmap(n) << (p.Indicator(n)->isHidden() ? " hidden" : " shown")
            << " saved " << p.State().Saved(n) << " tip '" << p.Edit(n)->toolTip().toStdString() << "'";
        s.rows.push_back(row.str());
    }
    // grab renders the panel even though it is not on screen, so the pictures of two unshown
    // panels can be compared.
    s.picture = p.grab().toImage();
    return s;
}

TEST_F(MixPanel, RowsBuiltAtTheirFirstUseShowWhatAnImmediateSetUpShows) {
    struct Case {
        const char* name;
        std::function<void(CMixInPutCom&)> after;  // what the panel goes through before its rows are reached
        int questions;                              // restore questions it asks on the way
        bool yes;                                   // their answer
    };
    const Case cases[] = {
        {"set up only", [](CMixInPutCom&) {}, 0, false},
        {"faces of a source, then of one that keeps them",
         [](CMixInPutCom& p) { p.ShowRowsForSource(3), p.ShowRowsForSource(7); }, 0, false},
        {"selection moved and refreshed", [](CMixInPutCom& p) { SelectedOutputChannel = 7, p.RefreshFromOutput(); }, 0,
         false},
        {"default routing of the shown channel", [](CMixInPutCom& p) { p.ApplyDefaultRouting(4, 21); }, 0, false},
        {"language and variant changed after the set-up: tooltips keep the set-up's",
         [](CMixInPutCom& p) { LanguageFlag = 1, ModelVariant = 0, p.ShowRowsForSource(2); }, 0, false},
        {"a refused level answered No",
         [this](CMixInPutCom& p) { Out(4).SetMixLevel(6, 150), p.RefreshFromOutput(); }, 1, false},
        {"a refused level answered Yes: the rows after it keep what they showed",
         [this](CMixInPutCom& p) { Out(4).SetMixLevel(6, 150), Out(4).SetMixLevel(9, 0), p.RefreshFromOutput(); }, 1,
         true},
    };
    // The case run on a fresh model, on a panel whose rows wait or are built at once.
    auto run = [&](const Case& c, bool wait) {
        TearDown();
        LanguageFlag = 0;
        SetUp();
        CMixInPutCom p(*model);
        // PrepareControls defers building the rows. InitControls builds them at once, which
        // ControlsBuilt reports.
        if (wait) p.PrepareControls();
        else p.InitControls();
        EXPECT_EQ(p.ControlsBuilt(), !wait);
        {
            RestoreAnswer answer(c.yes);
            c.after(p);
            EXPECT_EQ(answer.Questions(), c.questions);
        }
        if (wait) {
            // Of the cases here, only the refused level builds the rows during the case itself.
            EXPECT_EQ(p.ControlsBuilt(), c.questions > 0) << "only a refused level builds the rows at once";
        }
        MixSnapshot s = Snapshot(p);
        LanguageFlag = 0;
        ModelVariant = 2;
        return s;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs twice on separate models, once deferred and once immediate. Rows and
        // pictures must match.
        const MixSnapshot lazy = run(c, true), built = run(c, false);
        EXPECT_EQ(lazy.rows, built.rows);
        EXPECT_TRUE(lazy.picture == built.picture) << "the same picture";
    }
}
