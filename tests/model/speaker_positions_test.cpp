/*
 * Exercises the speaker position tables. SpeakerPositionState gives each position 0 to 24 a Free,
 * Taken or Unavailable state; TakeSpeakerPosition and ReleaseSpeakerPosition update it for one
 * channel, and ApplyAssignedSpeakerPositions rebuilds it from the per-channel SpeakerAssignment
 * bytes. Further tests build the link and left/right pair tables, clear duplicate or impossible
 * assignments, rebuild the group table and check the menu texts. All of this is global state, so
 * the fixture resets it around each test, and loops call InitSpeakerPositions before each fresh
 * sequence of takes.
 */
#include "model/speaker_positions.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "core/reset_all.h"
#include "model/ktv_data.h"

namespace {

class SpeakerPositionsTest : public ::testing::Test {
protected:
    // ResetAll runs first so it cannot undo the initialisation; assignments are then cleared so
    // that channels a test does not set hold no position.
    void SetUp() override {
        ResetAll();
        InitSpeakerPositions();
        for (int c = 0; c < SpeakerChannelCount; ++c) SpeakerAssignment(c) = 0;
    }
    // Leaves the global tables at their defaults for tests in other suites.
    void TearDown() override { ResetAll(); }

    // Writes from channel 0 onward and leaves later channels as they were. A short list therefore
    // keeps earlier values past its end: in the link-pair test, channels 6 to 8 keep 13, 16 and 21
    // from the first call.
    static void Assign(std::initializer_list<int> positions) {
        int c = 0;
        for (int p : positions) SpeakerAssignment(c++) = static_cast<std::uint8_t>(p);
    }
    static int St(int p) { return SpeakerPositionState[static_cast<std::size_t>(p)]; }
    static void ExpectStates(std::initializer_list<int> positions, int state) {
        for (int p : positions) EXPECT_EQ(St(p), state) << "position " << p;
    }
};

// With all twelve channels unassigned, the none entry (position 0) reads Taken and every real
// position reads Free.
TEST_F(SpeakerPositionsTest, NoAssignmentsLeaveEverythingFree) {
    ApplyAssignedSpeakerPositions();
    EXPECT_EQ(St(0), PositionTaken);
    for (int p = 1; p <= 24; ++p) EXPECT_EQ(St(p), PositionFree) << p;
}

// After one take and its release every position must be Free again, so a release fully undoes a
// lone take.
TEST_F(SpeakerPositionsTest, EveryPositionReleasedAfterItsTakeFreesAll) {
    for (int p = 1; p <= 24; ++p) {
        InitSpeakerPositions();
        TakeSpeakerPosition(p, 0);
        EXPECT_EQ(St(p), PositionTaken) << p;
        ReleaseSpeakerPosition(p, 0);
        for (int q = 1; q <= 24; ++q) EXPECT_EQ(St(q), PositionFree) << "took and released " << p << ", state of " << q;
    }
}

// The right side, 7 to 12, shows the same pattern shifted by six: 7 and 11, the counterparts of 1
// and 5, stay Free, and the rest are Unavailable.
TEST_F(SpeakerPositionsTest, TweeterWithMidrangeWooferIsATwoWaySet) {
    TakeSpeakerPosition(1, 0);
    TakeSpeakerPosition(5, 1);
    ExpectStates({1, 5}, PositionTaken);
    ExpectStates({2, 3, 4, 6}, PositionUnavailable);
    ExpectStates({7, 11}, PositionFree);
    ExpectStates({8, 9, 10, 12}, PositionUnavailable);
}

TEST_F(SpeakerPositionsTest, ThreeWaySetRulesOutTheOthers) {
    TakeSpeakerPosition(1, 0);
    TakeSpeakerPosition(2, 1);
    TakeSpeakerPosition(3, 2);
    ExpectStates({1, 2, 3}, PositionTaken);
    ExpectStates({4, 5, 6}, PositionUnavailable);
    ExpectStates({7, 8, 9}, PositionFree);
    ExpectStates({10, 11, 12}, PositionUnavailable);
    // Releasing the woofer while the midrange stays: the midrange woofer remains ruled out.
    ReleaseSpeakerPosition(3, 2);
    EXPECT_EQ(St(3), PositionFree);
    ExpectStates({5, 6}, PositionUnavailable);
}

TEST_F(SpeakerPositionsTest, FrontFullRangeOnEitherSide) {
    // A front full range rules out every other front position except 12, the full range on the
    // other side.
    TakeSpeakerPosition(6, 0);
    ExpectStates({1, 2, 3, 4, 5, 7, 8, 9, 10, 11}, PositionUnavailable);
    EXPECT_EQ(St(12), PositionFree);
    ReleaseSpeakerPosition(6, 0);
    for (int p = 1; p <= 12; ++p) EXPECT_EQ(St(p), PositionFree) << p;

    // With the right full range taken, releasing the left one frees only position 6.
    TakeSpeakerPosition(12, 1);
    TakeSpeakerPosition(6, 0);
    ReleaseSpeakerPosition(6, 0);
    EXPECT_EQ(St(6), PositionFree);
    EXPECT_EQ(St(12), PositionTaken);
    ExpectStates({1, 2, 3, 4, 5, 7, 8, 9, 10, 11}, PositionUnavailable);
}

TEST_F(SpeakerPositionsTest, RearWooferMirrorsToTheRight) {
    // Rear positions follow the same idea. Taking 14 leaves 13, 16 and 17 Free but rules out 15
    // and 18, and holding 17 keeps 15 ruled out after 14 is released.
    TakeSpeakerPosition(14, 0);
    EXPECT_EQ(St(13), PositionFree);
    EXPECT_EQ(St(15), PositionUnavailable);
    ExpectStates({16, 17}, PositionFree);
    EXPECT_EQ(St(18), PositionUnavailable);
    TakeSpeakerPosition(17, 1);
    ReleaseSpeakerPosition(14, 0);
    EXPECT_EQ(St(15), PositionUnavailable);  // the right woofer still rules the full range out
}

TEST_F(SpeakerPositionsTest, CentreAndSubwooferRules) {
    // The same checks run for positions 19 to 21 and 22 to 24. The first two positions of each
    // group can be taken together, the third excludes both, and the third stays Unavailable until
    // both of the first two are released.
    for (int b : {19, 22}) {
        InitSpeakerPositions();
        TakeSpeakerPosition(b, 0);
        EXPECT_EQ(St(b + 1), PositionFree);
        EXPECT_EQ(St(b + 2), PositionUnavailable);
        TakeSpeakerPosition(b + 1, 1);
        ReleaseSpeakerPosition(b, 0);
        EXPECT_EQ(St(b + 2), PositionUnavailable);
        ReleaseSpeakerPosition(b + 1, 1);
        EXPECT_EQ(St(b + 2), PositionFree);
        TakeSpeakerPosition(b + 2, 2);
        ExpectStates({b, b + 1}, PositionUnavailable);
        // No mirror: nothing outside the group moved.
        for (int p = 1; p <= 24; ++p) {
            if (p < b || p > b + 2) {
                EXPECT_EQ(St(p), PositionFree) << p;
            }
        }
    }
}

TEST_F(SpeakerPositionsTest, NoneEntryFollowsTheOtherChannels) {
    Assign({1, 2, 3, 7, 8, 9, 13, 16, 19, 20, 22, 23});
    // Releasing position 0 for a channel recomputes the none entry from the other channels. With
    // all of them assigned it is Free; once channel 9 is cleared it is Taken, unless channel 9 is
    // the one being released.
    ReleaseSpeakerPosition(0, 4);
    EXPECT_EQ(St(0), PositionFree);
    SpeakerAssignment(9) = 0;
    ReleaseSpeakerPosition(0, 4);
    EXPECT_EQ(St(0), PositionTaken);
    ReleaseSpeakerPosition(0, 9);  // channel 10 itself does not count
    EXPECT_EQ(St(0), PositionFree);
}

TEST_F(SpeakerPositionsTest, PositionsOutsideTheTableChangeNothing) {
    TakeSpeakerPosition(3, 0);
    const auto before = SpeakerPositionState;
    // Positions outside 0 to 24, including values beyond a byte, must leave the state table
    // untouched for both calls.
    for (int p : {-1, 25, 255, 4100}) {
        TakeSpeakerPosition(p, 0);
        ReleaseSpeakerPosition(p, 0);
    }
    EXPECT_EQ(SpeakerPositionState, before);
}

TEST_F(SpeakerPositionsTest, StartUpAssignments) {
    // Nine channels get positions; the unassigned last three keep position 0 Taken, and every
    // position not held is ruled out.
    Assign({22, 23, 6, 12, 14, 17, 13, 16, 21, 0, 0, 0});
    ApplyAssignedSpeakerPositions();
    EXPECT_EQ(St(0), PositionTaken);
    ExpectStates({22, 23, 6, 12, 14, 17, 13, 16, 21}, PositionTaken);
    ExpectStates({1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 15, 18, 19, 20, 24}, PositionUnavailable);
}

TEST_F(SpeakerPositionsTest, LaterTakeOverridesEarlierOne) {
    // Channels are applied in order: channel 1's full range at 6 marks position 1 Unavailable even
    // though channel 0 holds it.
    Assign({1, 6});
    ApplyAssignedSpeakerPositions();
    EXPECT_EQ(St(1), PositionUnavailable);
    EXPECT_EQ(St(6), PositionTaken);
}

TEST_F(SpeakerPositionsTest, LinkPairsPutTheLeftChannelFirst) {
    Assign({22, 23, 6, 12, 14, 17, 13, 16, 21, 0, 0, 0});
    // Four pairs fill entries 0 to 3, and entries 4 and 5 stay unused.
    ASSERT_TRUE(BuildLinkPairs());
    const int expected[4][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(LinkPairTable[static_cast<std::size_t>(k)].Used, 1);
        EXPECT_EQ(LinkPairTable[static_cast<std::size_t>(k)].First, expected[k][0]);
        EXPECT_EQ(LinkPairTable[static_cast<std::size_t>(k)].Second, expected[k][1]);
    }
    EXPECT_EQ(LinkPairTable[4].Used, 0);
    EXPECT_EQ(LinkPairTable[5].Used, 0);

    // Channel 2 holds 3 and channel 0 holds 9. The link table orders each pair by side, while the
    // left/right table keeps channel order.
    Assign({9, 0, 3, 0, 23, 22});
    ASSERT_TRUE(BuildLinkPairs());
    EXPECT_EQ(LinkPairTable[0].First, 2);  // the left woofer's channel comes first
    EXPECT_EQ(LinkPairTable[0].Second, 0);
    EXPECT_EQ(LinkPairTable[1].First, 5);
    EXPECT_EQ(LinkPairTable[1].Second, 4);
    ASSERT_TRUE(FindLeftRightPairs());
    EXPECT_EQ(LeftRightPairTable[0].First, 0);  // the plain pair list keeps channel order
    EXPECT_EQ(LeftRightPairTable[0].Second, 2);

    // Positions 21 and 24 form no pair, so both builders report false.
    Assign({21, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_FALSE(BuildLinkPairs());
    EXPECT_FALSE(FindLeftRightPairs());
}

TEST_F(SpeakerPositionsTest, MoreThanSixPairsAreDropped) {
    // Six left/right pairs fill the table; with duplicates a seventh cannot be stored.
    Assign({1, 7, 2, 8, 3, 9, 13, 16, 14, 17, 22, 23});
    ASSERT_TRUE(FindLeftRightPairs());
    for (const auto& r : LeftRightPairTable) EXPECT_EQ(r.Used, 1);
    // Uncleaned duplicates alternating left and right make eleven pairs; the first six stay.
    Assign({1, 7, 1, 7, 1, 7, 1, 7, 1, 7, 1, 7});
    ASSERT_TRUE(FindLeftRightPairs());
    // The overlapping pairs (0, 1), (1, 2) up to (5, 6) are the ones kept.
    for (int k = 0; k < ChannelPairCount; ++k) {
        EXPECT_EQ(LeftRightPairTable[static_cast<std::size_t>(k)].First, k);
        EXPECT_EQ(LeftRightPairTable[static_cast<std::size_t>(k)].Second, k + 1);
    }
}

TEST_F(SpeakerPositionsTest, DuplicatesAndImpossiblePositionsAreCleared) {
    // The first channel holding a position keeps it and later duplicates drop to 0. The function
    // returns true only when it changed something, so a second call returns false.
    Assign({0, 0, 6, 0, 6, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(RemoveDuplicatePositions());
    EXPECT_EQ(SpeakerAssignment(2), 6);
    EXPECT_EQ(SpeakerAssignment(4), 0);
    EXPECT_FALSE(RemoveDuplicatePositions());

    // Positions above 24 (25, 255 and 30) are cleared, and the duplicate 3 on channel 5 is
    // cleared, leaving channel 4's.
    Assign({25, 0, 255, 0, 3, 3, 0, 0, 0, 0, 0, 30});
    EXPECT_TRUE(RemoveDuplicatePositions());
    for (int c : {0, 2, 5, 11}) EXPECT_EQ(SpeakerAssignment(c), 0) << c;
    EXPECT_EQ(SpeakerAssignment(4), 3);
    EXPECT_TRUE(AnySpeakerPositionAssigned());
    Assign({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_FALSE(AnySpeakerPositionAssigned());
}

TEST_F(SpeakerPositionsTest, ReceivedRowsAreCleanedAndWrittenBack) {
    // Row 1 carries channels 0 to 7 and the first four bytes of row 2 carry channels 8 to 11. The
    // return value is true only when something had to be cleaned, and the state table is rebuilt
    // from the result.
    std::uint8_t row1[8] = {22, 23, 6, 12, 14, 17, 13, 16};
    std::uint8_t row2[8] = {21, 0, 0, 0, 9, 9, 9, 9};
    EXPECT_FALSE(TakeReceivedSpeakerRows(row1, row2));
    EXPECT_EQ(SpeakerAssignment(8), 21);
    EXPECT_EQ(row2[4], 9);  // bytes past channel 12 are not ours
    EXPECT_EQ(St(21), PositionTaken);

    std::uint8_t bad1[8] = {22, 22, 6, 200, 14, 17, 13, 16};
    std::uint8_t bad2[8] = {25, 0, 0, 6, 7, 7, 7, 7};
    // Cleaning is written back into the rows: the second 22, the 200, the 25 and channel 11's
    // repeated 6 all become 0. After that, 23 is Free and the unassigned channels keep position 0
    // Taken.
    EXPECT_TRUE(TakeReceivedSpeakerRows(bad1, bad2));
    const std::uint8_t clean1[8] = {22, 0, 6, 0, 14, 17, 13, 16};
    const std::uint8_t clean2[8] = {0, 0, 0, 0, 7, 7, 7, 7};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(bad1[i], clean1[i]) << i;
        EXPECT_EQ(bad2[i], clean2[i]) << i;
    }
    EXPECT_EQ(St(23), PositionFree);
    EXPECT_EQ(St(0), PositionTaken);
}

TEST_F(SpeakerPositionsTest, GroupTableKinds) {
    struct Case {
        std::vector<int> positions;
        int leftActive, leftKind, rightActive, rightKind;
    };
    // A valid two- or three-way front set makes its side active with a kind number, and {7, 9} on
    // the right gets the same kind as {1, 3} on the left. A lone speaker, a four-speaker set or a
    // pair of full ranges leaves both sides at -1.
    const std::vector<Case> cases = {
        {{1, 3}, 0, 2, -1, -1},
        {{2, 3}, 0, 3, -1, -1},
        {{1, 2, 3}, 0, 4, -1, -1},
        {{1, 5}, 0, 1, -1, -1},
        {{4, 3}, 0, 3, -1, -1},
        {{7, 9}, -1, -1, 0, 2},
        {{6, 12}, -1, -1, -1, -1},
        {{1}, -1, -1, -1, -1},
        {{1, 2, 3, 4}, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        for (int k = 0; k < SpeakerChannelCount; ++k) SpeakerAssignment(k) = 0;
        for (std::size_t k = 0; k < c.positions.size(); ++k)
            SpeakerAssignment(static_cast<int>(k)) = static_cast<std::uint8_t>(c.positions[k]);
        SpeakerGroups.Rebuild();
        EXPECT_EQ(SpeakerGroups.FrontLeftActive, c.leftActive);
        EXPECT_EQ(SpeakerGroups.FrontLeftKind, c.leftKind);
        EXPECT_EQ(SpeakerGroups.FrontRightActive, c.rightActive);
        EXPECT_EQ(SpeakerGroups.FrontRightKind, c.rightKind);
    }
}

TEST_F(SpeakerPositionsTest, GroupTableMembers) {
    // Counts calls so the test can see that Rebuild asks the passed dialog to hide exactly once.
    struct Hider : HideOnRebuild {
        int hidden = 0;
        void Hide() override { ++hidden; }
    } dialog;
    // Member arrays are indexed by channel and hold that channel or -1. The type lists hold the
    // group's positions in channel order and end at -1; for example, channels 8 and 9 give 2 and
    // 3.
    Assign({0, 19, 20, 13, 14, 16, 22, 23, 2, 3, 8, 24});
    SpeakerGroups.Rebuild(&dialog);
    EXPECT_EQ(dialog.hidden, 1);
    EXPECT_EQ(SpeakerGroups.CentreActive, 0);
    EXPECT_EQ(SpeakerGroups.CentreMembers[1], 1);
    EXPECT_EQ(SpeakerGroups.CentreMembers[2], 2);
    EXPECT_EQ(SpeakerGroups.CentreMembers[0], -1);
    EXPECT_EQ(SpeakerGroups.RearLeftActive, 0);
    EXPECT_EQ(SpeakerGroups.RearRightActive, -1);  // one member
    EXPECT_EQ(SpeakerGroups.RearRightMembers[5], 5);
    EXPECT_EQ(SpeakerGroups.SubPairActive, 0);
    EXPECT_EQ(SpeakerGroups.SubPairMembers[11], -1);  // the mono subwoofer is in no group
    EXPECT_EQ(SpeakerGroups.FrontLeftTypes[0], 2);
    EXPECT_EQ(SpeakerGroups.FrontLeftTypes[1], 3);
    EXPECT_EQ(SpeakerGroups.FrontLeftTypes[2], -1);
    EXPECT_EQ(SpeakerGroups.FrontLeftMembers[8], 8);
    EXPECT_EQ(SpeakerGroups.FrontRightTypes[0], 8);
}

TEST_F(SpeakerPositionsTest, SameGroupAndLinkedChannels) {
    // Only channels in one side's multi-way set count as one group; the full range, the opposite
    // side, the other pairs listed and channel 12 do not.
    Assign({1, 3, 6, 7, 13, 14, 19, 21, 22, 23, 0, 0});
    EXPECT_TRUE(IsSameSpeakerGroup(0, 1));
    EXPECT_FALSE(IsSameSpeakerGroup(0, 2));   // full range belongs to no group
    EXPECT_FALSE(IsSameSpeakerGroup(0, 3));   // the other side
    EXPECT_TRUE(IsSameSpeakerGroup(4, 5));
    EXPECT_FALSE(IsSameSpeakerGroup(6, 7));
    EXPECT_FALSE(IsSameSpeakerGroup(8, 9));   // subwoofers are not a same-group pair here
    EXPECT_FALSE(IsSameSpeakerGroup(10, 11));
    EXPECT_FALSE(IsSameSpeakerGroup(0, 12));

    // An identity table means no channel is linked, and mapping 7 to 3 makes both ends linked.
    // Index 12 is past the table. The identity is restored afterwards because the table is global.
    for (int c = 0; c < ChannelLinkCount; ++c) ChannelLinkTable[static_cast<std::size_t>(c)] = c;
    EXPECT_FALSE(IsChannelLinked(3));
    ChannelLinkTable[7] = 3;
    EXPECT_TRUE(IsChannelLinked(3));
    EXPECT_TRUE(IsChannelLinked(7));
    EXPECT_FALSE(IsChannelLinked(12));
    for (int c = 0; c < ChannelLinkCount; ++c) ChannelLinkTable[static_cast<std::size_t>(c)] = c;
}

TEST_F(SpeakerPositionsTest, MenuTexts) {
    EXPECT_STREQ(SpeakerPositionTextEn[0], "NULL");
    EXPECT_STREQ(SpeakerPositionTextEn[10], "Midrange Tweeter");
    EXPECT_STREQ(SpeakerPositionTextEn[24], "Subwoofer");
    EXPECT_STREQ(SpeakerPositionTextCn[22], "左超低");
    // A nonzero mirror entry must map back, so the mirror of a position's mirror is the position
    // itself.
    for (int p = 1; p <= 24; ++p) {
        const int m = SpeakerPositionMirror[static_cast<std::size_t>(p)];
        if (m != 0) {
            EXPECT_EQ(SpeakerPositionMirror[static_cast<std::size_t>(m)], p) << p;
        }
    }
}

}  // namespace
