// The link-settings dialog's working part: groups found in the tiles' masks, the two lists, moves
// with the question about unselected group mates, undo, and the masks and message of OK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/joint_groups.h"
#include "model/shared_state.h"

namespace {

using Masks = std::array<unsigned, JointChannelCount>;

// Channel numbers 1..8 as the user sees them, to bits.
unsigned Bits(std::initializer_list<int> channels) {
    // Channel 1 is bit 0, so Bits({3, 5, 6}) is 4 + 16 + 32 = 52.
    unsigned m = 0;
    for (int ch : channels) m |= 1u << (ch - 1);
    return m;
}

// Each channel's mask names only itself, which means no links at all. Index 2 (channel 3), for
// example, holds 4.
Masks OwnBits() {
    Masks m{};
    for (int c = 0; c < JointChannelCount; ++c) m[std::size_t(c)] = 1u << c;
    return m;
}

// Each row becomes "number:name". The number is the row's own text: a group number in the relation
// list and a row position in the operable list.
std::vector<std::string> Names(const JointDebugSession& s, const std::vector<JointRow>& rows) {
    std::vector<std::string> out;
    for (const JointRow& r : rows) out.push_back(r.number + ":" + s.ChannelName(r.channel));
    return out;
}

// Rows of the operable list that show the given channel numbers.
std::vector<int> RowsOf(const JointDebugSession& s, std::initializer_list<int> channels) {
    std::vector<int> rows;
    // Row indexes change after every move, so they are looked up in the list as it stands now. A
    // channel that is not in the list adds no row.
    for (int ch : channels)
        for (std::size_t r = 0; r < s.Operable().size(); ++r)
            if (s.Operable()[r].channel == ch - 1) rows.push_back(int(r));
    return rows;
}

// Records every question the session asks and gives each one the same answer, so tests can count
// the questions and pick yes or no.
struct Asked {
    std::vector<std::string> questions;
    bool answer = false;
    // The callback captures this, so the Asked object must outlive the move it is passed to.
    JointDebugSession::AskMates Ask() {
        return [this](const std::string& q) {
            questions.push_back(q);
            return answer;
        };
    }
};

TEST(JointGroups, NewGroupOfUnlinkedChannels) {
    JointDebugSession s;
    // The second argument is the zero-based owner channel. The owner alone opens the relation list
    // as group 1.
    s.Open(JointMode::NewGroup, 2, OwnBits(), 0);  // owner: channel 3
    EXPECT_EQ(Names(s, s.Relation()), (std::vector<std::string>{"1:Channel3"}));
    s.SelectOperable(RowsOf(s, {5, 6}));
    Asked asked;
    s.MoveToNewGroup(asked.Ask());
    EXPECT_TRUE(asked.questions.empty());
    EXPECT_EQ(Names(s, s.Relation()), (std::vector<std::string>{"1:Channel3", "1:Channel5", "1:Channel6"}));
    // After the move, the remaining channels are renumbered 1 to 5 by their position in the list.
    EXPECT_EQ(Names(s, s.Operable()),
              (std::vector<std::string>{"1:Channel1", "2:Channel2", "3:Channel4", "4:Channel7", "5:Channel8"}));
    const JointOutcome ok = s.Ok();
    ASSERT_TRUE(ok.apply);
    // Every member of the new group gets the same mask, Bits({3, 5, 6}) = 52. Every other channel
    // keeps only its own bit.
    for (int ch : {3, 5, 6}) EXPECT_EQ(ok.masks[std::size_t(ch - 1)], Bits({3, 5, 6})) << ch;
    for (int ch : {1, 2, 4, 7, 8}) EXPECT_EQ(ok.masks[std::size_t(ch - 1)], Bits({ch})) << ch;
    EXPECT_EQ(ok.wParam, 2);
    EXPECT_EQ(ok.lParam, 0);
}

TEST(JointGroups, NewGroupAsksAboutUnselectedMates) {
    Masks masks = OwnBits();
    // Both masks are 16 + 64 = 80, so each of channels 5 and 7 names the other.
    masks[4] = masks[6] = Bits({5, 7});  // channels 5 and 7 linked
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        JointDebugSession s;
        s.Open(JointMode::NewGroup, 2, masks, 0);
        s.SelectOperable(RowsOf(s, {5}));
        Asked asked;
        asked.answer = yes;
        s.MoveToNewGroup(asked.Ask());
        ASSERT_EQ(asked.questions.size(), 1u);
        // The question names the selected channel first and its unselected mate second.
        EXPECT_EQ(asked.questions[0], "Channel5与Channel7  joint debugging, whether to add unselected joint debugging item?");
        const JointOutcome ok = s.Ok();
        if (yes) {
            EXPECT_EQ(Names(s, s.Relation()), (std::vector<std::string>{"1:Channel3", "1:Channel5", "1:Channel7"}));
            EXPECT_EQ(ok.masks[6], Bits({3, 5, 7}));
        } else {
            EXPECT_EQ(Names(s, s.Relation()), (std::vector<std::string>{"1:Channel3", "1:Channel5"}));
            EXPECT_EQ(ok.masks[4], Bits({3, 5}));
            EXPECT_EQ(ok.masks[6], Bits({7})) << "channel 7 loses channel 5";
        }
    }
}

