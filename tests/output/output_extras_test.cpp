// The editor's routines that no control reaches yet, each against the model and the view it
// leaves behind: a position given to a channel, the linked-tile marks, the group statics, the
// member test, the message box, the basic-block marks, the switch, the linked level and the mix
// levels. Bad channels and values change nothing.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "controls/bit_button.h"
#include "controls/btn_png.h"
#include "model/ktv_data.h"
#include "model/link_groups.h"
#include "model/shared_state.h"
#include "model/speaker_positions.h"
#include "model/system_rows.h"
#include "model/view_selection.h"
#include "platform/gui/dialog_results.h"
#include "resources/output_template.h"
#include "shell/message_box_dlg.h"
#include "support/ui/controls_support.h"
#include "support/ui/modal_support.h"
#include "support/ui/output_editor_support.h"

namespace {

using namespace output_layout;

class OutputExtras : public ::testing::Test, protected WithControlsApp {
public:
    OutputExtras() {
        ResetLinkGroups();
        InitSpeakerPositions();
        ApplyAssignedSpeakerPositions();
    }
    CKTV_OutData& Out(int c) { return *model->GetOutput(c); }
    // The hidden statics have no accessor of their own: found by their place on the form.
    QLabel* Static(int id) {
        for (QLabel* l : editor->findChildren<QLabel*>())
            if (l->geometry() == RectOf(id)) return l;
        return nullptr;
    }

