/*
 * Tests the input-choice menu. There are three availability tables of six, five and four rows.
 * SelectInputChoiceRow copies a clamped row into InputChoiceRecord.Available and keeps
 * CurrentChoice only if that row allows it; otherwise the choice falls back to 6, off. Option
 * bytes map to choices, and SetAuxInputMode moves sources a mode removes to 3. ResetAll runs
 * around each test.
 */
#include "model/input_choice.h"
#include "core/reset_all.h"

#include <gtest/gtest.h>

namespace {

class InputChoiceTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
};

// Table 0 is the six-row table, 1 the five-row table, and any other index reads the four-row
// table.
const InputChoiceRow& TableRow(int table, int row) {
    const auto r = static_cast<std::size_t>(row);
    if (table == 0) return InputChoiceTableSix[r];
    if (table == 1) return InputChoiceTableFive[r];
    return InputChoiceTableFour[r];
}

TEST_F(InputChoiceTest, StartsOffWithTheFirstRow) {
    EXPECT_EQ(InputChoiceRecord.CurrentChoice, 6);
    EXPECT_EQ(InputChoiceRecord.Available, (InputChoiceRow{0, 1, 1, 1, 1, 1, 1}));
    // After a reset the source is 1 and the AUX mode is 0.
    EXPECT_EQ(CurrentInputSource.load(), 1);
    EXPECT_EQ(AuxInputMode.load(), 0);
}

TEST_F(InputChoiceTest, TablesAsTheMenuUsesThem) {
    EXPECT_EQ(InputChoiceTableSix[4], (InputChoiceRow{1, 0, 1, 1, 0, 1, 1}));
    EXPECT_EQ(InputChoiceTableFive[1], (InputChoiceRow{1, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(InputChoiceTableFour[2], (InputChoiceRow{1, 1, 0, 0, 0, 0, 1}));
    // Off is always available, and a mode never offers the sources it removes.
    for (int t = 0; t < 3; ++t) {
        for (int r = 0; r < InputChoiceTableRows(t); ++r) {
            EXPECT_EQ(TableRow(t, r)[6], 1);
            // The five- and four-row tables never offer column 5, and the four-row table also
            // never offers column 4.
            if (t >= 1) {
                EXPECT_EQ(TableRow(t, r)[5], 0);
            }
            if (t == 2) {
                EXPECT_EQ(TableRow(t, r)[4], 0);
            }
        }
    }
}

TEST_F(InputChoiceTest, EveryRowOfEveryTableWithEveryChoice) {
    for (int t = 0; t < 3; ++t) {
        for (int r = 0; r < InputChoiceTableRows(t); ++r) {
            for (int choice = 0; choice <= 6; ++choice) {
                InputChoiceRecord.CurrentChoice = choice;
                const bool allowed = TableRow(t, r)[static_cast<std::size_t>(choice)] == 1;
                // The return is 1 only when the row's column for the current choice is 1, and the
                // choice then stays. Otherwise it returns 0 and the choice becomes 6. Available
                // always takes the row, whichever way the choice goes.
                EXPECT_EQ(SelectInputChoiceRow(r, t), allowed ? 1 : 0) << t << r << choice;
                EXPECT_EQ(InputChoiceRecord.Available, TableRow(t, r));
                EXPECT_EQ(InputChoiceRecord.CurrentChoice, allowed ? choice : 6);
            }
        }
    }
}

TEST_F(InputChoiceTest, RowsAndTablesOutsideTheirRangeAreClamped) {
    struct Case {
        int row, table, usedRow, usedTable;
    };
    const Case cases[] = {
        {6, 0, 5, 0},    // source off with all AUX inputs: the six-row table has no row 6
        {5, 1, 4, 1},    {4, 2, 3, 2}, {255, 2, 3, 2},
        {-1, 0, 0, 0},   {2, 7, 2, 0}, {2, -1, 2, 0},
    };
    for (const Case& c : cases) {
        InputChoiceRecord.CurrentChoice = 1;
        SelectInputChoiceRow(c.row, c.table);
        EXPECT_EQ(InputChoiceRecord.Available, TableRow(c.usedTable, c.usedRow)) << c.row << " " << c.table;
    }
    // A current choice outside the menu becomes off.
    InputChoiceRecord.CurrentChoice = 200;
    // The return is 1 because the off column is 1 in every row.
    EXPECT_EQ(SelectInputChoiceRow(0, 0), 1);
    EXPECT_EQ(InputChoiceRecord.CurrentChoice, 6);
}

TEST_F(InputChoiceTest, DeviceBytesBecomeMenuEntries) {
    struct Case {
        int byte, choice;
    };
    // Bytes 0 to 6 map to the same choice, and every byte above 6 becomes 6. The setter and
    // InputSourceFromByte agree on this.
    for (const Case c : {Case{0, 0}, Case{3, 3}, Case{6, 6}, Case{7, 6}, Case{200, 6}, Case{255, 6}}) {
        SetInputChoiceFromOptionByte(static_cast<std::uint8_t>(c.byte));
        EXPECT_EQ(InputChoiceRecord.CurrentChoice, c.choice) << c.byte;
        EXPECT_EQ(InputSourceFromByte(static_cast<std::uint8_t>(c.byte)), c.choice);
    }
}

TEST_F(InputChoiceTest, AuxModeMovesRemovedSourcesToAux1) {
    struct Case {
        int mode, source, after;
    };
    // Mode 0 changes nothing. Mode 1 moves sources 5 and 6 to 3, and mode 2 also moves 4. Sources
    // below those stay where they are.
    const Case cases[] = {
        {0, 5, 5}, {0, 6, 6}, {1, 4, 4}, {1, 5, 3}, {1, 6, 3}, {2, 3, 3}, {2, 4, 3}, {2, 5, 3}, {2, 6, 3}, {2, 0, 0},
    };
    for (const Case& c : cases) {
        CurrentInputSource = c.source;
        SetAuxInputMode(c.mode);
        EXPECT_EQ(AuxInputMode.load(), c.mode);
        EXPECT_EQ(CurrentInputSource.load(), c.after) << c.mode << " " << c.source;
    }
    // A mode above 2 is stored as 2.
    SetAuxInputMode(9);
    EXPECT_EQ(AuxInputMode.load(), 2);
}

}  // namespace
