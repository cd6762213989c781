#pragma once
// Message ids the skinned controls exchange with the windows that hold them. The numbers are the
// system's own; wParam/lParam are described at each id.

// Response graph -> owner, posted from its 200 ms timer: wParam band index, lParam item id
// (music input n: n; output channel n: 0x300 + n).
constexpr unsigned WM_GRAPH_FILTER_CHANGED = 1124;
// Response graph -> owner, posted when the graph loses the keyboard focus: 0, 0.
constexpr unsigned WM_GRAPH_FOCUS_LOST = 1125;
// Response graph -> owner, sent when the pointer picks a band: wParam band, lParam mode.
constexpr unsigned WM_GRAPH_BAND_PICKED = 1126;

// -> slider; nothing sends it.
constexpr unsigned WM_SLIDER_TAKE_FOCUS = 1225;

// Bitmap button -> parent, posted: wParam the gesture (below), lParam 0 (or the control id for
// the right click of the preset buttons).
constexpr unsigned WM_BITBUTTON_CLICK = 1244;
constexpr unsigned WM_BITBUTTON_RCLICK = 1245;
constexpr unsigned GestureLeftClick = 0x201;
constexpr unsigned GestureDoubleClick = 0x203;
constexpr unsigned GestureRightPress = 0x204;

// Skinned control -> parent, SENT (the parent handles it before the control's own move handling):
// wParam the mouse key flags (-1 from the combo button while its list is open), lParam the
// control id.
constexpr unsigned WM_CONTROL_MOUSE_MOVE = 1626;

// Drop-down list -> combo button (sent): wParam index, lParam 0. Combo button -> parent (posted):
// wParam the notification id the owner gave it, lParam the index.
constexpr unsigned WM_DROPLIST_PICKED = 1826;

// Bitmap slider -> parent, posted: wParam control id, lParam raw position. MOVING from the 50 ms
// timer while moved (and on focus gain), RELEASED on button up, every handled key and wheel step.
constexpr unsigned WM_SLIDER_MOVING = 10449;
constexpr unsigned WM_SLIDER_RELEASED = 10450;

// A control's click reaching its parent: wParam (code << 16) | control id, lParam 0.
constexpr unsigned WM_COMMAND = 0x0111;
constexpr unsigned BN_CLICKED = 0;

// Mouse key flags carried by WM_CONTROL_MOUSE_MOVE.
constexpr unsigned MouseKeyLeft = 0x1, MouseKeyRight = 0x2, MouseKeyShift = 0x4,
                   MouseKeyControl = 0x8, MouseKeyMiddle = 0x10;
