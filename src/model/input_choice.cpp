/*
 * Tracks the current input source, the AUX input mode and which input choices the device allows.
 * Three fixed tables of seven flags, with six, five and four rows, belong to AUX modes 0, 1 and 2.
 * SelectInputChoiceRow copies one row into InputChoiceRecord.Available and drops the current
 * choice to InputChoiceOff when that choice's flag is 0. Bytes from the device saturate at
 * InputChoiceOff, and SetAuxInputMode moves a source that the smaller tables cannot hold back to
 * AUX 1.
 */
#include "model/input_choice.h"

#include <algorithm>

std::atomic<int> CurrentInputSource{1};
std::atomic<int> AuxInputMode{0};
InputChoiceState InputChoiceRecord{InputChoiceOff, {0, 1, 1, 1, 1, 1, 1}};

const std::array<InputChoiceRow, 6> InputChoiceTableSix{{
    {0, 1, 1, 1, 1, 1, 1},
    {1, 0, 1, 1, 0, 0, 1},
    {1, 1, 0, 0, 1, 1, 1},
    {1, 1, 0, 0, 1, 1, 1},
    {1, 0, 1, 1, 0, 1, 1},
    {1, 0, 1, 1, 1, 0, 1},
}};
const std::array<InputChoiceRow, 5> InputChoiceTableFive{{
    {0, 1, 1, 1, 1, 0, 1},
    {1, 0, 1, 0, 0, 0, 1},
    {1, 1, 0, 0, 1, 0, 1},
    {1, 0, 0, 0, 1, 0, 1},
    {1, 0, 1, 1, 0, 0, 1},
}};
const std::array<InputChoiceRow, 4> InputChoiceTableFour{{
    {0, 1, 1, 1, 0, 0, 1},
    {1, 0, 1, 0, 0, 0, 1},
    {1, 1, 0, 0, 0, 0, 1},
    {1, 0, 0, 0, 0, 0, 1},
}};

namespace {
constexpr int Aux1 = 3;
}

// Gives 6, 5 or 4 rows; any other table number gives 0.
int InputChoiceTableRows(int table) {
    switch (table) {
    case 0: return static_cast<int>(InputChoiceTableSix.size());
    case 1: return static_cast<int>(InputChoiceTableFive.size());
    case 2: return static_cast<int>(InputChoiceTableFour.size());
    default: return 0;
    }
}

void InitInputChoiceRecord() {
    InputChoiceRecord.CurrentChoice = InputChoiceOff;
    InputChoiceRecord.Available = InputChoiceTableSix[0];
}

// Returns 1 when the current choice stays available, 0 when it was dropped to off. With table 1
// and row 7, the row is clamped to 4, giving {1,0,1,1,0,0,1}: choice 2 is kept, while choice 1
// becomes off.
int SelectInputChoiceRow(int row, int table) {
    // The row comes from the device's source byte and the table from the AUX mode; neither is
    // trusted to fit (a source of 6, off, has no row of its own): clamp into the table.
    if (table < 0 || table > 2) table = 0;
    const int rows = InputChoiceTableRows(table);
    row = std::clamp(row, 0, rows - 1);
    const auto index = static_cast<std::size_t>(row);
    switch (table) {
    case 0: InputChoiceRecord.Available = InputChoiceTableSix[index]; break;
    case 1: InputChoiceRecord.Available = InputChoiceTableFive[index]; break;
    default: InputChoiceRecord.Available = InputChoiceTableFour[index]; break;
    }
    int& choice = InputChoiceRecord.CurrentChoice;
    // An out-of-range choice is forced to off first, so the Available index below stays inside the
    // row.
    if (choice < 0 || choice > InputChoiceOff) choice = InputChoiceOff;
    if (InputChoiceRecord.Available[static_cast<std::size_t>(choice)] == 0) {
        choice = InputChoiceOff;
        return 0;
    }
    return 1;
}

void SetInputChoiceFromOptionByte(std::uint8_t value) {
    // Any byte above InputChoiceOff saturates to off.
    InputChoiceRecord.CurrentChoice = value > InputChoiceOff ? InputChoiceOff : value;
}

void SetAuxInputMode(int mode) {
    mode = std::clamp(mode, 0, 2);
    AuxInputMode.store(mode);
    const int source = CurrentInputSource.load();
    // The limits match the table sizes. Mode 1 has rows 0..4 and mode 2 rows 0..3, so with mode 2
    // a source of 4 moves to 3.
    if ((mode == 1 && source >= 5) || (mode == 2 && source >= 4)) CurrentInputSource.store(Aux1);
}

int InputSourceFromByte(std::uint8_t value) { return value > InputChoiceOff ? InputChoiceOff : value; }

// Restores the start-up values given in the definitions above.
void ResetInputChoice() {
    CurrentInputSource.store(1);
    AuxInputMode.store(0);
    InitInputChoiceRecord();
}
