#pragma once
// A report list with colours per cell (the last matching colour record wins) and columns that
// cannot be resized by dragging.
#include <QTableWidget>

#include <cstdint>
#include <vector>

class CColorListCtrl : public QTableWidget {
public:
    struct ColourRecord {
        int item = -1, subItem = -1;
        std::uint32_t text = 0, background = 0;
    };

    explicit CColorListCtrl(QWidget* parent = nullptr);
    void SetItemColor(int item, int subItem, std::uint32_t text, std::uint32_t background);
    void SetRowColor(int item, std::uint32_t text, std::uint32_t background);
    void ClearColors();
    void DeleteAllItems();
    bool DeleteItem(int item);
    // The colours a cell is drawn in (window text on window without a record).
    ColourRecord ColoursFor(int item, int subItem) const;
    const std::vector<ColourRecord>& Records() const { return records_; }

private:
    std::vector<ColourRecord> records_;
};
