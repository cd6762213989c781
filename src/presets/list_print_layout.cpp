#include "presets/list_print_layout.h"

#include <algorithm>

ListPrintLayout ComputeListPrintLayout(const ListPrintInput& in)
{
    ListPrintLayout out;
    if (in.rowCount <= 0) {
        out.problem = "no rows";
        return out;
    }
    if (in.columnWidths.empty()) {
        out.problem = "no columns";
        return out;
    }
    long long total = 0;
    out.positions.assign(in.columnWidths.size() + 1, 0);
    for (std::size_t i = 0; i < in.columnWidths.size(); ++i) {
        total += std::max(0, in.columnWidths[i]);
        out.positions[i + 1] = static_cast<int>(total);
    }
    if (total <= 0) {
        out.problem = "the columns have no width";
        return out;
    }
    // Exact integer scaling: a factor in floating point would leave the last edge one unit short.
    const long long width = in.right - in.left;
    for (int& p : out.positions) p = static_cast<int>(p * width / total);

    const int pitch = std::max(1, in.rowHeight + 1);
    out.footerBand = in.footerHeight + 2;
    out.bodyTop = in.top + in.pageHeaderHeight + in.rowHeight;
    const int remaining = in.bottom - in.footerHeight - out.bodyTop;
    // One row less than fits, leaving the line below the last row its room; at least one.
    out.rowsPerPage = std::max(1, remaining / pitch - 1);
    out.pageCount = (in.rowCount + out.rowsPerPage - 1) / out.rowsPerPage;
    out.valid = true;
    return out;
}
