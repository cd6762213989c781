#pragma once
// The page layout of a printed list: the columns scaled to the printable width, how many rows a
// page holds once the page header, the heading row and the footer have their bands, and how many
// pages the rows need. Device units throughout; no printer needed.
#include <string>
#include <vector>

struct ListPrintInput {
    int rowCount = 0;
    std::vector<int> columnWidths;  // the list's column widths, in the list's pixels
    int left = 0, top = 0, right = 0, bottom = 0;  // the printable rectangle, margins applied
    int rowHeight = 0;          // body text height + 4
    int pageHeaderHeight = 0;   // the page header band
    int footerHeight = 0;       // the footer text; its band is 2 more
};

struct ListPrintLayout {
    bool valid = false;
    std::string problem;             // why there is no layout
    std::vector<int> positions;      // column count + 1 edges, relative to the printable left edge
    int rowsPerPage = 0;
    int pageCount = 0;
    int bodyTop = 0;                 // the first row's top
    int footerBand = 0;
    // Rows [first, last) of a page (1-based); the page's ruled grid always has rowsPerPage rows.
    int FirstRow(int page) const { return (page - 1) * rowsPerPage; }
    int EndRow(int page) const { return page * rowsPerPage; }
};

// The layout, or one marked not valid: no rows, no columns, columns without width (nothing to scale
// by). A page too short for its bands still prints one row per page.
ListPrintLayout ComputeListPrintLayout(const ListPrintInput& in);
