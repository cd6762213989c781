// Scroll bars and scroll requests. Positions count pixels of the non-fixed area; the top-left cell
// derived from a position skips every row or column that starts before it, so line steps move by
// whole rows and columns.
#include <algorithm>
#include <climits>

#include "controls/grid_model.h"

int GridModel::GetScrollLimit(GridBar bar) const {
    const ScrollInfo& info = Info(bar);
    return std::max(0, info.max - std::max(info.page - 1, 0));
}

int GridModel::GetScrollPos32(GridBar bar, bool trackPos) const {
    if (!window_) return 0;
    const ScrollInfo& info = Info(bar);
    return trackPos ? info.track : info.pos;
}

bool GridModel::SetScrollPos32(GridBar bar, int pos, bool /*redraw*/) {
    if (!window_) return false;
    ScrollInfo& info = Info(bar);
    info.pos = std::clamp(pos, 0, GetScrollLimit(bar));
    info.track = info.pos;
    window_->ScrollBarsChanged();
    return true;
}

void GridModel::SetScrollTrackPos(GridBar bar, int pos) { Info(bar).track = std::clamp(pos, 0, GetScrollLimit(bar)); }

void GridModel::SetScrollRange(GridBar bar, int max, int page) {
    ScrollInfo& info = Info(bar);
    info.max = std::max(max, 0);
    info.page = std::max(page, 0);
    info.pos = std::clamp(info.pos, 0, GetScrollLimit(bar));
    info.track = info.pos;
}

void GridModel::ResetScrollBars() {
    if (!CanRepaint()) return;
    const GridSize client = ClientArea();
    const long long fixedWidth = GetFixedColumnWidth(), fixedHeight = GetFixedRowHeight();
    const long long visibleWidth = client.cx - fixedWidth, visibleHeight = client.cy - fixedHeight;
    if (visibleWidth <= 0 || visibleHeight <= 0) return;
    const long long virtualWidth = GetVirtualWidth() - fixedWidth, virtualHeight = GetVirtualHeight() - fixedHeight;
    if (!IsValid(GetUnobstructedNonFixedCellRange())) return;
    auto maxOf = [](long long visible, long long total) {
        return static_cast<int>(std::min<long long>(visible < total ? total - 1 : 0, INT_MAX));
    };
    SetScrollRange(GridBar::Vertical, maxOf(visibleHeight, virtualHeight), static_cast<int>(visibleHeight));
    SetScrollRange(GridBar::Horizontal, maxOf(visibleWidth, virtualWidth), static_cast<int>(visibleWidth));
    window_->ScrollBarsChanged();
}

void GridModel::OnHScroll(int code) { ScrollStep(GridBar::Horizontal, code); }
void GridModel::OnVScroll(int code) { ScrollStep(GridBar::Vertical, code); }

// One scroll request on either bar. Line steps move the pixels already shown and repaint only the
// strip they uncover; page, thumb and end steps repaint the scrolled area.
void GridModel::ScrollStep(GridBar bar, int code) {
    if (!window_) return;
    if (!window_->HasKeyboardFocus()) window_->TakeKeyboardFocus();
    window_->HideTitleTip();

    const bool horizontal = bar == GridBar::Horizontal;
    const int pos = GetScrollPos32(bar);
    const int max = Info(bar).max;
    const CGridCellId topLeft = GetTopleftNonFixedCell();
    const GridSize client = ClientArea();
    const int fixedSize = horizontal ? GetFixedColumnWidth() : GetFixedRowHeight();
    const int clientSize = horizontal ? client.cx : client.cy;
    const int first = horizontal ? topLeft.col : topLeft.row;
    const int fixedCount = horizontal ? fixedCols_ : fixedRows_;
    auto sizeOf = [&](int i) { return horizontal ? GetColumnWidth(i) : GetRowHeight(i); };
    // An area along the scrolled axis from a to b, across the whole client area.
    auto across = [&](int a, int b) {
        return horizontal ? GridRect{a, 0, b, client.cy} : GridRect{0, a, client.cx, b};
    };
    auto invalidate = [&](const GridRect& area) {
        if (allowDraw_) window_->Invalidate(area);
    };
    const GridRect scrolled = across(fixedSize, clientSize);
    // The first scrolled row or column now, and the pixels between two of them: the picture
    // moves by whole rows and columns, whatever the position within one.
    auto firstShown = [&] {
        const CGridCellId now = GetTopleftNonFixedCell();
        return horizontal ? now.col : now.row;
    };
    auto shown = [&](int from, int to) {
        long long sum = 0;
        for (int i = from; i < to; ++i) sum += std::max(sizeOf(i), 0);
        return static_cast<int>(std::min<long long>(sum, INT_MAX));
    };

    switch (code) {
    case GridScroll::LineDown:
        if (pos < max) {
            SetScrollPos32(bar, pos + std::max(sizeOf(first), 0));
            if (GetScrollPos32(bar) == pos) break;
            const int moved = shown(first, firstShown());
            if (allowDraw_ && moved > 0) {
                window_->ScrollPixels(horizontal ? -moved : 0, horizontal ? 0 : -moved, scrolled);
                invalidate(across(clientSize - moved, clientSize));
            }
        }
        break;
    case GridScroll::LineUp:
        if (pos > 0 && first > fixedCount) {
            SetScrollPos32(bar, std::max(0, pos - std::max(sizeOf(first - 1), 0)));
            const int moved = shown(firstShown(), first);
            if (allowDraw_ && moved > 0) {
                window_->ScrollPixels(horizontal ? moved : 0, horizontal ? 0 : moved, scrolled);
                invalidate(across(fixedSize, fixedSize + moved));
            }
        }
        break;
    case GridScroll::PageDown:
        if (pos < max) {
            SetScrollPos32(bar, static_cast<int>(std::min<long long>(max, static_cast<long long>(pos) + clientSize - fixedSize)));
            invalidate(scrolled);
        }
        break;
    case GridScroll::PageUp:
        if (pos > 0) {
            SetScrollPos32(bar, static_cast<int>(std::max<long long>(0, static_cast<long long>(pos) - (clientSize - fixedSize))));
            invalidate(scrolled);
        }
        break;
    case GridScroll::ThumbPosition:
    case GridScroll::ThumbTrack:
        SetScrollPos32(bar, GetScrollPos32(bar, true));
        if (!(GetTopleftNonFixedCell() == topLeft)) invalidate(scrolled);
        break;
    case GridScroll::Top:
        if (pos > 0) {
            SetScrollPos32(bar, 0);
            InvalidateGrid();
        }
        break;
    case GridScroll::Bottom:
        if (pos < max) {
            SetScrollPos32(bar, max);
            InvalidateGrid();
        }
        break;
    default:
        break;
    }
}

void GridModel::OnSize() {
    // One guard for every grid: the scroll-bar update below may resize the window again.
    static bool inside = false;
    if (inside || !window_) return;
    inside = true;
    window_->TakeKeyboardFocus();
    ResetScrollBars();
    inside = false;
}
