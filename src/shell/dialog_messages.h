#pragma once
// Messages a dialog posts to itself to move the keyboard focus between its numeric edits, so that
// the key still reaches the edit first (its caret moves, then the focus).

// wParam the focused edit's id, lParam 37 (left) or 39 (right).
constexpr unsigned WM_EDIT_FOCUS_STEP = 1724;
// wParam the edit's id, lParam 0: to the next edit in the dialog's own order.
constexpr unsigned WM_EDIT_FOCUS_NEXT = 1725;

constexpr int FocusLeft = 37;
constexpr int FocusRight = 39;
