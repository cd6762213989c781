#pragma once
// Messages that the transfer worker, the network link and the connection code post to the main
// view. The reply path's own messages are in link_messages.h.
#include "protocol/user_messages.h"

constexpr unsigned WM_LINK_FAILED = 1178;          // a transport failed; lParam 0, or 2 (address gone)
constexpr unsigned WM_DEVICE_ITEM_RESULT = 1324;   // a long-wait item was answered; lParam 1 ok, 0 refused
// WM_USER + 300 and + 302 would be 1324 and 1326, numbers the view already gives to the device-item
// result and to the output editor's link groups.
constexpr unsigned WM_NET_REACHABLE = WM_USER + 310;   // the device answered its first ping
constexpr unsigned WM_NET_CONNECTED = WM_USER + 311;   // an automatic network connect succeeded
constexpr unsigned WM_RECONNECT_RETRY = WM_USER + 312; // retry a network reconnect (nothing posts it)
constexpr unsigned WM_NET_CONNECT_DONE = WM_USER + 313; // a network connect's ping and TCP connect ended;
                                                      // wParam 1 opened, 0 not; lParam the attempt's number
