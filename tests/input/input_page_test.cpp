// The input equaliser page driven through its widgets on the offscreen platform, with a recording
// view: band edits typed and dragged into the music-input record, bypass and all-bands bypass,
// the EQ mode's layout, the source buttons and the second-source menu by layout and source, the
// page lock, and sources and bytes from the device outside their tables.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>

#include "controls/bit_button.h"
#include "controls/bitmap_slider.h"
#include "controls/btn_png.h"
#include "controls/font_static.h"
#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "controls/response_graph.h"
#include "controls/state_button.h"
#include "input/input_dlg.h"
#include "input/input_mode_dlg.h"
#include "model/input_source_panel.h"
#include "model/input_source_rules.h"
#include "model/ktv_data.h"
#include "platform/gui/control_messages.h"
#include "resources/gui_objects.h"
#include "resources/input_template.h"
#include "resources/skin.h"
#include "shell/view_state.h"
#include "support/model_world.h"
#include "support/ui/controls_support.h"
#include "support/ui/page_world.h"
#include "support/ui/recording_input_host.h"

namespace {

using namespace input_layout;
using Strings = std::vector<std::string>;

// Every test opens the page on the four music-input records, with source 1 current, the device
// marked as synced and the second source off (6).
class InputPage : public ::testing::Test, protected WithControlsApp {
protected:
    void SetUp() override
    {
        model = StartPageWorld();
        // The records start in graphic mode, where the frequency and Q rows are hidden.
        for (int n = 0; n < 4; ++n) model->GetMusicInput(n)->SetEqMode(0);
        // Clears the basic marks, so any mark found later comes from the test.
        for (int n = 0; n < 4; ++n) model->GetMusicInput(n)->SetBasicDirty(0);
        SyncedFlag = 1;
        // 6 is the value the page reads as off; the case with 200 below shows a byte outside the
        // choices being turned into 6.
        InputSourceType = 6;
        Open();
    }
    void TearDown() override
    {
        page.reset();
        model.reset();
        // Puts the second source back to 0 for the next test, besides resetting the model world.
        InputSourceType = 0;
        ResetModelWorld();
    }
    void Open()
    {
        page = std::make_unique<CInPutDlg>(host);
        page->OnInitDialog();
        page->AttachModel(model.get());
        page->RefreshPage(0);
        page->show();
        QApplication::setActiveWindow(page.get());
        // The page must be the active window so that focus moves and Tab between edits work. A
        // failed wait stops the test here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        ProcessEvents();
        // Drains the host calls made while the page opened.
        host.Take();
    }
    CMusic_InData& In(int n) { return *model->GetMusicInput(n); }
    CFilter& Band(int n, int i) { return *In(n).GetBand(i); }
    void Type(int id, const QString& text)
    {
        CNumEdit* e = page->Edit(id);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        // Escape ends the typing; the cases below show the typed value still reaching the record.
        QTest::keyClick(e, Qt::Key_Escape);
        ProcessEvents();
    }
    void ClickButton(int id)
    {
        QTest::mouseClick(page->BitButton(id), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        ProcessEvents();
    }
    // The page's source buttons in view.
    std::vector<int> ShownSourceButtons() const
    {
        std::vector<int> shown;
        // Source buttons run from SourceFirst; the index i is the source a button stands for.
        for (int i = 0; i < SourceButtons; ++i)
            if (page->BitButton(SourceFirst + i)->isVisible()) shown.push_back(i);
        return shown;
    }
    std::vector<int> ShownPanelButtons() const
    {
        std::vector<int> shown;
        for (int id : input_panel::AllButtons)
            if (page->SourcePanel()->Button(id)->isVisible()) shown.push_back(id);
        return shown;
    }

    RecordingInputHost host;
    std::unique_ptr<CKTV_Data> model;
    std::unique_ptr<CInPutDlg> page;
};

TEST_F(InputPage, LoadShowsTheRecordOfTheCurrentSource)
{
    // StartPageWorld leaves source 1 current, so record 1 is the one shown.
    ASSERT_EQ(CurrentInputSource, 1);
    Band(1, 4).SetFreq(1234);
    // Gain steps are 200 plus 10 per dB. 260 is +6.0 dB, 235 is +3.5, 80 is -12 and 320 is +12.
    Band(1, 4).SetGainSteps(260);
    page->RefreshPage(0);
    EXPECT_EQ(page->Record(), &In(1));
    EXPECT_EQ(page->Spin(BandFreqSpin + 4)->GetPos(), 1234);
    EXPECT_EQ(page->Edit(BandGain + 4)->text(), QStringLiteral("6.0"));
    EXPECT_EQ(page->Slider(BandSlider + 4)->GetValue(), 260);
    EXPECT_TRUE(page->BandEditingEnabled());
    EXPECT_EQ(page->Graph()->GetMode(), CFStatic::ModeMusic);
    // Only bands 1..15 are in view.
    EXPECT_TRUE(page->Edit(BandGain + 14)->isVisible());
    EXPECT_FALSE(page->Edit(BandGain + 15)->isVisible());
    // Band label 20 lies past the fifteen bands in view.
    EXPECT_FALSE(page->BandLabel(20)->isVisible());
}

TEST_F(InputPage, TypedBandValuesReachTheRecordAndMarkTheBand)
{
    struct Case {
        int id;
        const char* typed;
        std::function<int(CFilter&)> read;
        int want;
        int row;  // the highlighted edit's row
    };
    const Case cases[] = {
        {BandFreq + 3, "1600", [](CFilter& b) { return b.GetFreq(); }, 1600, 0},
        {BandGain + 3, "3.5", [](CFilter& b) { return b.GetGainSteps(); }, 235, 2},
        {BandGain + 6, "-12", [](CFilter& b) { return b.GetGainSteps(); }, 80, 2},
        {BandGain + 6, "40", [](CFilter& b) { return b.GetGainSteps(); }, 320, 2},  // clamped at +12 dB
        {BandFreq + 0, "99999", [](CFilter& b) { return b.GetFreq(); }, 20000, 0},
    };
    for (const Case& c : cases) {
        // The band is the id's distance from BandFreq modulo 50, which holds for the gain ids only
        // while both rows' ids differ by a multiple of 50. For example, BandGain + 3 gives band 3.
        const int band = (c.id - BandFreq) % 50;
        Type(c.id, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.read(Band(1, band)), c.want) << c.typed;
        EXPECT_EQ(Band(1, band).IsDirty(), 1) << "marked for the device: " << c.typed;
        EXPECT_EQ(page->MarkedBand(), band) << c.typed;
        EXPECT_EQ(page->HighlightedEdit(), page->Edit((c.row == 0 ? BandFreq : BandGain) + band)) << c.typed;
    }
    EXPECT_EQ(page->Slider(BandSlider + 6)->GetValue(), 320) << "the slider follows a typed gain";
    // The other records are untouched.
    for (int n : {0, 2, 3}) EXPECT_EQ(Band(n, 3).IsDirty(), 0) << n;
    // Single band edits only mark the band in the record; the host is told nothing.
    EXPECT_TRUE(host.Take().empty()) << "single band changes go through the record's marks only";
}

TEST_F(InputPage, QEditAndUnchangedValues)
{
    const int before = Band(1, 2).GetBandwidthIndex();
    page->Spin(BandQSpin + 2)->SetPos(before + 40);
    // ApplyBandQ takes the spin's position as it stands, 40 above the old index.
    page->ApplyBandQ(2);
    EXPECT_EQ(Band(1, 2).GetBandwidthIndex(), before + 40);
    // Committing the frequency the band already has changes nothing but still marks the band.
    while (Band(1, 5).ClaimSend()) {
    }
    // Types the edit's own text back, so the frequency does not change.
    Type(BandFreq + 5, page->Edit(BandFreq + 5)->text());
    EXPECT_EQ(Band(1, 5).IsDirty(), 0);
    EXPECT_EQ(page->MarkedBand(), 5);
}

TEST_F(InputPage, DraggedSliderSetsTheGain)
{
    SteppedTimerClock clock;
    CBitmapSlider* slider = page->Slider(BandSlider + 8);
    // Presses at the pixel of the current value and drags 30 pixels up before releasing.
    const int centre = slider->PositionToPixel(slider->GetRawPos());
    SendMouse(slider, QEvent::MouseButtonPress, QPoint(14, centre), Qt::LeftButton, Qt::LeftButton);
    SendMouse(slider, QEvent::MouseMove, QPoint(14, centre - 30), Qt::NoButton, Qt::LeftButton);
    SendMouse(slider, QEvent::MouseButtonRelease, QPoint(14, centre - 30), Qt::LeftButton, Qt::NoButton);
    ProcessEvents();
    const int v = slider->GetValue();
    // 200 steps is 0 dB, so a drag upwards must end above it.
    EXPECT_GT(v, 200) << "up is louder";
    EXPECT_EQ(Band(1, 8).GetGainSteps(), v);
    EXPECT_EQ(page->Spin(BandGainSpin + 8)->GetPos(), v);
    // Dragging a gain leaves the band not bypassed.
    EXPECT_FALSE(page->StateButton(BandBypass + 8)->GetCheck());
    EXPECT_EQ(page->HighlightedEdit(), page->Edit(BandGain + 8));
}

TEST_F(InputPage, BypassButtonsAndAllBandsBypass)
{
    // 250 is +5 dB. Bypass shows the gain as 0.0, and clearing it brings the 250 back.
    Band(1, 2).SetGainSteps(250);
    page->RefreshPage(0);
    QTest::mouseClick(page->StateButton(BandBypass + 2), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    ProcessEvents();
    EXPECT_TRUE(Band(1, 2).IsBypassed());
    EXPECT_EQ(page->Edit(BandGain + 2)->text(), QStringLiteral("0.0"));
    QTest::mouseClick(page->StateButton(BandBypass + 2), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    ProcessEvents();
    EXPECT_FALSE(Band(1, 2).IsBypassed());
    EXPECT_EQ(page->Spin(BandGainSpin + 2)->GetPos(), 250);

    // No leaves the model and the button as they were; Yes bypasses and sends the whole row.
    host.answerYes = false;
    ClickButton(AllBypass);
    EXPECT_FALSE(page->BitButton(AllBypass)->GetCheck());
    EXPECT_FALSE(Band(1, 2).IsBypassed());
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0], "Whether ByPass All EQ? | Prompting | -3");
    EXPECT_TRUE(host.Take().empty());
    host.answerYes = true;
    ClickButton(AllBypass);
    EXPECT_TRUE(page->BitButton(AllBypass)->GetCheck());
    EXPECT_TRUE(Band(1, 2).IsBypassed());
    // Yes sends the whole row of record 1 as "row 1"; a second click restores the bands and sends
    // it again.
    EXPECT_EQ(host.Take(), (Strings{"row 1"}));
    ClickButton(AllBypass);
    EXPECT_FALSE(Band(1, 2).IsBypassed()) << "restored";
    EXPECT_EQ(host.questions.back(), "Whether Restore All EQ? | Prompting | -3");
    EXPECT_EQ(host.Take(), (Strings{"row 1"}));
}

TEST_F(InputPage, EqModeConvertsTheLayoutAndResetsTheInput)
{
    // Mode 0 is parametric. The positions taken here show the gain edit moving into the frequency
    // edit's place after conversion.
    In(1).SetEqMode(0);
    page->RefreshPage(0);
    ASSERT_FALSE(page->GraphicMode());
    const QPoint freqAt = page->Edit(BandFreq + 4)->pos(), gainAt = page->Edit(BandGain + 4)->pos();
    ClickButton(EqMode);
    EXPECT_TRUE(page->GraphicMode());
    EXPECT_EQ(In(1).GetEqMode(), 1);
    EXPECT_FALSE(page->Edit(BandFreq + 4)->isVisible());
    EXPECT_FALSE(page->Edit(BandQ + 4)->isVisible());
    EXPECT_EQ(page->Edit(BandGain + 4)->pos(), freqAt);
    EXPECT_TRUE(page->BitButton(GraphicMarker)->isVisible());
    // Converting resets record 1 through the host with "reset 1".
    EXPECT_EQ(host.Take(), (Strings{"reset 1"}));
    EXPECT_EQ(host.questions.back(), "Whether the P.EQ Mode convert to G.EQ Mode? | Prompting | -3");
    host.answerYes = false;
    ClickButton(EqMode);
    EXPECT_TRUE(page->GraphicMode()) << "No changes nothing";
    host.answerYes = true;
    ClickButton(EqMode);
    // Going back to parametric puts the gain edit back at its own position.
    EXPECT_EQ(page->Edit(BandGain + 4)->pos(), gainAt);
    EXPECT_TRUE(page->Edit(BandFreq + 4)->isVisible());
    EXPECT_FALSE(page->BitButton(GraphicMarker)->isVisible());
}

// One table over (layout, source): the page's source buttons, the panel's buttons and the
// button that marks the source, and the second-source choices the menu offers.
TEST_F(InputPage, SourceButtonsFollowTheLayoutTables)
{
    using namespace input_panel;
    struct Row {
        int layout;
        std::vector<int> pageButtons;  // sources of the page's buttons in view
        std::vector<int> panelButtons;
    };
    // In layout 0, four page buttons show sources 1, 3, 4 and 5. Layout 1 drops 5, and layout 2
    // keeps only 1 and 3.
    const Row rows[] = {
        {0, {1, 3, 4, 5}, {HighLevel, Aux1, Aux2, Aux3}},
        {1, {1, 3, 4}, {HighLevel, FourSocketsA, FourSocketsB}},
        {2, {1, 3}, {HighLevel, SixSockets}},
    };
    for (const Row& r : rows) {
        page->SelectSourceLayout(r.layout);
        EXPECT_EQ(AuxInputMode, r.layout);
        EXPECT_EQ(ShownSourceButtons(), r.pageButtons) << "layout " << r.layout;
        EXPECT_EQ(ShownPanelButtons(), r.panelButtons) << "layout " << r.layout;
        // Exactly one layout button, the selected one, is marked.
        for (int k = 0; k < LayoutCount; ++k) EXPECT_EQ(page->BitButton(LayoutFirst + k)->GetCheck(), k == r.layout);
        // Every source of the layout is picked in turn, and each pick writes both the current
        // source and input byte 0.
        for (int source = 0; source < InputSourcesOfLayout(r.layout); ++source) {
            page->OnInputSourcePicked(source);
            EXPECT_EQ(CurrentInputSource, source);
            EXPECT_EQ(SystemRows.inputRow[0], source);
            const InputChoiceRow want = SecondSourceChoices(r.layout, source);
            const std::array<bool, 7> menu = page->SecondSourceMenuState();
            for (std::size_t c = 0; c < 7; ++c) EXPECT_EQ(menu[c], want[c] != 0) << r.layout << "/" << source << "/" << c;
            const int marked = MarkedButton(r.layout, source);
            for (int id : AllButtons) {
                if (!page->SourcePanel()->Button(id)->isVisible()) continue;
                // Of the panel's visible buttons, only the one MarkedButton names is marked.
                EXPECT_EQ(page->SourcePanel()->Button(id)->GetCheck(), id == marked) << r.layout << "/" << source << "/" << id;
            }
            EXPECT_EQ(page->BandEditingEnabled(), source <= 3) << "sources above 3 have no record";
        }
    }
    // Back to layout 0 shows the AUX2 and AUX3 buttons again.
    page->SelectSourceLayout(0);
    EXPECT_EQ(ShownSourceButtons(), (std::vector<int>{1, 3, 4, 5}));
}

TEST_F(InputPage, SourceChangesSendTheInputRowAndDrainTheViewsMessages)
{
    page->SelectSource(3);
    EXPECT_EQ(CurrentInputSource, 3);
    // A change sends the input row and then drains the view's messages, in that order.
    EXPECT_EQ(host.Take(), (Strings{"send 2", "drain"}));
    EXPECT_TRUE(page->BitButton(SourceFirst + 3)->GetCheck());
    EXPECT_FALSE(page->BitButton(SourceFirst + 1)->GetCheck());
    page->SelectSource(3);
    EXPECT_TRUE(host.Take().empty()) << "the current source again sends nothing";
    // Layout changes bring the source into range: 5 -> 3 in layout 1, 4 -> 3 in layout 2.
    page->SelectSourceLayout(0);
    // Source 5 is outside layout 1 and source 4 outside layout 2, so each layout change moves the
    // current source to 3.
    page->OnInputSourcePicked(5);
    page->SelectSourceLayout(1);
    EXPECT_EQ(CurrentInputSource, 3);
    page->OnInputSourcePicked(4);
    page->SelectSourceLayout(2);
    EXPECT_EQ(CurrentInputSource, 3);
    // A click on the panel posts the source to the page.
    page->SelectSourceLayout(0);
    host.Take();
    // In layout 0, Aux2 stands for source 4.
    QTest::mouseClick(page->SourcePanel()->Button(input_panel::Aux2), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ProcessEvents();
    EXPECT_EQ(CurrentInputSource, 4);
    EXPECT_EQ(host.Take(), (Strings{"send 2", "drain"}));
}

TEST_F(InputPage, SecondSourceMenuOffersOnlyAvailableChoices)
{
    page->RefreshSourceButton();
    host.Take();
    QString greyed;
    // Instead of a real menu, collects the text of each greyed entry and hands back the entry
    // whose data is SourceMenuFirst + 0, the second source 0.
    page->trackMenu = [&](QMenu& menu, QPoint) -> QAction* {
        QAction* pick = nullptr;
        for (QAction* a : menu.actions()) {
            if (!a->isEnabled()) greyed += a->text() + QLatin1Char(' ');
            if (a->data().toInt() == SourceMenuFirst + 0) pick = a;
        }
        return pick;
    };
    ClickButton(SecondSource);
    // With source 1 current in layout 0, Hi.Level, AUX2 and AUX3 are greyed.
    EXPECT_EQ(greyed, QStringLiteral("Hi.Level AUX2 AUX3 "));
    EXPECT_EQ(InputSourceType, 0);
    EXPECT_EQ(SystemRows.optionRow[4], 0);
    // Choosing sends 2 and then 8, and option byte 4 takes the same value as InputSourceType.
    EXPECT_EQ(host.Take(), (Strings{"send 2", "send 8"}));
    // A greyed entry handed back changes nothing.
    page->trackMenu = [](QMenu& menu, QPoint) { return menu.actions()[1]; };
    // Entry 1 is one of the greyed ones, so nothing is chosen or sent.
    ClickButton(SecondSource);
    EXPECT_EQ(InputSourceType, 0);
    EXPECT_TRUE(host.Take().empty());
    // A source for which the choice is not available turns it off at the source check.
    page->SelectSource(0);
    // Source 0 cannot keep second source 0, so it turns off to 6.
    EXPECT_EQ(InputSourceType, 6);
}

TEST_F(InputPage, SourcesWithoutARecordAndBytesOutsideTheTables)
{
    // Sources 4..6 (from a file or the device) have no music record: editing is off and no
    // command touches a record.
    for (int source : {4, 5, 6}) {
        CurrentInputSource = source;
        page->RefreshPage(0);
        EXPECT_EQ(page->Record(), nullptr) << source;
        EXPECT_FALSE(page->BandEditingEnabled()) << source;
        EXPECT_FALSE(page->Edit(BandGain + 3)->isEnabled()) << source;
        page->Spin(BandGainSpin + 3)->SetPos(300);
        // Each command is tried on band 3 while no record is shown; the loop then checks that no
        // record's band 3 is marked.
        page->ApplyBandGain(3);
        page->ToggleBandBypass(3);
        page->ToggleAllBypass();
        page->OnGraphFilterChanged(3, source);
        for (int n = 0; n < 4; ++n) EXPECT_EQ(Band(n, 3).IsDirty(), 0) << source << "/" << n;
    }
    EXPECT_TRUE(host.Take().empty());
    // With no record, the all-bands bypass asks nothing.
    EXPECT_TRUE(host.questions.empty());
    // A second-source byte outside the choices reads as off; a source byte outside 0..6 is refused.
    CurrentInputSource = 1;
    InputSourceType = 200;
    // RefreshSourceButton reports false for a byte outside the choices and writes 6.
    EXPECT_FALSE(page->RefreshSourceButton());
    EXPECT_EQ(InputSourceType, 6);
    // 254 and -1 are both outside 0..6, so source 1 stays.
    page->OnInputSourcePicked(254);
    page->OnSourceNotice(-1);
    EXPECT_EQ(CurrentInputSource, 1);
    // Graph notices for another source or a band past the columns change nothing.
    page->RefreshPage(0);
    // Band 40 lies past the columns and source 0 is not the current source, so neither marks a
    // band.
    page->OnGraphBandPicked(40, 1);
    page->OnGraphBandPicked(3, 0);
    // -1 means no band is marked.
    EXPECT_EQ(page->MarkedBand(), -1);
    page->OnGraphBandPicked(3, 1);
    EXPECT_EQ(page->MarkedBand(), 3);
}

TEST_F(InputPage, PageLockDisablesEditingUntilTheSourceChanges)
{
    // A 1 in level byte 4 locks the page. Changing the source clears it and sends the level row
    // before the input row.
    SystemRows.levelRow[4] = 1;
    page->ApplyPageLock();
    EXPECT_FALSE(page->BandEditingEnabled());
    EXPECT_FALSE(page->BitButton(AllBypass)->isEnabled());
    page->SelectSource(3);
    EXPECT_EQ(SystemRows.levelRow[4], 0);
    EXPECT_TRUE(page->BandEditingEnabled());
    EXPECT_EQ(host.Take(), (Strings{"send 5", "send 2", "drain"}));
}

TEST_F(InputPage, KeysWalkTheBandEdits)
{
    In(1).SetEqMode(0);
    page->RefreshPage(0);
    page->Edit(BandFreq + 14)->setFocus();
    // Tab from band 14's frequency edit wraps to band 0's Q edit and marks band 0.
    QTest::keyClick(page->Edit(BandFreq + 14), Qt::Key_Tab);
    ProcessEvents();
    EXPECT_EQ(QApplication::focusWidget(), page->Edit(BandQ + 0));
    EXPECT_EQ(page->MarkedBand(), 0);
    // Return moves on from band 0's Q edit to its gain edit.
    QTest::keyClick(page->Edit(BandQ + 0), Qt::Key_Return);
    ProcessEvents();
    EXPECT_EQ(QApplication::focusWidget(), page->Edit(BandGain + 0));
    // A step with 37 from band 0's gain edit lands on band 14's Q edit and marks band 14.
    page->OnEditFocusStep(BandGain + 0, 37);
    EXPECT_EQ(QApplication::focusWidget(), page->Edit(BandQ + 14));
    EXPECT_EQ(page->MarkedBand(), 14);
}

}  // namespace