    OutputEditorWorld world;
    COutputDlg* editor = world.editor.get();
    CKTV_Data* model = world.model.get();
    RecordingEditorHost* host = &world.host;
};

TEST_F(OutputExtras, AssigningAPositionTakesItReleasesTheOldOneAndFillsTheSpeakerRow) {
    for (int c = 0; c < 12; ++c) SpeakerAssignment(c) = 0;
    ApplyAssignedSpeakerPositions();
    ASSERT_EQ(SpeakerPositionState[9], PositionFree);
    editor->AssignSpeakerPosition(3, 9);
    EXPECT_EQ(SpeakerAssignment(3), 9);
    EXPECT_EQ(SpeakerPositionState[9], PositionTaken);
    EXPECT_EQ(SystemRows.speakerRow1[3], 9);
    EXPECT_EQ(host->positionChanges, (std::vector<int>{3}));

    // Channel 11 lives in the second speaker row; channel 3 moves on and frees 9.
    editor->AssignSpeakerPosition(11, 24);
    EXPECT_EQ(SystemRows.speakerRow2[3], 24);
    editor->AssignSpeakerPosition(3, 10);
    EXPECT_NE(SpeakerPositionState[9], PositionTaken);
    EXPECT_EQ(SpeakerPositionState[10], PositionTaken);
    EXPECT_EQ(SystemRows.speakerRow1[3], 10);

    const auto state = SpeakerPositionState;
    const auto row1 = std::vector<std::uint8_t>(SystemRows.speakerRow1, SystemRows.speakerRow1 + 8);
    const struct {
        int channel, position;
    } bad[] = {{-1, 5}, {12, 5}, {3, 25}, {3, -1}, {200, 1}};
    for (const auto& b : bad) {
        editor->AssignSpeakerPosition(b.channel, b.position);
        EXPECT_EQ(SpeakerPositionState, state) << b.channel << "/" << b.position;
        EXPECT_EQ(std::vector<std::uint8_t>(SystemRows.speakerRow1, SystemRows.speakerRow1 + 8), row1);
    }
    EXPECT_EQ(host->positionChanges.size(), 3u);
}

TEST_F(OutputExtras, MarkerWindowsFollowTheSharedCentreSpot) {
    editor->ShowPositionMarkerWindow(20, true);
    editor->ShowPositionMarkerWindow(19, true);
    EXPECT_TRUE(editor->Marker(19)->isVisibleTo(editor));
    EXPECT_EQ(editor->Marker(20)->pos(), CentreWooferPoint);
    EXPECT_EQ(editor->Marker(19)->pos(), CentreTweeterBesidePoint);
    editor->ShowPositionMarkerWindow(20, false);
    EXPECT_FALSE(editor->Marker(20)->isVisibleTo(editor));
    EXPECT_EQ(editor->Marker(19)->pos(), CentreMiddlePoint);
    editor->ShowPositionMarkerWindow(0, true);
    editor->ShowPositionMarkerWindow(25, true);  // no marker: nothing to show
}

TEST_F(OutputExtras, LinkedTilesAndGroupStaticsFollowTheLinkValues) {
    for (int c = 0; c < 12; ++c) SpeakerAssignment(c) = static_cast<std::uint8_t>(c + 1);
    ApplyAssignedSpeakerPositions();
    ASSERT_TRUE(editor->RefreshAndMarkPositions());
    ChannelLinkTable[2] = GroupLinkValue(0);
    ChannelLinkTable[5] = GroupLinkValue(0);
    ChannelLinkTable[9] = GroupLinkValue(0);
    editor->MarkLinkedTiles(2);
    for (int c = 0; c < 12; ++c) {
        const bool mate = c == 5 || c == 9;
        EXPECT_EQ(host->tileSelected[std::size_t(c)], mate) << c;
        EXPECT_EQ(editor->Marker(c + 1)->GetCheck(), mate || c == SelectedOutputChannel) << c;
    }
    editor->MarkLinkedTiles(12);  // no such channel

    SelectedOutputChannel = 0;  // alone: the statics stay hidden even when asked to show
    editor->ShowGroupStatics(true);
    for (int id : {GroupStatic1, GroupStatic2, GroupStatic3}) EXPECT_FALSE(Static(id)->isVisibleTo(editor)) << id;
    SelectedOutputChannel = 5;
    editor->ShowGroupStatics(true);
    for (int id : {GroupStatic1, GroupStatic2, GroupStatic3}) EXPECT_TRUE(Static(id)->isVisibleTo(editor)) << id;
    editor->ShowGroupStatics(false);
    for (int id : {GroupStatic1, GroupStatic2, GroupStatic3}) EXPECT_FALSE(Static(id)->isVisibleTo(editor)) << id;
}

TEST_F(OutputExtras, OtherMembersByTileMask) {
    const struct {
        int channel;
        unsigned mask;
        bool others;
    } cases[] = {
        {4, 1u << 4, false},               // only itself
        {4, 0, false},                     // a tile that lost its mask
        {4, (1u << 4) | (1u << 7), true},  // a mate
        {4, 1u << 7, true},                // a mate without its own bit
        {0, 0xF000u, false},               // bits beyond the twelve channels are no members
        {11, 0xFFFu, true},
    };
    for (const auto& c : cases) {
        editor->SetTileLinkMask(c.channel, c.mask);
        EXPECT_EQ(editor->HasOtherLinkMembers(c.channel), c.others) << c.channel << " " << c.mask;
    }
    EXPECT_FALSE(editor->HasOtherLinkMembers(-1));
    EXPECT_FALSE(editor->HasOtherLinkMembers(12));
}

TEST_F(OutputExtras, TheMessageBoxAnswersWhatTheUserPressed) {
    const struct {
        bool ok;
        int result;
    } cases[] = {{true, IDYES}, {false, IDNO}};
    for (const auto& c : cases) {
        QString shown;
        WhenModalOpens([&](QWidget* w) {
            auto* box = static_cast<CMessageBoxDlg*>(w);
            shown = box->TextStatic()->text();
            QTest::mouseClick(c.ok ? box->OkButton() : box->CancelButton(), Qt::LeftButton);
        });
        EXPECT_EQ(editor->ShowMessageBox("Reset the channel?", MB_YESNO, "Prompt"), c.result);
        EXPECT_EQ(shown, QStringLiteral("Reset the channel?"));
    }
}

TEST_F(OutputExtras, SwitchLevelAndMixLevelsOfAnyChannel) {
    model->SetAllDirty(0);
    editor->MarkAllBasicDirty();
    for (int c = 0; c < 12; ++c) EXPECT_EQ(Out(c).IsBasicDirty(), 1) << c;

    ASSERT_TRUE(editor->RefreshAll());
    const int selected = SelectedOutputChannel;
    Out(selected).SetOutputOn(1);
    editor->ToggleChannelOutputOn(selected);
    EXPECT_EQ(Out(selected).GetOutputOn(), 0);
    EXPECT_TRUE(editor->BitButton(Mute)->GetCheck()) << "the selected channel's switch shows it";
    editor->ToggleChannelOutputOn(selected);
    EXPECT_EQ(Out(selected).GetOutputOn(), 1);

    // The linked level switches the channel on and stays within the level's range.
    const struct {
        int gain, stored;
    } levels[] = {{450, 450}, {600, 600}, {0, 0}, {900, 600}, {-20, 0}};
    for (const auto& l : levels) {
        Out(7).SetOutputOn(0);
        editor->SetChannelGainLinked(7, l.gain);
        EXPECT_EQ(Out(7).GetGain(), l.stored) << l.gain;
        EXPECT_EQ(Out(7).GetOutputOn(), 1) << l.gain;
    }

    editor->StoreMixLevel(2, 37);
    editor->StoreMixLevel(6, 90);
    editor->StoreMixLevel(7, 55);  // no such stored level
    editor->SetChannelMixLevel2(4, 1);
    editor->SetChannelMixLevel6(4, 1);
    EXPECT_EQ(Out(4).GetMixLevel(2), 37);
    EXPECT_EQ(Out(4).GetMixLevel(6), 90);
    editor->SetChannelMixLevel2(4, 0);
    EXPECT_EQ(Out(4).GetMixLevel(2), 0);
    EXPECT_EQ(Out(4).GetMixLevel(6), 90);

    // Channels that do not exist change nothing anywhere.
    const auto before = std::vector<int>{Out(0).GetGain(), Out(0).GetOutputOn(), Out(0).GetMixLevel(1)};
    editor->ToggleChannelOutputOn(12);
    editor->SetChannelGainLinked(-1, 100);
    editor->SetChannelMixLevel1(12, 1);
    editor->SetChannelMixLevel(0, 0, 1);
    editor->DoNothingLoop();
    EXPECT_EQ(before, (std::vector<int>{Out(0).GetGain(), Out(0).GetOutputOn(), Out(0).GetMixLevel(1)}));
}

}  // namespace
