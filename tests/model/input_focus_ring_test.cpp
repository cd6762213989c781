#include "model/input_focus_ring.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    int id, direction;
    bool graphic;
    int next, band;
};

const Case Steps[] = {
    // Graphic mode: the gain row only, wrapping at both ends.
    {3650, FocusRight, true, 3651, 1},  {3664, FocusRight, true, 3650, 0},  {3650, FocusLeft, true, 3664, 14},
    {3657, FocusLeft, true, 3656, 6},   {3649, FocusRight, true, 3650, 0},  {3550, FocusRight, true, 0, -1},
    // Parametric mode: the rows follow each other.
    {3564, FocusRight, false, 3600, 0}, {3614, FocusRight, false, 3650, 0}, {3664, FocusRight, false, 3550, 0},
    {3550, FocusLeft, false, 3664, 14}, {3600, FocusLeft, false, 3564, 14}, {3650, FocusLeft, false, 3614, 14},
    {3605, FocusRight, false, 3606, 6}, {3549, FocusRight, false, 3550, 0},
    // Nothing outside the ring or in another direction; the hidden bands are never reached.
    {3565, FocusRight, false, 0, -1},   {3665, FocusLeft, true, 0, -1},     {3650, 38, false, 0, -1},
    {3580, FocusLeft, false, 0, -1},
};

TEST(InputFocusRing, StepsByModeAndDirection)
{
    for (const Case& c : Steps) {
        const InputFocusMove m = InputFocusStep(c.id, c.direction, c.graphic);
        EXPECT_EQ(m.next, c.next) << c.id << " " << c.direction << " " << c.graphic;
        EXPECT_EQ(m.band, c.band) << c.id << " " << c.direction << " " << c.graphic;
    }
}

TEST(InputFocusRing, EnterWalksEachBandsEditsThenTheNextBand)
{
    const int walk[][3] = {{3550, 3600, 0}, {3600, 3650, 0}, {3650, 3551, 1}, {3613, 3663, 13}, {3664, 3550, 0}};
    for (const auto& w : walk) {
        const InputFocusMove m = InputFocusNext(w[0]);
        EXPECT_EQ(m.next, w[1]) << w[0];
        EXPECT_EQ(m.band, w[2]) << w[0];
    }
    EXPECT_EQ(InputFocusNext(3565).next, 0);
    // Forty-five steps right go round the whole parametric ring once.
    int id = 3550;
    for (int k = 0; k < 45; ++k) id = InputFocusStep(id, FocusRight, false).next;
    EXPECT_EQ(id, 3550);
}

}  // namespace
