/*
 * Tests MixEditorState, the editor over one output channel's 16 mix rows. Show picks the channel,
 * and Store changes a row's level. The model's command scan then sends each changed half: rows
 * 1..8 as item 33 and rows 9..16 as item 34, each with that half's eight levels. Toggle, Save and
 * ApplyDefaultRouting keep a saved level per row that the shown channel's switches and default
 * routing read and replace.
 */
#include "model/mix_editor_state.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "model/mix_row_flow.h"
#include "protocol/device_frame.h"
#include "support/model_world.h"

namespace {

using Write = std::tuple<int, int, std::vector<int>>;  // channel, item, payload

class MixState : public ::testing::Test {
protected:
    void SetUp() override
    {
        model = StartQuietModel();
        state = std::make_unique<MixEditorState>(*model);
    }
    // The state was built from *model, so it is released before the model.
    void TearDown() override
    {
        state.reset();
        model.reset();
    }

    // Scans until the idle poll; the output writes before it.
    std::vector<Write> Drain()
    {
        std::vector<Write> writes;
        // The 200-frame cap turns a scan that never goes idle into a failure instead of an endless
        // loop. A frame with no item also ends the drain.
        for (int i = 0; i < 200; ++i) {
            FrameView f(model->NextCommand());
            if (!f.item || f.IsIdlePoll()) return writes;
            std::vector<int> payload(f.Payload(), f.Payload() + f.PayloadLength());
            writes.emplace_back(f.Target(), f.Item(), payload);
        }
        ADD_FAILURE() << "the scan never went idle";
        return writes;
    }
    std::vector<int> Half(int channel, int first)
    {
        std::vector<int> v;
        for (int row = first; row < first + 8; ++row) v.push_back(model->GetOutput(channel)->GetMixLevel(row));
        return v;
    }

