#pragma once
// The colour rules of the colour list: colour entries per column and per cell, looked up from the
// oldest entry on (the first that matches wins), and the header's own copies of the headings and
// their alignment codes, read by position with every lookup bounded.
#include <cstdint>
#include <string>
#include <vector>

struct CellColorEntry {
    int row = -1;
    int column = -1;
    std::uint32_t colour = 0;  // 0x00BBGGRR
};

// The four colour lists of a colour list control. The single-cell setters empty their kind's cell
// list first, so they also remove what a row setter of that kind put there.
class CellColourLists {
public:
    void SetColumnBkColor(int column, std::uint32_t colour) { columnBk_.push_back({-1, column, colour}); }
    void SetSingleCellBkColor(int column, int row, std::uint32_t colour);
    void SetRowBkColor(int row, std::uint32_t colour, int columnCount);
    void SetColumnTextColor(int column, std::uint32_t colour) { columnText_.push_back({-1, column, colour}); }
    void SetSingleCellTextColor(int column, int row, std::uint32_t colour);
    void SetRowTextColor(int row, std::uint32_t colour, int columnCount);

    bool FindColumnBkColor(int column, std::uint32_t& colour) const { return FindColumn(columnBk_, column, colour); }
    bool FindColumnTextColor(int column, std::uint32_t& colour) const { return FindColumn(columnText_, column, colour); }
    bool FindCellBkColor(int column, int row, std::uint32_t& colour) const { return FindCell(cellBk_, column, row, colour); }
    bool FindCellTextColor(int column, int row, std::uint32_t& colour) const { return FindCell(cellText_, column, row, colour); }

private:
    static bool FindColumn(const std::vector<CellColorEntry>& list, int column, std::uint32_t& colour);
    static bool FindCell(const std::vector<CellColorEntry>& list, int column, int row, std::uint32_t& colour);

    std::vector<CellColorEntry> columnBk_, cellBk_, columnText_, cellText_;
};

// Alignment codes of the header: '0' left, '1' centre, '2' right.
enum class CellAlign { Left, Centre, Right };

class HeaderTexts {
public:
    // Appends a column's heading and the code of its format (0 left, 1 right, 2 centre; any other
    // centre).
    void Append(const std::string& heading, int format);
    // Empties the headings and the codes together, so that they stay one per column.
    void Clear();
    // Heading i, empty when there is none.
    std::string Heading(int i) const;
    // Alignment of column i; centre when it has no code.
    CellAlign Alignment(int i) const;
    char Code(int i) const;
    int Count() const { return static_cast<int>(headings_.size()); }

private:
    std::vector<std::string> headings_;
    std::string codes_;
};

// The header's vertical gradient: the colour of pixel row k from the item's top (each component
// less `step` per row, down to 0).
std::uint32_t HeaderGradientColour(int red, int green, int blue, int step, int k);
