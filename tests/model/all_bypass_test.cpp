// The all-bands bypass decision: which clicks ask, No puts every filter back exactly (including
// what a later restore brings back), Yes brings the linked channels along and names the rows.
#include <gtest/gtest.h>

#include <vector>

#include "model/all_bypass.h"
#include "model/filter.h"
#include "support/model_world.h"

namespace {

// Everything a filter holds that the bypass could touch, for exact comparison.
struct FilterState {
    int bypassed, own, group, gain, freq, q, dirty;
    bool operator==(const FilterState&) const = default;
};

std::vector<FilterState> Snapshot(CKTV_OutData& r) {
    std::vector<FilterState> s;
    for (int i = 0; i < OutputFilterCount; ++i) {
        const CFilter& f = *r.GetBand(i);
        s.push_back({f.IsBypassed(), f.GetBypassFlag(), f.GetGroupBypassFlag(), f.GetGainSteps(), f.GetFreq(),
                     f.GetBandwidthIndex(), f.IsDirty()});
    }
    return s;
}

class AllBypass : public ::testing::Test {
protected:
    void SetUp() override {
        model = StartQuietModel();
        // A working equaliser: a few bands with gain, the others flat (bypassed by the 0 dB rule).
        for (int c = 0; c < 12; ++c) {
            CKTV_OutData& r = *model->GetOutput(c);
            for (int i = 0; i < 31; ++i) r.GetBand(i)->SetGainSteps(i % 4 == 0 ? 200 + i : 200);
        }
        model->SetAllDirty(0);
    }
    CKTV_OutData& Out(int c) { return *model->GetOutput(c); }
    std::unique_ptr<CKTV_Data> model;
};

TEST_F(AllBypass, NoPutsEveryFilterBackExactly) {
    CKTV_OutData& r = Out(3);
    const auto plain = Snapshot(r);

    // Bypass asked and refused.
    AllBypassClick click = BeginAllBypass(r, false);
    ASSERT_TRUE(click.ask);
    EXPECT_EQ(click.state, 1);
    UndoAllBypass(r, click.state);
    EXPECT_EQ(Snapshot(r), plain);
    EXPECT_EQ(r.UpdateAllBypassed(), 0);

    // Bypass taken, then the restore asked and refused: still all bypassed, as before that click.
    click = BeginAllBypass(r, false);
    ASSERT_TRUE(click.ask);
    const auto bypassed = Snapshot(r);
    click = BeginAllBypass(r, true);
    ASSERT_TRUE(click.ask);
    EXPECT_EQ(click.state, 0);
    UndoAllBypass(r, click.state);
    EXPECT_EQ(Snapshot(r), bypassed);

    // ... and a restore taken afterwards brings back the equaliser of the start, not a copy of
    // the all-bypass the refused click left behind.
    click = BeginAllBypass(r, true);
    ASSERT_TRUE(click.ask);
    EXPECT_EQ(Snapshot(r), plain);
}

TEST_F(AllBypass, NothingIsAskedWhenEveryFilterWasBypassedOnItsOwn) {
    CKTV_OutData& r = Out(0);
    for (int i = 0; i < OutputFilterCount; ++i) r.GetBand(i)->SetGainSteps(200);
    for (int i = 31; i < OutputFilterCount; ++i) r.GetBand(i)->SetBypass(1);
    ASSERT_EQ(r.UpdateAllBypassed(), 1);
    const AllBypassClick click = BeginAllBypass(r, true);
    EXPECT_FALSE(click.ask);
    EXPECT_EQ(click.state, 1);
    EXPECT_EQ(r.UpdateAllBypassed(), 1);
    // Every filter counts as bypassed all the same.
    for (int i = 0; i < OutputFilterCount; ++i) EXPECT_EQ(r.GetBand(i)->IsBypassed(), 1) << i;
}

TEST_F(AllBypass, YesBringsTheLinkedChannelsAlongAndNamesTheGroup) {
    for (int c = 0; c < 12; ++c) ChannelLinkTable[std::size_t(c)] = c;
    ChannelLinkTable[7] = 2;
    ChannelLinkTable[9] = 2;
    const auto untouched = Snapshot(Out(4));

    ASSERT_TRUE(BeginAllBypass(Out(2), false).ask);
    const ChannelSet rows = ApplyAllBypassToLinked(2, 1);
    EXPECT_EQ(std::vector<int>(rows.begin(), rows.end()), (std::vector<int>{2, 7, 9}));
    for (int c : {2, 7, 9}) EXPECT_EQ(Out(c).UpdateAllBypassed(), 1) << c;
    EXPECT_EQ(Snapshot(Out(4)), untouched);

    // The restore goes the same way.
    ASSERT_TRUE(BeginAllBypass(Out(2), true).ask);
    ApplyAllBypassToLinked(2, 0);
    for (int c : {2, 7, 9}) EXPECT_EQ(Out(c).UpdateAllBypassed(), 0) << c;
}

TEST_F(AllBypass, AChannelOutsideTheTableHasNoRows) {
    EXPECT_TRUE(ApplyAllBypassToLinked(-1, 1).Empty());
    EXPECT_TRUE(ApplyAllBypassToLinked(12, 1).Empty());
}

}  // namespace