TEST(JointGroups, JoinAnotherGroup) {
    Masks masks = OwnBits();
    // Channels 1 and 2 form group 1, and channels 4 and 6 form group 2. The owner, channel 1, sits
    // in group 1.
    masks[0] = masks[1] = Bits({1, 2});
    masks[3] = masks[5] = Bits({4, 6});
    JointDebugSession s;
    s.Open(JointMode::JoinGroup, 0, masks, 0);
    EXPECT_TRUE(s.Group(1).IsMember(0) && s.Group(1).IsMember(1));
    EXPECT_TRUE(s.Group(2).IsMember(3) && s.Group(2).IsMember(5));
    EXPECT_EQ(Names(s, s.Operable()), (std::vector<std::string>{"1:Channel1", "2:Channel2"}));
    EXPECT_EQ(Names(s, s.Relation()), (std::vector<std::string>{"2:Channel4", "2:Channel6"}));
    // Only group 2 gets a button here: group 1 is the owner's own group, and groups 3 and 4 are
    // empty.
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(s.GroupShown(n), n == 2) << n;

    s.SelectOperable(RowsOf(s, {2}));
    Asked asked;
    s.MoveToGroup(2, asked.Ask());
    ASSERT_EQ(asked.questions.size(), 1u);
    // The answer stays false, so channel 1 is asked about but left behind.
    EXPECT_EQ(asked.questions[0].substr(0, 20), "Channel2与Channel1 ");
    EXPECT_EQ(Names(s, s.Relation()), (std::vector<std::string>{"2:Channel2", "2:Channel4", "2:Channel6"}));
    const JointOutcome ok = s.Ok();
    ASSERT_TRUE(ok.apply);
    for (int ch : {2, 4, 6}) EXPECT_EQ(ok.masks[std::size_t(ch - 1)], Bits({2, 4, 6})) << ch;
    EXPECT_EQ(ok.masks[0], Bits({1})) << "channel 1 loses channel 2";
    EXPECT_EQ(ok.wParam, 3) << "channel 4, the first of group 2";
    // In this test, lParam is 1 in JoinGroup mode; in NewGroup mode it was 0.
    EXPECT_EQ(ok.lParam, 1);
}

TEST(JointGroups, JoinWithoutAButtonChangesNothing) {
    Masks masks = OwnBits();
    masks[0] = masks[1] = Bits({1, 2});
    JointDebugSession s;
    s.Open(JointMode::JoinGroup, 0, masks, 0);
    s.SelectOperable({0});
    // The row is selected, but OK still reports nothing to apply.
    s.MoveToNewGroup({});  // hidden in this mode: only notes a move
    EXPECT_FALSE(s.Ok().apply);
}

TEST(JointGroups, UndoRestoresTheOpeningLists) {
    JointDebugSession s;
    // With the last argument set to 1, channels are named "通道N" instead of "ChannelN".
    s.Open(JointMode::NewGroup, 0, OwnBits(), 1);
    const auto operable = s.Operable();
    const auto relation = s.Relation();
    EXPECT_EQ(s.ChannelName(0), "通道1");
    s.SelectOperable({0, 2});
    // Channels 1 and 3 have no mates under OwnBits, so no question comes and an empty callback is
    // enough.
    s.MoveToNewGroup({});
    EXPECT_NE(s.Operable(), operable);
    // Undo puts back both opening lists and clears Moved.
    s.UndoMoves();
    EXPECT_EQ(s.Operable(), operable);
    EXPECT_EQ(s.Relation(), relation);
    EXPECT_FALSE(s.Moved());
    // Nothing flagged: a move changes nothing.
    s.MoveToNewGroup({});
    EXPECT_EQ(s.Operable(), operable);
    EXPECT_FALSE(s.Moved());
}

TEST(JointGroups, MasksThatDoNotNameEachOtherBackMakeAtMostFourGroups) {
    // Channels 1..5 each name channel 8, which names nobody back: five would-be groups.
    Masks masks = OwnBits();
    // Each mask is its own bit plus 128, the bit for channel 8.
    for (int ch = 1; ch <= 5; ++ch) masks[std::size_t(ch - 1)] = Bits({ch, 8});
    JointDebugSession s;
    s.Open(JointMode::JoinGroup, 6, masks, 0);
    // Groups are numbered in channel order, so channels 1 to 4 take the four groups and channel 8
    // joins each of them.
    for (int n = 1; n <= 4; ++n) EXPECT_TRUE(s.Group(n).IsMember(n - 1)) << n;
    // The argument is the zero-based channel index. A result of 0 means the channel has no group.
    EXPECT_EQ(s.GroupNumberOf(4), 0) << "channel 5 is left without a group";
    EXPECT_TRUE(s.Group(4).IsMember(7));
    // Channel 5 is linked but groupless: it stands in the relation list under 0, no button for it.
    bool found = false;
    for (const JointRow& r : s.Relation()) found = found || (r.channel == 4 && r.number == "0");
    EXPECT_TRUE(found);
    // All four buttons show, because the owner, channel 7, belongs to none of the groups.
    for (int n = 1; n <= 4; ++n) EXPECT_TRUE(s.GroupShown(n)) << n;
}

TEST(JointGroups, GroupRecordOperations) {
    JointGroup g;
    g.SetMember(1);
    // Only indexes 0 to 7 are accepted, so 8 and -1 leave the group unchanged.
    g.SetMember(8);   // outside: ignored
    g.SetMember(-1);
    EXPECT_TRUE(g.IsMember(1));
    EXPECT_FALSE(g.IsMember(8));
    EXPECT_TRUE(g.HasMembers());
    g.Describe(false);
    // Describe(false) writes member index 1 as "channel2", followed by a space.
    EXPECT_EQ(g.text, "channel2 ");
    g.Reset();
    EXPECT_FALSE(g.HasMembers());
    EXPECT_TRUE(g.text.empty());
}

}  // namespace
