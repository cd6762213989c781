#pragma once
// A grid in which chosen columns have an option list: a cell of such a column is edited in an
// in-place combo list, and in a data row it takes only a text that is one of the options (exact,
// case-sensitive). Heading rows take any text. Without option lists it is a plain grid.
#include <string>
#include <vector>

#include "controls/gridctrl.h"

class CComboGridCtrl : public CGridCtrl {
public:
    explicit CComboGridCtrl(QWidget* parent = nullptr);
    ~CComboGridCtrl() override;

    // False for a fixed column; otherwise keeps a copy of the options for the column.
    bool AddColumnOptions(int col, const std::vector<std::string>& options);
    // The index of the column's option list, or -1.
    int FindColumnOptions(int col) const;
    const std::vector<std::string>* ColumnOptions(int col) const;

    bool SetItemText(int row, int col, const std::string& text) override;
    bool SetItem(const GRIDITEM* item) override;
    void CreateInPlaceEditControl(const GridRect& rect, unsigned align, unsigned id, int row, int col,
                                  const std::string& text, unsigned firstKey) override;
    // Stores option index of the column's list as the cell's text; false for a column without a
    // list or an index outside it.
    bool SetItemTextFromOption(int row, int col, int index);
    void SetComboStyle(unsigned style) { comboStyle_ = style; }
    unsigned GetComboStyle() const { return comboStyle_; }

private:
    // Whether a data row of the column may hold the text.
    bool TextAllowed(int row, int col, const std::string& text) const;

    struct OptionList {
        int col;
        std::vector<std::string> options;
    };
    std::vector<OptionList> optionLists_;
    unsigned comboStyle_ = 2;
};
