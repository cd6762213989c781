#pragma once
// The texts of the parameter table: its row labels and column headings by language, and the cells
// of a model record's column as the records' own formatters give them.
#include <array>
#include <string>
#include <vector>

class CKTV_Data;

constexpr int ParameterTableRows = 174;
constexpr int ParameterTableHeadings = 12;
constexpr int ParameterTableColumns = 10;  // the fuller fill routine's columns

// The 174 row labels: English for language 0, the Simplified Chinese labels otherwise.
std::vector<std::string> ParameterRowLabels(int language);
// The 12 column headings ("Args"/"参数", "CH1".."CH6", then empty).
std::array<std::string, ParameterTableHeadings> ParameterColumnHeadings(int language);
// The widths of the ten columns of the fuller fill.
constexpr std::array<int, ParameterTableColumns> ParameterColumnWidths{110, 90, 90, 80, 80, 80, 80, 80, 80, 80};

// The 174 cells of record k's column (k 0 the microphone, 1..4 the music inputs, 5 the effect,
// 6..17 the output channels); empty texts where a record has nothing.
std::vector<std::string> ParameterColumn(CKTV_Data& model, int k);