    RecordingViewPort view;
    std::unique_ptr<CKTV_Data> model;
    std::unique_ptr<MixEditorState> state;
};

TEST_F(MixState, ChangesOfOneHalfGoOutAsOneWrite)
{
    struct Case {
        std::vector<int> rows;
        std::vector<int> items;
    } cases[] = {
        {{3, 5}, {33}},
        {{3, 12}, {33, 34}},
        {{9, 16}, {34}},
    };
    int base = 20;
    for (const Case& c : cases) {
        // Raising base by 20 makes each case's values differ from the last, since storing an
        // unchanged level sends nothing. In the case with rows 3 and 12, one row sits in each
        // half, so two writes go out: item 33 with rows 1..8 and item 34 with rows 9..16.
        base += 20;  // every case changes its rows
        state->Show(4);
        for (int row : c.rows) state->Store(row, base + row);
        const std::vector<Write> writes = Drain();
        ASSERT_EQ(writes.size(), c.items.size());
        for (std::size_t i = 0; i < writes.size(); ++i) {
            EXPECT_EQ(std::get<0>(writes[i]), 4);
            EXPECT_EQ(std::get<1>(writes[i]), c.items[i]);
            EXPECT_EQ(std::get<2>(writes[i]), Half(4, c.items[i] == 33 ? 1 : 9));
        }
        // The scan leaves the record's half in the image as well.
        for (int row : c.rows) EXPECT_EQ(LiveParameterImage[MixImageOffset(4, row)], base + row);
    }
}

TEST_F(MixState, UnchangedLevelSendsNothing)
{
    state->Show(2);
    state->Store(7, state->StoredLevel(7));
    EXPECT_TRUE(Drain().empty());
}

TEST_F(MixState, ChangeRecordNamesTheShownChannelEvenAfterTheSelectionMoved)
{
    // The rows were loaded for channel 1; the selection moves to channel 6 without a refresh.
    SelectedOutputChannel = 1;
    // The change record takes its channel from Show, so channel 1 is edited even after the
    // selection moves to 6.
    state->Show(1);
    SelectedOutputChannel = 6;
    state->Store(11, 42);
    const MixChangeRecord* record = state->Record(11);
    EXPECT_EQ(record->channel, 1);
    EXPECT_EQ(record->row, 11);
    EXPECT_TRUE(MixEditorState::StoreInImage(LiveParameterImage, record, 42));
    EXPECT_EQ(LiveParameterImage[MixImageOffset(1, 11)], 42);
    EXPECT_EQ(model->GetOutput(1)->GetMixLevel(11), 42);
    EXPECT_NE(LiveParameterImage[MixImageOffset(6, 11)], 42);
}

TEST_F(MixState, NothingIsWrittenForRowsOrChannelsOutsideTheMixer)
{
    const std::vector<std::uint8_t> before(LiveParameterImage, LiveParameterImage + ImageSize);
    // Show(12) leaves no shown channel. Rows 0 and 17 lie outside 1..16, and records naming row 17
    // or channel 12 are refused, so neither the image nor the queue changes.
    state->Show(12);  // no such channel: the rows edit nothing
    EXPECT_EQ(state->Shown(), nullptr);
    state->Store(1, 50);
    state->Show(0);
    state->Store(0, 50);
    state->Store(17, 50);
    MixChangeRecord bad{0, 17};
    EXPECT_FALSE(MixEditorState::StoreInImage(LiveParameterImage, &bad, 9));
    bad = {12, 3};
    EXPECT_FALSE(MixEditorState::StoreInImage(LiveParameterImage, &bad, 9));
    EXPECT_FALSE(MixEditorState::StoreInImage(LiveParameterImage, nullptr, 9));
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(std::vector<std::uint8_t>(LiveParameterImage, LiveParameterImage + ImageSize), before);
}

TEST_F(MixState, SwitchRestoresTheLevelItTookAway)
{
    state->Show(0);
    state->Store(2, 37);
    // Switching row 2 off returns 0 and remembers 37; switching it back on restores 37.
    EXPECT_EQ(state->Toggle(2, true, 37), 0);
    EXPECT_EQ(model->GetOutput(0)->GetMixLevel(2), 0);
    EXPECT_EQ(state->Toggle(2, false, 0), 37);
    EXPECT_EQ(model->GetOutput(0)->GetMixLevel(2), 37);
    // A row saved at 0 comes back at full level.
    state->Save(5, 0);
    EXPECT_EQ(state->Toggle(5, false, 0), 100);
    EXPECT_EQ(model->GetOutput(0)->GetMixLevel(5), 100);
    // Rows 0 and 17 lie outside 1..16, so Toggle returns 0 for them.
    EXPECT_EQ(state->Toggle(0, true, 10), 0);
    EXPECT_EQ(state->Toggle(17, false, 10), 0);
}

TEST_F(MixState, DefaultRoutingOfAnotherChannelLeavesTheShownRows)
{
    state->Show(3);
    for (int row = 1; row <= 16; ++row) state->Save(row, 7);
    // For channel 5, which is not shown, the call returns false. Channel 5's levels take the
    // default levels, while the shown rows' saved values stay at 7. For the shown channel 3 it
    // returns true, and the saved rows take the defaults. Channels -1 and 12 are refused.
    EXPECT_FALSE(state->ApplyDefaultRouting(5, 24, 2));
    const MixLevels want = DefaultMixLevels(2, 24);
    for (int row = 1; row <= 16; ++row) {
        EXPECT_EQ(model->GetOutput(5)->GetMixLevel(row), want[static_cast<std::size_t>(row - 1)]);
        EXPECT_EQ(state->Saved(row), 7);
    }
    EXPECT_TRUE(state->ApplyDefaultRouting(3, 1, 2));
    const MixLevels left = DefaultMixLevels(2, 1);
    for (int row = 1; row <= 16; ++row) EXPECT_EQ(state->Saved(row), left[static_cast<std::size_t>(row - 1)]);
    EXPECT_FALSE(state->ApplyDefaultRouting(-1, 1, 2));
    EXPECT_FALSE(state->ApplyDefaultRouting(12, 1, 2));
}

}  // namespace
