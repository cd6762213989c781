#include "model/input_source_panel.h"

#include <gtest/gtest.h>

namespace {

using namespace input_panel;

// One row per (layout, source): the button that marks it, the button a click unchecks while it is
// current, and the AUX buttons the layout shows.
struct Row {
    int layout, source, marked, cleared;
};
const Row Rows[] = {
    {0, 0, Digital, Digital},   {1, 0, Digital, Digital},       {2, 0, Digital, Digital},
    {0, 1, HighLevel, HighLevel}, {1, 1, HighLevel, HighLevel}, {2, 1, HighLevel, HighLevel},
    {0, 2, Bluetooth, Bluetooth}, {1, 2, Bluetooth, Bluetooth}, {2, 2, Bluetooth, Bluetooth},
    {0, 3, Aux1, Aux1},         {1, 3, FourSocketsA, FourSocketsA}, {2, 3, SixSockets, SixSockets},
    {0, 4, Aux2, Aux2},         {1, 4, FourSocketsB, FourSocketsB}, {2, 4, SixSockets, TwoSocketsB},
    {0, 5, Aux3, Aux3},         {1, 5, FourSocketsA, TwoSocketsA},  {2, 5, None, None},
    // The fourth low-level input has no button.
    {0, 6, None, Aux1},         {1, 6, None, None},             {2, 6, None, None},
    // Bytes from a file outside the tables: nothing, and an unknown layout reads as layout 0.
    {0, 7, None, None},         {0, 254, None, None},           {0, -1, None, None},
    {3, 3, Aux1, Aux1},         {-1, 4, Aux2, Aux2},
};

TEST(InputSourcePanel, MarkedAndClearedButtonByLayoutAndSource)
{
    for (const Row& r : Rows) {
        EXPECT_EQ(MarkedButton(r.layout, r.source), r.marked) << r.layout << "/" << r.source;
        EXPECT_EQ(ClearedButton(r.layout, r.source), r.cleared) << r.layout << "/" << r.source;
    }
}

TEST(InputSourcePanel, EachLayoutShowsItsOwnAuxButtons)
{
    const std::array<std::array<bool, 8>, 3> shown{{
        {true, true, true, false, false, false, false, false},
        {false, false, false, true, true, false, false, false},
        {false, false, false, false, false, false, true, false},
    }};
    for (int layout = 0; layout < 3; ++layout)
        for (std::size_t b = 0; b < AuxButtons.size(); ++b)
            EXPECT_EQ(AuxButtonShown(layout, AuxButtons[b]), shown[std::size_t(layout)][b]) << layout << "/" << AuxButtons[b];
}

TEST(InputSourcePanel, MarkPassClearsTheLayoutsButtonsAndThoseAfterIt)
{
    EXPECT_TRUE(ClearedByMark(0, Aux1));
    EXPECT_TRUE(ClearedByMark(0, TwoSocketsB));
    EXPECT_FALSE(ClearedByMark(1, Aux3));
    EXPECT_TRUE(ClearedByMark(1, FourSocketsA));
    EXPECT_TRUE(ClearedByMark(1, TwoSocketsB));
    EXPECT_FALSE(ClearedByMark(2, FourSocketsB));
    EXPECT_TRUE(ClearedByMark(2, SixSockets));
    EXPECT_FALSE(ClearedByMark(0, Digital));
}

TEST(InputSourcePanel, EveryButtonStandsForASource)
{
    for (int b : AllButtons) EXPECT_GE(SourceOfButton(b), 0) << b;
    EXPECT_EQ(SourceOfButton(0), -1);
    EXPECT_EQ(SourceOfButton(2709), -1);
    // A button always marks the source it stands for in some layout where it is shown.
    for (int b : AuxButtons) {
        bool marks = false;
        for (int layout = 0; layout < 3; ++layout)
            marks |= MarkedButton(layout, SourceOfButton(b)) == b || ClearedButton(layout, SourceOfButton(b)) == b;
        EXPECT_TRUE(marks) << b;
    }
}

}  // namespace
