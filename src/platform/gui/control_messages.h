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

// A control's click, or a numeric edit's or spin's committed or stepped value, reaching its
// parent (sent): wParam (code << 16) | control id, lParam the sending widget (a QWidget*) or 0.
// Handlers go by the id; the sender is there for those that must tell two controls of one id
// apart.
constexpr unsigned WM_COMMAND = 0x0111;
// A control's notification record, sent to its owner: wParam the control id, lParam a pointer to
// the record (valid during the call), which starts with the sender, the id and the code.
constexpr unsigned WM_NOTIFY = 0x004E;
constexpr unsigned BN_CLICKED = 0;

// Skinned radio button -> the other controls of its dialog group, posted when it becomes
// checked: 0, 0. A checked receiver clears its check.
constexpr unsigned WM_SKIN_RADIO_CLEAR = 1040;

// Numeric spin -> parent, posted after every step of a delay spin (step kind 2), whether the
// arrow keys, the edit's embedded step button or the mouse made it, so that linked channels
// follow each step: wParam the spin's id, lParam the step's delta. It arrives after the step's
// WM_COMMAND where the step sends one (a held mouse button sends those at most every 400 ms).
constexpr unsigned WM_SPIN_STEPPED = 2124;

// A panel's key filter -> the panel itself, posted while one of its numeric edits has the focus:
// wParam the edit's id, lParam 37 (left) or 39 (right) for a step along the panel's focus ring,
// 0 for the next edit in band order.
constexpr unsigned WM_EDIT_FOCUS_STEP = 1724;
constexpr unsigned WM_EDIT_FOCUS_NEXT = 1725;

// Held repeat buttons -> parent, posted (numbers of their own: they share none with the view's
// messages): the skinned button every 200 ms, wParam id, lParam its repeat value; the state
// button every 80 ms, wParam id, lParam the tick count of the press.
constexpr unsigned WM_SKIN_BUTTON_REPEAT = 2125;
constexpr unsigned WM_STATE_BUTTON_REPEAT = 2126;

// Mouse key flags carried by WM_CONTROL_MOUSE_MOVE.
constexpr unsigned MouseKeyLeft = 0x1, MouseKeyRight = 0x2, MouseKeyShift = 0x4,
                   MouseKeyControl = 0x8, MouseKeyMiddle = 0x10;
