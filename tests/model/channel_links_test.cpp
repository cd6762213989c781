// The link rule of the output channels and the copies of an edited value to the linked channels:
// exactly the channels whose link value equals the edited channel's are written, every other
// channel keeps every value.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "model/channel_links.h"
#include "model/filter.h"
#include "model/linked_copy.h"
#include "support/model_world.h"

namespace {

using LinkValues = std::array<int, 12>;

// Each entry equals its own index, so no two channels share a value and no channel is linked.
constexpr LinkValues Alone{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
// The left/right link writes the source's index into its partner's entry.
constexpr LinkValues LeftRight{0, 0, 2, 2, 4, 5, 6, 7, 8, 9, 10, 11};
// A group of three channels sharing a value no channel has as its own index.
constexpr LinkValues GroupOfThree{100, 100, 2, 3, 100, 5, 6, 7, 8, 9, 10, 11};
// Every channel in one group.
constexpr LinkValues Everything{7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};

// Writes straight into the global ChannelLinkTable; the fixture's SetUp does not set it, so each
// test sets the links it needs.
void SetLinks(const LinkValues& values) {
    for (std::size_t i = 0; i < values.size(); ++i) ChannelLinkTable[i] = values[i];
}

// The expected lists are ascending, so this comparison also checks that the set iterates in
// ascending order.
std::vector<int> ToVector(const ChannelSet& set) { return {set.begin(), set.end()}; }

class ChannelLinks : public ::testing::Test {
protected:
    void SetUp() override { model = StartQuietModel(); }
    // Drops the model after each test; the link table itself is left as the test set it.
    void TearDown() override { model.reset(); }
    std::unique_ptr<CKTV_Data> model;
};

// LinkedChannels excludes the channel itself, while LinkGroupOf includes it. With GroupOfThree,
// channel 1 gives linked {0, 4} and group {0, 1, 4}.
TEST_F(ChannelLinks, LinkedChannelsAreThoseOfEqualValue) {
    const struct {
        const char* name;
        LinkValues links;
        int channel;
        std::vector<int> linked;
    } cases[] = {
        {"alone", Alone, 3, {}},
        {"left/right source", LeftRight, 0, {1}},
        {"left/right target", LeftRight, 3, {2}},
        {"outside the pair", LeftRight, 4, {}},
        {"group member", GroupOfThree, 1, {0, 4}},
        {"beside the group", GroupOfThree, 2, {}},
        {"everything", Everything, 11, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const auto& c : cases) {
        // All cases share the one global table, which is overwritten at the start of each case.
        SetLinks(c.links);
        EXPECT_EQ(ToVector(LinkedChannels(c.channel)), c.linked) << c.name;
        EXPECT_EQ(HasLinkedChannels(c.channel), !c.linked.empty()) << c.name;
        // The expected group is the linked list plus the channel, sorted: with Everything, channel
        // 11 gives 0 through 11.
        std::vector<int> group = c.linked;
        group.push_back(c.channel);
        std::sort(group.begin(), group.end());
        EXPECT_EQ(ToVector(LinkGroupOf(c.channel)), group) << c.name;
        // Sharing its own value does not make a channel linked to itself.
        EXPECT_FALSE(AreChannelsLinked(c.channel, c.channel)) << c.name;
    }
}

TEST_F(ChannelLinks, ChannelsOutsideTheTableHaveNoLinks) {
    SetLinks(Everything);
    // The inputs go just past the end (12), well past it (24, 1000) and close to the smallest int.
    // With every channel in one group, a wrong lookup would find links.
    for (int c : {-1, 12, 24, 1000, -2147483647}) {
        EXPECT_TRUE(LinkedChannels(c).Empty()) << c;
        EXPECT_TRUE(LinkGroupOf(c).Empty()) << c;
        // Out-of-range channels give a null record rather than an error.
        EXPECT_EQ(LinkedRecord(c), nullptr) << c;
        EXPECT_FALSE(AreChannelsLinked(c, 0)) << c;
        EXPECT_FALSE(AreChannelsLinked(0, c)) << c;
    }
}

// What one filter value of a channel looks like, for comparing all twelve before and after.
struct Probe {
    std::function<int(CKTV_OutData&)> read;
};

// One edit under test: the value kind, its band (0 is passed for crossover edits), the value to
// write, how to write it on the selected channel's filter, and how to read it back from any
// channel.
struct Edit {
    const char* name;
    LinkedValue what;
    int band;
    int value;
    std::function<void(CFilter&, int)> setOnSelected;
    std::function<int(CKTV_OutData&)> read;
};

CFilter& Band(CKTV_OutData& r, int i) { return *r.GetBand(i); }

TEST_F(ChannelLinks, AnEditReachesExactlyTheLinkedChannels) {
    // Each value is chosen to differ from the starting state written below; the ASSERT_NE after
    // the snapshot enforces this.
    const std::vector<Edit> edits = {
        {"band frequency", LinkedValue::BandFrequency, 10, 1000, [](CFilter& f, int v) { f.SetFreq(v, true); },
         [](CKTV_OutData& r) { return Band(r, 10).GetFreq(); }},
        {"band Q", LinkedValue::BandQ, 3, 100, [](CFilter& f, int v) { f.SetBandwidthIndex(v); },
         [](CKTV_OutData& r) { return Band(r, 3).GetBandwidthIndex(); }},
        {"band gain", LinkedValue::BandGain, 30, 263, [](CFilter& f, int v) { f.SetGainSteps(v); },
         [](CKTV_OutData& r) { return Band(r, 30).GetGainSteps(); }},
        {"band bypass", LinkedValue::BandBypass, 0, 1, [](CFilter& f, int v) { f.SetBypass(v); },
         [](CKTV_OutData& r) { return Band(r, 0).IsBypassed(); }},
        {"high-pass frequency", LinkedValue::HighPassFrequency, 0, 315,
         [](CFilter& f, int v) { f.SetFreq(v, true); }, [](CKTV_OutData& r) { return r.GetHighPass()->GetFreq(); }},
        {"high-pass type", LinkedValue::HighPassType, 0, 2, [](CFilter& f, int v) { f.SetXoverType(v, true); },
         [](CKTV_OutData& r) { return r.GetHighPass()->GetXoverType(); }},
        {"high-pass slope", LinkedValue::HighPassSlope, 0, 5, [](CFilter& f, int v) { f.SetSlope(v, true); },
         [](CKTV_OutData& r) { return r.GetHighPass()->GetSlope(); }},
        {"low-pass frequency", LinkedValue::LowPassFrequency, 0, 4000, [](CFilter& f, int v) { f.SetFreq(v, true); },
         [](CKTV_OutData& r) { return r.GetLowPass()->GetFreq(); }},
        {"low-pass type", LinkedValue::LowPassType, 0, 1, [](CFilter& f, int v) { f.SetXoverType(v, true); },
         [](CKTV_OutData& r) { return r.GetLowPass()->GetXoverType(); }},
        {"low-pass slope", LinkedValue::LowPassSlope, 0, 8, [](CFilter& f, int v) { f.SetSlope(v, true); },
         [](CKTV_OutData& r) { return r.GetLowPass()->GetSlope(); }},
    };
    const struct {
        const char* name;
        LinkValues links;
        int selected;
        std::vector<int> changed;  // the selected channel first
    } states[] = {
        {"alone", Alone, 5, {5}},
        {"left/right pair", LeftRight, 3, {3, 2}},
        {"group of three", GroupOfThree, 1, {1, 0, 4}},
        {"everything", Everything, 6, {6, 0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11}},
    };
    // 10 edits times 4 link states gives 40 runs, each on a fresh model.
    for (const Edit& e : edits) {
        for (const auto& s : states) {
            // Replaces the fixture's model, so no run sees an earlier run's writes.
            model = StartQuietModel();
            SetLinks(s.links);
            // Every channel starts away from the edited value, and with a sound band to bypass.
            for (int c = 0; c < 12; ++c) {
                CKTV_OutData& r = *model->GetOutput(c);
                // Gain 150 is away from the flat 200, so band 0 is not bypassed by the gain rule
                // before the bypass edit.
                Band(r, 0).SetGainSteps(150);
                r.GetHighPass()->SetFreq(40, false);
                r.GetLowPass()->SetFreq(16000, false);
                r.GetHighPass()->SetXoverType(0, false);
                r.GetLowPass()->SetXoverType(0, false);
                r.GetHighPass()->SetSlope(1, false);
                r.GetLowPass()->SetSlope(1, false);
            }
            // Snapshot of every channel, so channels outside the group can be checked for exact
            // equality afterwards.
            std::array<int, 12> before{};
            for (int c = 0; c < 12; ++c) before[std::size_t(c)] = e.read(*model->GetOutput(c));
            ASSERT_NE(before[std::size_t(s.selected)], e.value) << e.name;

            CKTV_OutData& selected = *model->GetOutput(s.selected);
            // High-pass edits go to the selected channel's high-pass filter and low-pass edits to
            // its low-pass filter; band edits go to band e.band.
            CFilter& target = e.what == LinkedValue::HighPassFrequency || e.what == LinkedValue::HighPassType ||
                                      e.what == LinkedValue::HighPassSlope
                                  ? *selected.GetHighPass()
                              : e.what == LinkedValue::LowPassFrequency || e.what == LinkedValue::LowPassType ||
                                      e.what == LinkedValue::LowPassSlope
                                  ? *selected.GetLowPass()
                                  : Band(selected, e.band);
            // The selected channel is written here, not by CopyToLinked. The copy only has to
            // reach the other channels, yet the selected channel is still expected to hold the new
            // value.
            e.setOnSelected(target, e.value);
            CopyToLinked(s.selected, e.what, e.band, e.value);

            for (int c = 0; c < 12; ++c) {
                const bool changes = std::find(s.changed.begin(), s.changed.end(), c) != s.changed.end();
                const int now = e.read(*model->GetOutput(c));
                // Channels in the group must hold the new value; every other channel must keep the
                // value from the snapshot.
                if (changes) EXPECT_EQ(now, e.value) << e.name << ", " << s.name << ": channel " << c;
                else EXPECT_EQ(now, before[std::size_t(c)]) << e.name << ", " << s.name << ": untouched channel " << c;
            }
        }
    }
}

TEST_F(ChannelLinks, CopiesMarkTheLinkedChannelsForTheDevice) {
    SetLinks(GroupOfThree);
    // All twelve channels start at 800 Hz and have their dirty flags cleared. Afterwards exactly
    // group {0, 1, 4} should be dirty, and the other nine must not be.
    for (int c = 0; c < 12; ++c) model->GetOutput(c)->GetBand(10)->SetFreq(800, false);
    model->SetAllDirty(0);
    model->GetOutput(1)->GetBand(10)->SetFreq(1000, true);
    CopyToLinked(1, LinkedValue::BandFrequency, 10, 1000);
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(model->GetOutput(c)->GetBand(10)->IsDirty() != 0, c == 0 || c == 1 || c == 4) << c;
}

TEST_F(ChannelLinks, ABandOutsideTheEqualiserCopiesNothing) {
    SetLinks(Everything);
    const int hp = model->GetOutput(0)->GetHighPass()->GetFreq();
    const int lp = model->GetOutput(0)->GetLowPass()->GetFreq();
    // Indices outside 0..30, including 31 to 33 just past the equaliser, must not land on channel
    // 0's high-pass or low-pass filter.
    for (int band : {-1, 31, 32, 33, 400}) {
        CopyToLinked(1, LinkedValue::BandFrequency, band, 2500);
        CopyBandToLinked(1, band);
    }
    EXPECT_EQ(model->GetOutput(0)->GetHighPass()->GetFreq(), hp);
    EXPECT_EQ(model->GetOutput(0)->GetLowPass()->GetFreq(), lp);
}

TEST_F(ChannelLinks, ADraggedBandCopiesFrequencyQAndGainButNotTheBypass) {
    SetLinks(LeftRight);
    CKTV_OutData& s = *model->GetOutput(2);
    CKTV_OutData& mate = *model->GetOutput(3);
    mate.GetBand(4)->SetGainSteps(150);
    mate.GetBand(4)->SetBypass(1);  // the mate's own bypass stays
    s.GetBand(4)->SetFreq(1234, true);
    s.GetBand(4)->SetBandwidthIndex(77);
    s.GetBand(4)->SetGainSteps(230);
    // Under LeftRight, channel 4 links only to itself, so its band 4 must stay as it was.
    const int untouchedFreq = model->GetOutput(4)->GetBand(4)->GetFreq();

    // Copies frequency, Q and gain in one call, without a LinkedValue.
    CopyBandToLinked(2, 4);
    EXPECT_EQ(mate.GetBand(4)->GetFreq(), 1234);
    EXPECT_EQ(mate.GetBand(4)->GetBandwidthIndex(), 77);
    // A new gain lifts the mate's bypass only through the gain rule of the band itself.
    EXPECT_EQ(mate.GetBand(4)->GetGainSteps(), 230);
    EXPECT_EQ(model->GetOutput(4)->GetBand(4)->GetFreq(), untouchedFreq);
}

TEST_F(ChannelLinks, TheLimiterSetterCopiesToTheSameChannels) {
    SetLinks(GroupOfThree);
    // No CopyToLinked call is made: the setter on channel 4 alone must reach channels 0 and 1, and
    // no other channel.
    model->GetOutput(4)->SetLimiterThreshold(123);
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(model->GetOutput(c)->GetLimiterThreshold() == 123, c == 0 || c == 1 || c == 4) << c;
}

}  // namespace
