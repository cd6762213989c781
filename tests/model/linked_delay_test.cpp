// Delays of a linked speaker group follow each step of the selected channel's delay spin, by the
// spin's unit, and stay within 0..1920; unlinked groups and positions without a group move nobody.
#include <gtest/gtest.h>

#include "model/linked_delay.h"
#include "model/value_tables.h"
#include "support/model_world.h"

namespace {

class LinkedDelay : public ::testing::Test {
protected:
    void SetUp() override {
        model = StartQuietModel();
        // Front left: tweeter on 0, midrange on 1, woofer on 2; front right tweeter on 3;
        // centre tweeter on 4, full-range centre (no group) on 5; left/right subwoofers on 6, 7.
        const int positions[12] = {1, 2, 3, 7, 19, 21, 22, 23, 0, 0, 0, 0};
        InitSpeakerPositions();
        for (int c = 0; c < 12; ++c) SpeakerAssignment(c) = std::uint8_t(positions[c]);
        ApplyAssignedSpeakerPositions();
        SpeakerGroups.Rebuild();
        for (int c = 0; c < 12; ++c) model->GetOutput(c)->SetDelay(500);
    }
    int Delay(int c) { return model->GetOutput(c)->GetDelay(); }
    std::unique_ptr<CKTV_Data> model;
};

TEST_F(LinkedDelay, OneStepByUnit) {
    const struct {
        int delay, step, spin, expected;
    } cases[] = {
        {500, 1, DelaySpinMs, 501},
        {500, -1, DelaySpinMs, 499},
        {0, -1, DelaySpinMs, 0},
        {1920, 1, DelaySpinMs, 1920},
        {500, 1, DelaySpinCm, StepDelayByCentimetre(500, 1)},
        {500, -1, DelaySpinInch, StepDelayByInch(500, -1)},
        {0, -1, DelaySpinCm, 0},
        {1920, 1, DelaySpinInch, 1920},
        {500, 1, 2828, 500},  // not one of the three delay spins
        // Values the device sent out of range step from the nearest end.
        {5000, 1, DelaySpinMs, 1920},
        {-30, -1, DelaySpinMs, 0},
        {32767, -1, DelaySpinCm, StepDelayByCentimetre(1920, -1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinkedDelayAfterStep(c.delay, c.step, c.spin), c.expected)
            << c.delay << " " << c.step << " " << c.spin;
    EXPECT_GT(StepDelayByCentimetre(500, 1), 500);
    EXPECT_LT(StepDelayByInch(500, -1), 500);
}

TEST_F(LinkedDelay, OnlyALinkedGroupFollows) {
    // Not linked yet: nobody moves.
    EXPECT_EQ(StepLinkedDelays(*model, 0, 1, DelaySpinMs), 0);
    for (int c = 0; c < 12; ++c) EXPECT_EQ(Delay(c), 500) << c;

    SpeakerGroups.FrontLeftActive = 1;
    EXPECT_EQ(StepLinkedDelays(*model, 0, 1, DelaySpinMs), 2);
    for (int c = 0; c < 12; ++c) EXPECT_EQ(Delay(c), c == 1 || c == 2 ? 501 : 500) << c;

    // The steps follow the unit, and the selected channel itself is the spin's own business.
    EXPECT_EQ(StepLinkedDelays(*model, 2, -1, DelaySpinCm), 2);
    EXPECT_EQ(Delay(0), StepDelayByCentimetre(500, -1));
    EXPECT_EQ(Delay(1), StepDelayByCentimetre(501, -1));
    EXPECT_EQ(Delay(2), 501);
}

TEST_F(LinkedDelay, PositionsWithoutAGroupAndBadChannelsMoveNobody) {
    SpeakerGroups.CentreActive = 1;
    SpeakerGroups.SubPairActive = 1;
    for (int s : {5, 8, -1, 12, 99}) EXPECT_EQ(StepLinkedDelays(*model, s, 1, DelaySpinMs), 0) << s;
    // The centre tweeter's group has one member here, the subwoofers two.
    EXPECT_EQ(StepLinkedDelays(*model, 4, 1, DelaySpinMs), 0);
    EXPECT_EQ(StepLinkedDelays(*model, 6, 1, DelaySpinMs), 1);
    EXPECT_EQ(Delay(7), 501);
}

TEST_F(LinkedDelay, MembersStayWithinRange) {
    SpeakerGroups.FrontLeftActive = 1;
    model->GetOutput(1)->SetDelay(0);
    model->GetOutput(2)->SetDelay(1920);
    EXPECT_EQ(StepLinkedDelays(*model, 0, -1, DelaySpinMs), 0 + 1);  // only channel 2 can go down
    EXPECT_EQ(Delay(1), 0);
    EXPECT_EQ(Delay(2), 1919);
    model->GetOutput(2)->SetDelay(1920);
    EXPECT_EQ(StepLinkedDelays(*model, 0, 1, DelaySpinInch), 1);
    EXPECT_EQ(Delay(2), 1920);
    EXPECT_GT(Delay(1), 0);
}

}  // namespace
