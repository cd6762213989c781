#pragma once
// A report list that paints its own rows: background and text colours per column and per cell, a
// chosen row height, a default text colour, and a header that paints each item with a vertical
// colour gradient, its own text colour and alignment and a chosen height. Columns are inserted in
// order through InsertColumn, so the header holds one heading and one alignment code per column.
#include <QHeaderView>
#include <QTableWidget>

#include <cstdint>

#include "presets/cell_colours.h"

class CHeaderCtrlCl : public QHeaderView {
public:
    explicit CHeaderCtrlCl(QWidget* parent = nullptr);

    HeaderTexts& Texts() { return texts_; }
    const HeaderTexts& Texts() const { return texts_; }
    void SetGradient(int red, int green, int blue, int step);
    void SetHeightFactor(float factor);
    void SetFontHW(int height, int width) { fontHeight_ = height, fontWidth_ = width; }
    void SetTextColor(std::uint32_t colour) { textColour_ = colour; viewport()->update(); }
    std::uint32_t TextColor() const { return textColour_; }
    float HeightFactor() const { return factor_; }
    // The colour of pixel row k of an item.
    std::uint32_t GradientAt(int k) const { return HeaderGradientColour(red_, green_, blue_, step_, k); }

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintGradient(QPainter& p, const QRect& area) const;

    HeaderTexts texts_;
    int red_ = 180, green_ = 179, blue_ = 179, step_ = 3;
    float factor_ = 1.0f;
    int fontHeight_ = 15, fontWidth_ = 0;
    std::uint32_t textColour_ = 0;
};

class CListCtrlCl : public QTableWidget {
public:
    explicit CListCtrlCl(QWidget* parent = nullptr);

    // Appends the heading and its alignment code (format 0 left, 1 right, 2 centre), then the
    // column; answers the new column's index, or -1.
    int InsertColumn(int column, const QString& heading, int format = 0, int width = -1, int subItem = -1);
    // Empties the header's headings and their codes together.
    bool ClearHeadings();
    void SetHeaderBkColor(int red, int green, int blue, int step) { header_->SetGradient(red, green, blue, step); }
    void SetHeaderHeight(float factor) { header_->SetHeightFactor(factor); }
    void SetHeaderFontHW(int height, int width) { header_->SetFontHW(height, width); }
    void SetHeaderTextColor(std::uint32_t colour) { header_->SetTextColor(colour); }
    bool SetDefaultTextColor(std::uint32_t colour);
    void SetFontHW(int height, int width) { fontHeight_ = height, fontWidth_ = width; }
    // 0 leaves the rows their default height.
    void SetRowHeight(int height);
    void SetColumnBkColor(int column, std::uint32_t colour);
    void SetSingleCellBkColor(int column, int row, std::uint32_t colour);
    void SetRowBkColor(int row, std::uint32_t colour);
    void SetColumnTextColor(int column, std::uint32_t colour);
    void SetSingleCellTextColor(int column, int row, std::uint32_t colour);
    void SetRowTextColor(int row, std::uint32_t colour);

    // The colours a cell is painted in (selected rows: the highlight behind the cell's text colour).
    std::uint32_t CellBackground(int row, int column) const;
    std::uint32_t CellTextColour(int row, int column) const;
    // Inserts a row of texts (a convenience of the tests and the parameter table).
    int InsertRow(const QStringList& texts);

    CHeaderCtrlCl* Header() const { return header_; }
    const CellColourLists& Colours() const { return colours_; }
    std::uint32_t DefaultTextColor() const { return defaultText_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CHeaderCtrlCl* header_;
    CellColourLists colours_;
    std::uint32_t defaultText_ = 0;
    int rowHeight_ = 0;
    int fontHeight_ = 12, fontWidth_ = 0;
};
