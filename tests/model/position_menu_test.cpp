// The tile's speaker-position menu: entry states from a snapshot taken as if the channel held no
// position, and which picks ask for a change.
#include <gtest/gtest.h>

#include "model/position_menu.h"
#include "support/model_world.h"

namespace {

void Assign(const std::array<int, 12>& positions) {
    InitSpeakerPositions();
    for (int c = 0; c < 12; ++c) SpeakerAssignment(c) = std::uint8_t(positions[std::size_t(c)]);
    ApplyAssignedSpeakerPositions();
}

TEST(PositionMenu, StatesFromTheSnapshot) {
    ResetModelWorld();
    // Channel 0 front left tweeter, channel 1 front left woofer, channel 2 nothing.
    Assign({1, 3, 0, 22, 0, 0, 0, 0, 0, 0, 0, 0});
    const auto before = SpeakerPositionState;
    const SpeakerStateSnapshot snap = PositionMenuSnapshot(0);
    EXPECT_EQ(SpeakerPositionState, before) << "looking changes nothing";
    const auto items = PositionMenuStates(snap, 0);
    EXPECT_EQ(items[0], (PositionItemState{1, 0})) << "NULL always enabled";
    EXPECT_EQ(items[1], (PositionItemState{1, 1})) << "own position checked and enabled";
    EXPECT_EQ(items[3], (PositionItemState{0, 1})) << "taken by channel 1";
    EXPECT_EQ(items[22], (PositionItemState{0, 1})) << "taken by channel 3";
    for (int k = 1; k <= SpeakerPositionMax; ++k) {
        const auto s = snap[std::size_t(k)];
        if (k == 1) continue;
        const PositionItemState expected = s == PositionUnavailable ? PositionItemState{0, 0}
                                           : s == PositionTaken     ? PositionItemState{0, 1}
                                           : s == PositionFree      ? PositionItemState{1, 0}
                                                                    : PositionItemState{};
        EXPECT_EQ(items[std::size_t(k)], expected) << k;
    }
    // The channel's own choice does not block what it would block for the others: with channel 0
    // treated as empty, position 1 itself is free in the snapshot.
    EXPECT_EQ(snap[1], PositionFree);

    // A channel without a position: NULL checked.
    const auto empty = PositionMenuStates(PositionMenuSnapshot(2), 2);
    EXPECT_EQ(empty[0], (PositionItemState{1, 1}));
}

TEST(PositionMenu, StrangeStatesAreLeftAlone) {
    SpeakerStateSnapshot snap{};
    snap.fill(0);
    snap[5] = 7;
    snap[SpeakerAssignmentOffset + 4] = 200;  // a position the device cannot mean
    const auto items = PositionMenuStates(snap, 4);
    EXPECT_EQ(items[5], PositionItemState{});
    EXPECT_EQ(items[0], (PositionItemState{1, 0}));
    for (int c : {-1, 12}) {
        const auto none = PositionMenuStates(snap, c);
        EXPECT_EQ(none[0], (PositionItemState{1, 0})) << c;
    }
}

TEST(PositionMenu, OnlyAnotherPositionIsAChange) {
    ResetModelWorld();
    Assign({1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const struct {
        int channel, k;
        bool change;
    } cases[] = {{0, 1, false}, {0, 0, true}, {0, 2, true}, {2, 0, false}, {2, 24, true},
                 {0, 25, false}, {0, -1, false}, {12, 3, false}, {-1, 3, false}};
    for (const auto& c : cases) EXPECT_EQ(IsPositionChange(c.channel, c.k), c.change) << c.channel << " " << c.k;
}

}  // namespace
