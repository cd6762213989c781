// Link groups of the output tiles: the gestures of a tile's link button found, join, suspend,
// step back and leave groups; each writes the channel's table value in the groups' own value
// range and its link byte, which reaches the device with the channel's item 35.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "model/channel_links.h"
#include "model/link_groups.h"
#include "protocol/device_frame.h"
#include "support/model_world.h"

namespace {

// A LinkGroupHost that records each callback instead of driving tiles. It keeps highlights in a
// 12-slot array, EQ copies as (source, channel) pairs, selections in order, and tile syncs with
// their mask. SelectChannel also moves SelectedOutputChannel, so later gestures in the same script
// see the new selection.
class RecordingHost : public LinkGroupHost {
public:
    void SetHighlight(int c, bool on) override { highlighted[static_cast<std::size_t>(c)] = on; }
    bool IsHighlighted(int c) const override { return highlighted[static_cast<std::size_t>(c)]; }
    void CopyEqFrom(int s, int c) override { copies.emplace_back(s, c); }
    void SelectChannel(int c) override {
        SelectedOutputChannel = c;
        selects.push_back(c);
    }
    void SyncGroupTiles(int c, unsigned mask) override { syncs.emplace_back(c, mask); }
    // The tile's button is checked while its channel is an active member of a group, unless a
    // test says otherwise.
    bool IsLinkChecked(int c) const override {
        // A forcedCheck of 0 or more overrides the answer for forcedChannel only. This lets a test
        // show a checked button whose table value names no group.
        if (forcedCheck >= 0 && c == forcedChannel) return forcedCheck != 0;
        // An unlinked channel holds its own index 0..11, which GroupOfLinkValue maps to -1, so
        // only values in the groups' range count as checked.
        return GroupOfLinkValue(ChannelLinkTable[static_cast<std::size_t>(c)]) >= 0;
    }
    int forcedChannel = -1, forcedCheck = -1;

    std::array<bool, 12> highlighted{};
    std::vector<std::pair<int, int>> copies;
    std::vector<int> selects;
    std::vector<std::pair<int, unsigned>> syncs;
};

struct Step {
    int channel;
    unsigned gesture;
    bool edited = false;  // the editor changed the channel before this gesture
};

// Short names for the three gestures the scripts use. Any other code, such as 0x202, is refused.
constexpr unsigned Click = LinkGestureClick, Double = LinkGestureDoubleClick, Right = LinkGestureRightPress;

class LinkGroups : public ::testing::Test {
protected:
    void SetUp() override {
        // Draining up to the idle poll leaves the queue empty. Each test then reads only the
        // frames its own gestures queue.
        model = StartQuietModel();
        SelectedOutputChannel = 0;
        // Nothing pending from the start-up.
        while (!FrameView(model->NextCommand()).IsIdlePoll()) {}
    }

    LinkGestureResult Gesture(const Step& s) {
        // Marking the channel first lets the gesture code treat it as edited. The "edited while
        // suspended" script relies on this to make channel 3 join the selected group instead of
        // stepping back.
        if (s.edited) MarkChannelEdited(s.channel);
        return OnLinkButtonGesture(s.channel, s.gesture, host);
    }
    void Run(const std::vector<Step>& steps) {
        for (const Step& s : steps) Gesture(s);
    }
    // -1: the channel is no active member (its own index is its value).
    int GroupOf(int c) const {
        const int v = ChannelLinkTable[static_cast<std::size_t>(c)];
        if (GroupOfLinkValue(v) < 0) {
            EXPECT_EQ(v, c) << "a channel outside every group is unlinked";
            return -1;
        }
        return GroupOfLinkValue(v);
    }
    // Reads the channel's link byte from its row in the live image. The scripts expect group + 1,
    // and 0 for a channel in no group.
    int LinkByte(int c) const { return LiveParameterImage[OutputRowStart(c) + OutRow::LinkGroup]; }

