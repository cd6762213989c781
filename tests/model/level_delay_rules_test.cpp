// The level-and-delay page's rules: its focus order, the diagram's places and the delay steps of
// linked speaker groups in the page's display unit.
#include <gtest/gtest.h>

#include <set>

#include "model/level_delay_rules.h"
#include "model/linked_delay.h"
#include "model/speaker_positions.h"
#include "model/value_tables.h"
#include "support/model_world.h"

namespace {

TEST(LevelFocus, StepsOverHiddenControls) {
    // Input columns 4 and 5 and the delay edits of empty places are hidden.
    const std::set<int> hidden{3004, 3005, 6001, 6002, 6014, 3037};
    auto visible = [&](int id) { return hidden.count(id) == 0; };
    const struct {
        int from, dir, to;
    } cases[] = {
        {2568, FocusRight, 3000}, {3003, FocusRight, 6000}, {6000, FocusRight, 6003},
        {3036, FocusRight, 2568},  // the last visible one wraps to the master edit
        {4460, FocusRight, 3000},  // outside the order: counts from the master edit
        {2568, FocusLeft, 3036},   // left from the first: the last visible one
        {6003, FocusLeft, 6000},   {3000, FocusLeft, 2568},
        {4460, FocusLeft, 3036},   // outside the order: the last visible one
        {3001, 0, 3001},
    };
    for (const auto& c : cases) EXPECT_EQ(LevelFocusStep(c.from, c.dir, visible), c.to) << c.from << " " << c.dir;
    // A whole ring to the right visits each visible control once.
    int id = 2568, steps = 0;
    do {
        id = LevelFocusStep(id, FocusRight, visible);
        ++steps;
    } while (id != 2568 && steps < 100);
    EXPECT_EQ(steps, LevelFocusCount - int(hidden.size()));
}

TEST(LevelDiagram, PlacesAndIcons) {
    const struct {
        int p, edit, icon;
    } cases[] = {{1, 0, 6040}, {2, 1, 6041}, {6, 1, 6045}, {3, 2, 6042}, {7, 3, 6046}, {12, 4, 6051},
                 {9, 5, 6048},  {13, 8, 6055}, {15, 9, 6057}, {16, 10, 6058}, {18, 11, 6060}, {19, 6, 6052},
                 {21, 7, 6054}, {22, 12, 6061}, {23, 13, 6062}, {24, 14, 6063}, {0, -1, 0}, {25, -1, 0}, {-3, -1, 0}};
    for (const auto& c : cases) {
        const DiagramPlace place = DiagramPlaceOf(c.p);
        EXPECT_EQ(place.edit, c.edit) << c.p;
        EXPECT_EQ(place.icon, c.icon) << c.p;
        if (c.icon) {
            EXPECT_EQ(PositionOfIcon(c.icon), c.p);
        }
    }
    // Every icon stands for exactly one position.
    std::set<int> icons;
    for (int p = 1; p <= 24; ++p) icons.insert(DiagramPlaceOf(p).icon);
    EXPECT_EQ(icons.size(), 24u);
    EXPECT_EQ(*icons.begin(), 6040);
    EXPECT_EQ(*icons.rbegin(), 6063);
    EXPECT_EQ(PositionOfIcon(6800), 0);
}

TEST(LevelDiagram, GroupsAndTheirToggles) {
    // Every position of a linkable group, and the places that step alone.
    const struct {
        int p;
        bool grouped;
        DiagramGroup group;
    } positions[] = {
        {1, true, DiagramGroup::FrontLeft},   {5, true, DiagramGroup::FrontLeft},  {6, false, {}},
        {7, true, DiagramGroup::FrontRight},  {11, true, DiagramGroup::FrontRight}, {12, false, {}},
        {13, true, DiagramGroup::RearLeft},   {14, true, DiagramGroup::RearLeft},  {15, false, {}},
        {16, true, DiagramGroup::RearRight},  {17, true, DiagramGroup::RearRight}, {18, false, {}},
        {19, true, DiagramGroup::Centre},     {20, true, DiagramGroup::Centre},    {21, false, {}},
        {22, true, DiagramGroup::Subwoofers}, {23, true, DiagramGroup::Subwoofers}, {24, false, {}},
        {0, false, {}},                       {25, false, {}},                     {-1, false, {}},
    };
    for (const auto& c : positions) {
        DiagramGroup g = DiagramGroup::Centre;
        EXPECT_EQ(DiagramGroupOfPosition(c.p, g), c.grouped) << c.p;
        if (c.grouped) {
            EXPECT_EQ(g, c.group) << c.p;
        }
    }
    // Twelve toggles, each of one group; the front groups have one per kind, the others one.
    std::set<int> ids;
    for (int g = 0; g < DiagramGroupCount; ++g) {
        const auto group = static_cast<DiagramGroup>(g);
        const bool front = group == DiagramGroup::FrontLeft || group == DiagramGroup::FrontRight;
        for (int kind = 0; kind <= 5; ++kind) {
            const int id = LinkToggleOf(group, kind);
            if (front && (kind < 1 || kind > 4)) {
                EXPECT_EQ(id, 0) << g << " " << kind;
                continue;
            }
            ASSERT_GE(id, 6800);
            ASSERT_LE(id, 6811);
            ids.insert(id);
            DiagramGroup back = DiagramGroup::Centre;
            EXPECT_TRUE(GroupOfLinkToggle(id, back));
            EXPECT_EQ(back, group);
            EXPECT_EQ(LinkToggleImage(id) % 10, 0);
        }
    }
    EXPECT_EQ(ids.size(), 12u);
    EXPECT_EQ(LinkToggleOf(DiagramGroup::FrontLeft, 4), 6800);
    EXPECT_EQ(LinkToggleOf(DiagramGroup::FrontRight, 1), 6805);
    DiagramGroup none;
    EXPECT_FALSE(GroupOfLinkToggle(6812, none));
    EXPECT_EQ(LinkToggleImage(6040), 0);
}

TEST(LevelPage, ButtonPictures) {
    using Six = std::array<int, 6>;
    // normal, hover, pressed, then the three checked looks: pressed, or dark while the flag is set.
    EXPECT_EQ(SourceButtonBitmaps(0, false, false), (Six{4810, 4820, 4830, 4830, 4830, 4830}));
    EXPECT_EQ(SourceButtonBitmaps(5, false, true), (Six{4815, 4825, 4835, 4845, 4845, 4845}));
    EXPECT_EQ(SourceButtonBitmaps(2, true, false), (Six{4852, 4862, 4872, 4872, 4872, 4872}));
    EXPECT_EQ(SourceButtonBitmaps(3, true, true), (Six{4853, 4863, 4873, 4883, 4883, 4883}));
    EXPECT_EQ(SourceButtonBitmaps(6, false, false), Six{});
    EXPECT_EQ(SourceButtonBitmaps(-1, true, false), Six{});
    EXPECT_EQ(PositionLabelBitmap(0, false), 4200);
    EXPECT_EQ(PositionLabelBitmap(24, true), 4254);
    EXPECT_EQ(PositionLabelBitmap(99, true), 4230) << "a position the device should not send: blank";
    EXPECT_EQ(UnitButtonBitmaps(3, true), (std::array<int, 3>{4336, 4337, 4338}));
    EXPECT_EQ(UnitButtonBitmaps(0, false), (std::array<int, 3>{4320, 4321, 4322}));
    EXPECT_EQ(MasterSwitchBitmaps(true)[0], 4900);
    EXPECT_EQ(PolarityDisabledBitmaps(false), (std::array<int, 2>{4378, 4379}));
}

class LinkedDelayInUnit : public ::testing::Test {
protected:
    void SetUp() override {
        model = StartQuietModel();
        // Front left tweeter 0, midrange 1, woofer 2; front left full range would be 6 (none);
        // centre full range on 3; mono subwoofer on 5; rear left tweeter 6, woofer 7.
        const int positions[12] = {1, 2, 3, 21, 0, 24, 13, 14, 0, 0, 0, 0};
        InitSpeakerPositions();
        for (int c = 0; c < 12; ++c) SpeakerAssignment(c) = std::uint8_t(positions[c]);
        ApplyAssignedSpeakerPositions();
        SpeakerGroups.Rebuild();
        SpeakerGroups.FrontLeftActive = 1;
        SpeakerGroups.RearLeftActive = 1;
    }
    std::unique_ptr<CKTV_Data> model;
};

TEST_F(LinkedDelayInUnit, MembersFollowInTheUnitAndStayInRange) {
    const struct {
        int unit, delta, mate, expected;
    } cases[] = {
        {0, 1, 500, 501},  {0, -1, 500, 499},  {0, -1, 0, 0},   {0, 1, 1920, 1920},
        {1, 1, 500, StepDelayByCentimetre(500, 1)}, {1, -1, 0, 0}, {2, -1, 500, StepDelayByInch(500, -1)},
        {2, 1, 1920, 1920},
    };
    for (const auto& c : cases) {
        for (int ch : {1, 2}) model->GetOutput(ch)->SetDelay(std::int16_t(c.mate));
        std::vector<std::pair<int, int>> heard;
        StepLinkedDelaysInUnit(*model, 0, c.delta, c.unit, [&](int ch, int d) { heard.emplace_back(ch, d); });
        for (int ch : {1, 2}) EXPECT_EQ(model->GetOutput(ch)->GetDelay(), c.expected) << c.unit << " " << c.delta;
        EXPECT_EQ(heard.size(), c.expected == c.mate ? 0u : 2u);
    }
}

TEST_F(LinkedDelayInUnit, PositionsWithoutAGroupMoveNobody) {
    for (int c = 0; c < 12; ++c) model->GetOutput(c)->SetDelay(700);
    for (int s : {3, 5, 4}) EXPECT_EQ(StepLinkedDelaysInUnit(*model, s, 1, 0), 0) << s;
    SpeakerGroups.FrontLeftActive = 0;
    EXPECT_EQ(StepLinkedDelaysInUnit(*model, 0, 1, 0), 0) << "an unlinked group moves only the stepped channel";
    EXPECT_EQ(StepLinkedDelaysInUnit(*model, 6, 1, 0), 1) << "the rear left pair";
    for (int c = 0; c < 12; ++c) EXPECT_EQ(model->GetOutput(c)->GetDelay(), c == 7 ? 701 : 700) << c;
}

}  // namespace
