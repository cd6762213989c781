#pragma once
// The input menu's state: which source is chosen and which menu entries are available, by the
// current source and the AUX mode. Entries in menu order: 0 digital (S/PDIF), 1 high level,
// 2 Bluetooth, 3 AUX1, 4 AUX2, 5 AUX3, 6 off.
#include <array>
#include <atomic>
#include <cstdint>

constexpr int InputChoiceCount = 7;
constexpr int InputChoiceOff = 6;

// The current input source (menu order, 6 off); the input pages, the view and the mix editor
// read it.
extern std::atomic<int> CurrentInputSource;
// 0 all sources, 1 without AUX3, 2 without AUX2 and AUX3.
extern std::atomic<int> AuxInputMode;

using InputChoiceRow = std::array<int, InputChoiceCount>;

struct InputChoiceState {
    int CurrentChoice = InputChoiceOff;
    InputChoiceRow Available{};  // 1 = menu entry enabled
};
extern InputChoiceState InputChoiceRecord;

// The availability tables, by AUX mode: six, five and four rows.
extern const std::array<InputChoiceRow, 6> InputChoiceTableSix;
extern const std::array<InputChoiceRow, 5> InputChoiceTableFive;
extern const std::array<InputChoiceRow, 4> InputChoiceTableFour;
// The number of rows of the table for an AUX mode (0 for a mode outside 0..2).
int InputChoiceTableRows(int table);

// Current choice 6, availability row 0 of the six-row table.
void InitInputChoiceRecord();
// Copies row `row` of table `table` (0 six rows, 1 five, 2 four) into the availability flags;
// when the current choice's flag is then 0, sets the choice to 6 and returns 0, else returns 1.
// A table outside 0..2 counts as 0 and a row outside the table as its last row.
int SelectInputChoiceRow(int row, int table);
// The current choice from byte 4 of the option row: 255 and every value above 6 give 6.
void SetInputChoiceFromOptionByte(std::uint8_t value);
// Sets AuxInputMode (clamped to 0..2) and moves a current source the mode removes to AUX1.
void SetAuxInputMode(int mode);
// A source byte from the device as a source index: values above 6 give 6 (off).
int InputSourceFromByte(std::uint8_t value);

// Back to start-up values: source 1, AUX mode 0, the record as InitInputChoiceRecord leaves it.
void ResetInputChoice();
