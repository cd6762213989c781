/*
 * Only compile-time constants live here: the message ids, which the view's handlers and the
 * posting panels and tiles share through this one header, and then the view's timer ids, each
 * beside its period in milliseconds.
 */
#pragma once
// Messages that the panels, the tiles and the view's own timer post to the main view.
#include "protocol/user_messages.h"

constexpr unsigned WM_STARTUP_CONNECT = 1180;
constexpr unsigned WM_EFFECT_DATA_RECEIVED = 1143;
constexpr unsigned WM_NET_DATA_ARRIVED = 1624;
constexpr unsigned WM_SET_CHANNEL_OUTPUT_ON = 1226;
constexpr unsigned WM_SELECT_OUTPUT_CHANNEL = 1227;
constexpr unsigned WM_SET_CHANNEL_GAIN = 1230;
constexpr unsigned WM_SET_CHANNEL_POLARITY = 1231;
constexpr unsigned WM_TILE_POSITION_PICKED = 1249;
constexpr unsigned WM_APPLY_DEFAULT_ROUTING = 1250;
constexpr unsigned WM_REFRESH_OUTPUT_PAGE = 1325;
constexpr unsigned WM_LOCK_STATE_CHANGED = 1525;
constexpr unsigned WM_GAIN_CHANGED = 9048;
constexpr unsigned WM_DELAY_UNIT_PICKED = 9049;
constexpr unsigned WM_SHOW_EDITOR_PAGE = 9050;
constexpr unsigned WM_MIX_LEVEL_CHANGED = 9055;
constexpr unsigned WM_MIX_SELECT_CHANNEL = 9056;

// Timers of the view.
constexpr unsigned StartupConnectTimer = 1024;
constexpr int StartupConnectMs = 300;
constexpr unsigned EchoHoldTimer = 9999;
constexpr int EchoHoldMs = 1500;
// A delay with no timer id of its own here, unlike the two timer pairs above.
constexpr int FactoryResetDelayMs = 1000;
