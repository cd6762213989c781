// Construction, the window link, colours, flags and notifications of the grid's cell model.
#include "controls/grid_model.h"

#include "platform/gui/sys_colors.h"

GridSysColours GridModel::DefaultSysColours() {
    return {SysColor::WindowText, SysColor::Window, SysColor::ButtonFace, SysColor::ButtonShadow};
}

// The colours start at the system colours, so OnSysColorChange can later tell them apart from
// colours the owner set.
GridModel::GridModel(int rows, int cols, int fixedRows, int fixedCols) : sysColours_(DefaultSysColours()) {
    textColour_ = sysColours_.windowText;
    fixedTextColour_ = sysColours_.windowText;
    textBkColour_ = sysColours_.window;
    bkColour_ = sysColours_.buttonShadow;
    fixedBkColour_ = sysColours_.buttonFace;
    SetRowCount(rows);
    SetColumnCount(cols);
    SetFixedRowCount(fixedRows);
    SetFixedColumnCount(fixedCols);
}

GridModel::~GridModel() {
    // With window_ cleared first, DeleteAllItems makes no repaint and sends no notification
    // through the window.
    window_ = nullptr;
    DeleteAllItems();
}

void GridModel::AttachWindow(GridWindow* window) { window_ = window; }

GridSize GridModel::ClientArea() const { return window_ ? window_->ClientSize() : GridSize{}; }

void GridModel::OnSysColorChange(const GridSysColours& now) {
    auto follow = [](GridColour& colour, GridColour was, GridColour becomes) {
        // Only a colour still equal to the old system colour follows the new one; a text colour
        // the owner set to red stays red. sysColours_ changes last, so every comparison sees the
        // old values.
        if (colour == was) colour = becomes;
    };
    follow(textColour_, sysColours_.windowText, now.windowText);
    follow(fixedTextColour_, sysColours_.windowText, now.windowText);
    follow(textBkColour_, sysColours_.window, now.window);
    follow(bkColour_, sysColours_.buttonShadow, now.buttonShadow);
    follow(fixedBkColour_, sysColours_.buttonFace, now.buttonFace);
    sysColours_ = now;
}

void GridModel::SetEditable(bool editable) {
    editable_ = editable;
    // Marking the focus cell again lets it show by the new editable rule.
    SetFocusCell(focusCell_);
}

void GridModel::EnableSelection(bool on) { enableSelection_ = on; }

void GridModel::SetRedraw(bool allow, bool resetScrollBars) {
    // A repaint happens only on a switch from off to on; the scroll bars are reset on request even
    // while drawing stays off.
    const bool switchedOn = allow && !allowDraw_;
    allowDraw_ = allow;
    if (switchedOn) InvalidateGrid();
    if (resetScrollBars) ResetScrollBars();
}

void GridModel::InvalidateGrid() {
    if (CanRepaint()) window_->InvalidateAll();
}

std::intptr_t GridModel::SendMessageToParent(int row, int col, int code) {
    // Without a window the owner's answer is 0.
    if (!window_) return 0;
    GRIDNOTIFY record;
    record.hdr.code = code;
    record.row = row;
    record.col = col;
    return window_->Notify(record);
}

bool GridModel::CountsFit(long long rows, long long cols) const {
    if (rows < 0 || cols < 0) return false;
    // Each count is checked alone as well as their product. Example: 2048 rows by 2048 columns
    // make 4194304 cells, exactly MaxCells, and fit; 2049 rows by 2048 columns do not.
    return rows * cols <= MaxCells && rows <= MaxCells && cols <= MaxCells;
}
