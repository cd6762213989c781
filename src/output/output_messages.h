#pragma once
// Messages the output editor handles besides the controls' own (platform/gui/control_messages.h).

// The link-settings dialog -> output editor, posted on OK: wParam the channel whose group the
// editor brings in line; lParam unused.
constexpr unsigned WM_APPLY_LINK_GROUPS = 1326;
// Paste of one channel's equaliser onto another: wParam source, lParam target.
constexpr unsigned WM_PASTE_CHANNEL = 1229;
// A tile's Ctrl+C, posted to the tile itself (its handler does nothing): wParam, lParam 0.
constexpr unsigned WM_COPY_CHANNEL = 1228;
