// Clipboard text and drag and drop: the selection as tab-separated lines, cut, paste into a block
// of cells, the edit commands with their enabling rules, and the drop-target callbacks.
#include "controls/grid_model.h"

namespace {
// Tab and comma split fields within a line, and newlines are already split off by then. Runs of
// separators are skipped as one, so "a,,b" puts b in the second column.
constexpr std::string_view FieldSeparators = "\t,\n";
constexpr std::string_view Blanks = " \t\r\n\v\f";

// A string of blanks only gives an empty view.
std::string_view Trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(Blanks);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(Blanks);
    return s.substr(first, last - first + 1);
}
}  // namespace

// Walks the bounding range of the selection. Unselected cells inside it add nothing but still get
// their tab, and an empty selected cell is written as one space: a 2x2 range with only its
// diagonal selected gives "a\t\n\tb". Nullopt when no range is selected.
std::optional<std::string> GridModel::CopyTextFromGrid() const {
    const CGridCellRange range = GetSelectedCellRange();
    if (!IsValid(range)) return std::nullopt;
    std::string text;
    for (int row = range.minRow; row <= range.maxRow; ++row) {
        for (int col = range.minCol; col <= range.maxCol; ++col) {
            const CGridCell* cell = GetCell(row, col);
            if (cell && (cell->state & GRIDSTATE_SELECTED)) text += cell->text.empty() ? std::string(" ") : cell->text;
            if (col != range.maxCol) text += '\t';
        }
        if (row != range.maxRow) text += '\n';
    }
    return text;
}

void GridModel::CutSelectedText() {
    if (!editable_) return;
    // The ids are copied first because EmptyCell deselects each cell, which erases it from
    // selectedCells_ during the loop.
    std::vector<CGridCellId> cells;
    cells.reserve(selectedCells_.size());
    for (const auto& [key, id] : selectedCells_) cells.push_back(id);
    for (const CGridCellId& id : cells) {
        if (!IsCellEditable(id) || !GetCell(id.row, id.col)) continue;
        SendMessageToParent(id.row, id.col, GRIDN_BEGINEDIT);
        // Looked up again: the owner may have changed the grid on the notification.
        if (CGridCell* cell = GetCell(id.row, id.col)) {
            EmptyCell(cell, id.row, id.col);
            SetModified(true, id.row, id.col);
        }
        SendMessageToParent(id.row, id.col, GRIDN_ENDEDIT);
    }
    InvalidateGrid();
}

bool GridModel::PasteTextToGrid(CGridCellId start, std::string_view text) {
    if (!IsValid(start) || !IsCellEditable(start)) return false;
    // The text ends at its first zero byte; nothing past the given length is ever read.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);

    // Line n goes to row start.row + n and field n to column start.col + n, and values beyond the
    // grid are dropped. A trailing newline leaves an empty last line with no fields, so "a\n"
    // writes one cell.
    for (int line = 0;; ++line) {
        const auto newline = text.find('\n');
        const bool last = newline == std::string_view::npos;
        std::string_view lineText = last ? text : text.substr(0, newline);
        // An empty line still addresses its first cell (and empties it).
        if (!last && lineText.empty()) lineText = " ";
        int field = 0;
        std::size_t pos = lineText.find_first_not_of(FieldSeparators);
        while (pos != std::string_view::npos) {
            const std::size_t end = lineText.find_first_of(FieldSeparators, pos);
            const std::string_view value = lineText.substr(pos, end == std::string_view::npos ? end : end - pos);
            // Computed in long long so that start plus offset cannot overflow int.
            const long long row = static_cast<long long>(start.row) + line, col = static_cast<long long>(start.col) + field;
            if (row < rowCount_ && col < colCount_) {
                const int r = static_cast<int>(row), c = static_cast<int>(col);
                SendMessageToParent(r, c, GRIDN_BEGINEDIT);
                if (SetItemText(r, c, std::string(Trimmed(value)))) SetModified(true, r, c);
                SendMessageToParent(r, c, GRIDN_ENDEDIT);
                // Each pasted cell ends up deselected.
                SetItemState(r, c, GetItemState(r, c) & ~GRIDSTATE_SELECTED);
            }
            ++field;
            pos = end == std::string_view::npos ? end : lineText.find_first_not_of(FieldSeparators, end);
        }
        if (last) break;
        text = text.substr(newline + 1);
    }
    InvalidateGrid();
    // True even when no cell was written.
    return true;
}

