/*
 * Four vectors hold colour entries that setters append and lookups scan from the front, stopping
 * at the first match. HeaderTexts keeps headings and a string of alignment codes that Append and
 * Clear grow and empty together, and every reader checks the index first.
 */
#include "presets/cell_colours.h"

#include <algorithm>

void CellColourLists::SetSingleCellBkColor(int column, int row, std::uint32_t colour)
{
    cellBk_.clear();
    cellBk_.push_back({row, column, colour});
}

void CellColourLists::SetRowBkColor(int row, std::uint32_t colour, int columnCount)
{
    for (int c = 0; c < columnCount; ++c) cellBk_.push_back({row, c, colour});
}

void CellColourLists::SetSingleCellTextColor(int column, int row, std::uint32_t colour)
{
    cellText_.clear();
    cellText_.push_back({row, column, colour});
}

void CellColourLists::SetRowTextColor(int row, std::uint32_t colour, int columnCount)
{
    for (int c = 0; c < columnCount; ++c) cellText_.push_back({row, c, colour});
}

// Only the column is compared, so a column entry applies to every row; with two entries for one
// column, the colour set earlier wins.
bool CellColourLists::FindColumn(const std::vector<CellColorEntry>& list, int column, std::uint32_t& colour)
{
    for (const CellColorEntry& e : list)
        if (e.column == column) {
            colour = e.colour;
            return true;
        }
    return false;
}

bool CellColourLists::FindCell(const std::vector<CellColorEntry>& list, int column, int row, std::uint32_t& colour)
{
    for (const CellColorEntry& e : list)
        if (e.column == column && e.row == row) {
            colour = e.colour;
            return true;
        }
    return false;
}

void HeaderTexts::Append(const std::string& heading, int format)
{
    headings_.push_back(heading);
    // Format 1 is stored as '2', which Alignment reads as right; any format other than 0 or 1
    // becomes '1', centre.
    switch (format) {
    case 0: codes_ += '0'; break;
    case 1: codes_ += '2'; break;
    default: codes_ += '1'; break;
    }
}

void HeaderTexts::Clear()
{
    headings_.clear();
    codes_.clear();
}

std::string HeaderTexts::Heading(int i) const
{
    return i >= 0 && i < static_cast<int>(headings_.size()) ? headings_[static_cast<std::size_t>(i)] : std::string();
}

char HeaderTexts::Code(int i) const { return i >= 0 && i < static_cast<int>(codes_.size()) ? codes_[static_cast<std::size_t>(i)] : '1'; }

CellAlign HeaderTexts::Alignment(int i) const
{
    switch (Code(i)) {
    case '0': return CellAlign::Left;
    case '2': return CellAlign::Right;
    default: return CellAlign::Centre;
    }
}

std::uint32_t HeaderGradientColour(int red, int green, int blue, int step, int k)
{
    // Each component drops by step*k and is clamped: red 200, step 10, row 25 gives 200-250 = -50,
    // so 0; red lands in the low byte.
    auto fade = [step, k](int c) { return static_cast<std::uint32_t>(std::clamp(c - step * k, 0, 255)); };
    return fade(red) | (fade(green) << 8) | (fade(blue) << 16);
}