    std::unique_ptr<CKTV_Data> model;
    RecordingHost host;
};

TEST_F(LinkGroups, GestureScripts) {
    // Each vector covers only the first n channels or groups of its case; later entries are not
    // checked. For example, "click joins the newest open group" runs 3 Click, then 1 Click. The
    // first click founds group 0 (mask 0b1000, open 1, founder 3). The second adds bit 1 (mask
    // 0b1010, count 2) and copies EQ from 3 to 1.
    struct Expected {
        std::vector<int> groups;      // group of channels 0..n-1 (-1 none)
        std::vector<int> counts;      // count of groups 0..n-1
        std::vector<int> masks;       // mask of groups 0..n-1
        std::vector<int> suspended;   // suspended flag of channels 0..n-1
        std::vector<std::pair<int, int>> copies;
        int selected;
        int open;
        int founder;
    };
    const struct {
        const char* name;
        int selected;
        std::vector<Step> steps;
        Expected expected;
    } cases[] = {
        {"right press on an unchecked button does nothing", 0, {{3, Right}},
         {{-1, -1, -1, -1}, {0}, {0}, {0, 0, 0, 0}, {}, 0, 0, -1}},
        {"click founds without selecting", 0, {{3, Click}},
         {{-1, -1, -1, 0}, {1}, {0b1000}, {0, 0, 0, 0}, {}, 0, 1, 3}},
        {"double click founds and selects", 0, {{3, Double}},
         {{-1, -1, -1, 0}, {1}, {0b1000}, {0, 0, 0, 0}, {}, 3, 1, 3}},
        {"click on the selected channel founds a new group, never joins the open one", 0,
         {{3, Click}, {0, Click}},
         {{1, -1, -1, 0}, {1, 1}, {0b1000, 0b0001}, {0, 0, 0, 0}, {}, 0, 1, 0}},
        {"click joins the selected channel's group", 0, {{0, Double}, {2, Click}},
         {{0, -1, 0, -1}, {2}, {0b0101}, {0, 0, 0, 0}, {{0, 2}}, 0, 1, 0}},
        {"click joins the newest open group", 0, {{3, Click}, {1, Click}},
         {{-1, 0, -1, 0}, {2}, {0b1010}, {0, 0, 0, 0}, {{3, 1}}, 0, 1, 3}},
        {"click on a member suspends it; the group stays", 0, {{0, Double}, {2, Click}, {2, Click}},
         {{0, -1, -1, -1}, {1}, {0b0101}, {0, 0, 1, 0}, {{0, 2}}, 0, 0, 0}},
        {"suspending the last member ends the group and every suspension in it", 0,
         {{0, Double}, {2, Click}, {2, Click}, {0, Click}},
         {{-1, -1, -1, -1}, {0}, {0}, {0, 0, 0, 0}, {{0, 2}}, 0, 0, 0}},
        {"a suspended channel steps back and copies from the lowest active member", 1,
         {{1, Double}, {3, Click}, {2, Click}, {3, Click}, {3, Click}},
         {{-1, 0, 0, 0}, {3}, {0b1110}, {0, 0, 0, 0}, {{1, 3}, {1, 2}, {1, 3}}, 1, 0, 1}},
        {"edited while suspended: it joins the selected group instead", 1,
         {{1, Double}, {3, Click}, {3, Click}, {5, Double}, {3, Click, true}},
         {{-1, 0, -1, 1, -1, 1}, {1, 2}, {0b000010, 0b101000}, {0, 0, 0, 0, 0, 0}, {{1, 3}, {5, 3}}, 5, 1, 5}},
        {"right press leaves for good", 0, {{0, Double}, {2, Click}, {2, Right}},
         {{0, -1, -1}, {1}, {0b001}, {0, 0, 0}, {{0, 2}}, 0, 0, 0}},
        {"double click on a member leaves and founds a new group", 0, {{0, Double}, {2, Click}, {2, Double}},
         {{0, -1, 1}, {1, 1}, {0b001, 0b100}, {0, 0, 0}, {{0, 2}}, 2, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from scratch: no groups, each table value back at its own index, link
        // bytes 0, its own selection and an empty host. Without this, one case's groups would leak
        // into the next.
        ResetLinkGroups();
        for (int i = 0; i < 12; ++i) {
            ChannelLinkTable[static_cast<std::size_t>(i)] = i;
            LiveParameterImage[OutputRowStart(i) + OutRow::LinkGroup] = 0;
        }
        SelectedOutputChannel = c.selected;
        host = RecordingHost{};
        Run(c.steps);
        const Expected& e = c.expected;
        for (std::size_t i = 0; i < e.groups.size(); ++i) {
            EXPECT_EQ(GroupOf(int(i)), e.groups[i]) << "channel " << i;
            EXPECT_EQ(LinkByte(int(i)), e.groups[i] + 1) << "link byte of channel " << i;
        }
        for (std::size_t g = 0; g < e.counts.size(); ++g) {
            EXPECT_EQ(LinkGroupTable.count[g], e.counts[g]) << "count of group " << g;
            // A group's used flag must be 1 exactly while its count is above zero.
            EXPECT_EQ(LinkGroupTable.used[g], e.counts[g] > 0 ? 1 : 0) << "used of group " << g;
            EXPECT_EQ(LinkGroupTable.mask[g], e.masks[g]) << "mask of group " << g;
        }
        for (std::size_t i = 0; i < e.suspended.size(); ++i)
            EXPECT_EQ(LinkGroupTable.suspended[i], e.suspended[i]) << "suspended " << i;
        EXPECT_EQ(host.copies, e.copies);
        EXPECT_EQ(SelectedOutputChannel, e.selected);
        EXPECT_EQ(LinkGroupOpen, e.open);
        // The founder is not cleared when a group ends. After "suspending the last member" it is
        // still 0, even though the group is gone and open is 0.
        EXPECT_EQ(LinkGroupFounder, e.founder);
    }
}

TEST_F(LinkGroups, TheLinkByteReachesTheDeviceWithItem35) {
    // Item 35 is ItemLimiter. The link byte rides in payload byte 7 of that channel's 8-byte
    // output frame, and group 0 goes out as 1.
    const auto r = Gesture({4, Click});
    EXPECT_TRUE(r.handled);
    EXPECT_TRUE(r.checked);
    EXPECT_EQ(r.colourGroup, 0);
    FrameView frame(model->NextCommand());
    ASSERT_FALSE(frame.IsIdlePoll());
    EXPECT_EQ(frame.Class(), ClassOutput);
    EXPECT_EQ(frame.Target(), 4);
    EXPECT_EQ(frame.Item(), ItemLimiter);
    ASSERT_EQ(frame.PayloadLength(), 8);
    EXPECT_EQ(frame.Payload()[7], 1) << "group 0 goes out as number 1";
    // The single gesture queues one frame and then the scan is idle again.
    EXPECT_TRUE(FrameView(model->NextCommand()).IsIdlePoll()) << "only channel 4 changed";

    // Suspending sends 0.
    Gesture({4, Click});
    FrameView again(model->NextCommand());
    EXPECT_EQ(again.Item(), ItemLimiter);
    EXPECT_EQ(again.Payload()[7], 0);
}

TEST_F(LinkGroups, ARefusedRightPressSendsNothing) {
    // Channel 6 is unchecked, so the right press is not handled and queues no frame.
    const auto r = Gesture({6, Right});
    EXPECT_FALSE(r.handled);
    EXPECT_TRUE(FrameView(model->NextCommand()).IsIdlePoll());
}

TEST_F(LinkGroups, GroupsNeverLinkWithUnlinkedChannelsOfTheSameNumber) {
    // Channel 5 founds group 0 and channel 7 group 1 (numbers 1 and 2): channels 1 and 2, which
    // keep their own indexes, are linked with nobody.
    Gesture({5, Click});
    // With channel 7 selected, its click founds group 1 rather than joining group 0, as in the
    // "click on the selected channel" script.
    SelectedOutputChannel = 7;
    Gesture({7, Click});
    for (int c : {1, 2, 5, 7}) EXPECT_FALSE(HasLinkedChannels(c)) << c;
    // A channel that left its group is linked with nobody either, not with channel 0.
    SelectedOutputChannel = 5;
    // Channel 5, the selection, is a member of group 0, so a click on channel 6 joins that group.
    Gesture({6, Click});
    EXPECT_TRUE(AreChannelsLinked(5, 6));
    // Leaving puts channel 6 back at its own index 6. That value is outside the groups' range, so
    // it shares nothing with channel 0's index.
    Gesture({6, Right});
    for (int c : {0, 6}) EXPECT_FALSE(HasLinkedChannels(c)) << c;
}

TEST_F(LinkGroups, FirstFreeGroupOrNoneWhenAllAreUsed) {
    // Returns the lowest group whose used flag is 0, or -1 once all twelve are in use.
    EXPECT_EQ(FindFreeLinkGroup(), 0);
    LinkGroupTable.used[0] = 1;
    EXPECT_EQ(FindFreeLinkGroup(), 1);
    LinkGroupTable.used.fill(1);
    EXPECT_EQ(FindFreeLinkGroup(), -1);
    // With every group in use a founding is refused: nothing changes, nothing is sent.
    const auto r = Gesture({9, Click});
    EXPECT_FALSE(r.handled);
    EXPECT_EQ(ChannelLinkTable[9], 9);
    EXPECT_TRUE(FrameView(model->NextCommand()).IsIdlePoll());
}

TEST_F(LinkGroups, BadChannelsAndGesturesChangeNothing) {
    for (int c : {-1, 12, 1000})
        EXPECT_FALSE(OnLinkButtonGesture(c, Click, host).handled) << c;
    // Channels outside 0..11 and an unknown gesture code are all refused without touching the
    // tables.
    EXPECT_FALSE(OnLinkButtonGesture(3, 0x202, host).handled);
    // A checked button whose table value names no group (a stale look): leaving still works.
    host.forcedChannel = 3;
    host.forcedCheck = 1;
    const auto r = OnLinkButtonGesture(3, Right, host);
    EXPECT_TRUE(r.handled);
    EXPECT_EQ(ChannelLinkTable[3], 3);
    for (int c = 0; c < 12; ++c) EXPECT_EQ(LinkGroupTable.count[std::size_t(c)], 0);
}

TEST_F(LinkGroups, ValueRangesStayApart) {
    for (int g = 0; g < 12; ++g) {
        // Group g maps to link byte g + 1 and has no mask, while an own index maps to no group and
        // byte 0. A single-bit mask value never equals its channel's index, so mask, group and
        // unlinked values cannot be mistaken for one another.
        EXPECT_EQ(GroupOfLinkValue(GroupLinkValue(g)), g);
        EXPECT_EQ(LinkByteOfValue(GroupLinkValue(g)), g + 1);
        EXPECT_EQ(MaskOfLinkValue(GroupLinkValue(g)), 0u);
    }
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(GroupOfLinkValue(c), -1);
        EXPECT_EQ(LinkByteOfValue(c), 0);
        EXPECT_NE(MaskLinkValue(1u << c), c);
    }
    EXPECT_EQ(MaskOfLinkValue(MaskLinkValue(0b1010)), 0b1010u);
    EXPECT_EQ(GroupOfLinkValue(MaskLinkValue(1)), -1);
}

TEST_F(LinkGroups, LeaveAndDissolveByMask) {
    // Channels 1, 3 and 6 share one mask; channel 9 is outside the dialog's eight.
    const unsigned group = 0b1001010;
    for (int c : {1, 3, 6}) {
        LinkMasks[std::size_t(c)] = group;
        ChannelLinkTable[std::size_t(c)] = MaskLinkValue(group);
    }
    SelectedOutputChannel = 1;
    host.highlighted.fill(true);
    LeaveLinkGroupByMask(3, host);
    EXPECT_EQ(LinkMasks[3], 0b1000u);
    EXPECT_EQ(LinkMasks[1], 0b1000010u);
    EXPECT_EQ(LinkMasks[6], 0b1000010u);
    EXPECT_TRUE(AreChannelsLinked(1, 6));
    EXPECT_FALSE(HasLinkedChannels(3));
    EXPECT_FALSE(host.highlighted[3]) << "the leaver loses its highlight";
    EXPECT_TRUE(host.highlighted[1]);
    EXPECT_EQ(host.syncs.size(), 3u);

    // Dissolving sets each member back to its own single bit. Only the selected channel 1 keeps
    // its highlight.
    DissolveLinkGroupByMask(1, host);
    for (int c : {1, 3, 6}) {
        EXPECT_EQ(LinkMasks[std::size_t(c)], 1u << c);
        EXPECT_FALSE(HasLinkedChannels(c));
    }
    EXPECT_TRUE(host.highlighted[1]) << "the selected channel keeps its highlight";
    EXPECT_FALSE(host.highlighted[6]);
}

TEST_F(LinkGroups, MaskTests) {
    EXPECT_FALSE(AnyOutsiderLinked(0));
    EXPECT_FALSE(AllEightInOneMask());
    // Bits 4 and 5 are set, so channel 4's mask names another channel while channel 5's table
    // still holds its own index.
    ChannelLinkTable[4] = MaskLinkValue(0b110000);
    EXPECT_TRUE(AnyOutsiderLinked(0));
    EXPECT_TRUE(TableMaskNamesOther(4));
    EXPECT_FALSE(TableMaskNamesOther(5));
    // AllEightInOneMask turns true only once channels 0..7 all hold the same full 0xFF mask.
    for (int c = 0; c < 8; ++c) ChannelLinkTable[std::size_t(c)] = MaskLinkValue(0xFF);
    EXPECT_TRUE(AllEightInOneMask());
}

}  // namespace