void GridModel::OnEditCut() {
    if (!editable_ || !window_) return;
    const std::optional<std::string> text = CopyTextFromGrid();
    if (!text) return;
    // The text goes to the clipboard before the cut empties the cells.
    window_->PutClipboardText(*text);
    CutSelectedText();
}

void GridModel::OnEditCopy() {
    if (!window_) return;
    if (const std::optional<std::string> text = CopyTextFromGrid()) window_->PutClipboardText(*text);
}

void GridModel::OnEditPaste() {
    if (!editable_ || !window_) return;
    // Without a valid focus cell, the paste goes to the top-left non-fixed cell.
    const CGridCellId target = IsValid(focusCell_) ? focusCell_ : GetTopleftNonFixedCell();
    if (!IsValid(target)) return;
    std::string text;
    if (window_->ReadClipboardText(text)) PasteTextToGrid(target, text);
}

void GridModel::OnEditSelectAll() { SelectAllCells(); }

bool GridModel::OnUpdateEditCopy() const {
    const CGridCellRange range = GetSelectedCellRange();
    return IsValid(range) && range.Count() > 0;
}

bool GridModel::OnUpdateEditCut() const { return editable_ && OnUpdateEditCopy(); }

bool GridModel::OnUpdateEditPaste() const {
    // Enabled only with a valid, editable focus cell, though OnEditPaste itself can fall back to
    // the top-left cell.
    return IsValid(focusCell_) && IsCellEditable(focusCell_) && window_ && window_->ClipboardHasText();
}

namespace {
// Control held means copy, otherwise move.
int DropEffect(GridKeys keys) { return keys.control ? GRIDDROP_COPY : GRIDDROP_MOVE; }
}  // namespace

int GridModel::OnDragEnter(bool hasText, GridKeys keys, GridPoint point) {
    if (!allowDragAndDrop_ || !hasText) return GRIDDROP_NONE;
    dragOverCell_ = GetCellFromPt(point, false);
    if (!IsValid(dragOverCell_) || !IsCellEditable(dragOverCell_)) return GRIDDROP_NONE;
    SetItemState(dragOverCell_.row, dragOverCell_.col, GetItemState(dragOverCell_.row, dragOverCell_.col) | GRIDSTATE_DROPHILITED);
    RedrawCell(dragOverCell_);
    return DropEffect(keys);
}

int GridModel::OnDragOver(bool hasText, GridKeys keys, GridPoint point) {
    if (!allowDragAndDrop_ || !editable_ || !hasText) return GRIDDROP_NONE;
    const CGridCellId cell = GetCellFromPt(point, false);
    if (!IsValid(cell)) {
        // Leaving the cells drops the highlight and forgets the cell; over a non-editable cell the
        // earlier highlight stays.
        OnDragLeave();
        dragOverCell_ = {-1, -1};
        return GRIDDROP_NONE;
    }
    if (!IsCellEditable(cell)) return GRIDDROP_NONE;
    if (!(cell == dragOverCell_)) {
        OnDragLeave();
        dragOverCell_ = cell;
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GRIDSTATE_DROPHILITED);
        RedrawCell(cell);
    }
    return DropEffect(keys);
}

void GridModel::OnDragLeave() {
    // dragOverCell_ is kept, and OnDrop relies on that to paste after removing the highlight.
    if (!IsValid(dragOverCell_)) return;
    SetItemState(dragOverCell_.row, dragOverCell_.col,
                 GetItemState(dragOverCell_.row, dragOverCell_.col) & ~GRIDSTATE_DROPHILITED);
    RedrawCell(dragOverCell_);
}

bool GridModel::OnDrop(std::string_view text, GridPoint /*point*/) {
    if (!allowDragAndDrop_ || !IsValid(dragOverCell_) || !IsCellEditable(dragOverCell_)) return false;
    mouseMode_ = GRIDMOUSE_NONE;
    OnDragLeave();
    return PasteTextToGrid(dragOverCell_, text);
}

void GridModel::OnBeginDrag() {
    if (!allowDragAndDrop_ || !window_) return;
    const std::optional<std::string> text = CopyTextFromGrid();
    if (!text) return;
    const CGridCellId topLeft = GetSelectedCellRange().GetTopLeft();
    SendMessageToParent(topLeft.row, topLeft.col, GRIDN_BEGINDRAG);
    mouseMode_ = GRIDMOUSE_DRAGGING;
    // Only when the drop reports a move are the source cells emptied.
    if (window_->DoDragDrop(*text) & GRIDDROP_MOVE) CutSelectedText();
}
