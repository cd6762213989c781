#pragma once
// Messages of the input mixer: the ones it posts to itself and the one nothing sends it yet.
// The two it posts to the view (WM_MIX_LEVEL_CHANGED, WM_MIX_SELECT_CHANNEL) are the view's.
#include "shell/view_messages.h"

// wParam row 1..16, lParam 0: repaint the strip left of the rows (edit commits only).
constexpr unsigned WM_MIX_METER_REDRAW = 9052;
// wParam output channel, lParam passed on: forwarded to the view as WM_MIX_SELECT_CHANNEL.
constexpr unsigned WM_MIX_TILE_CLICKED = 9053;
// wParam the address of the mixer's MixChangeRecord, lParam the level: image store, then the
// report to the view.
constexpr unsigned WM_MIX_LEVEL_EDITED = 9054;
