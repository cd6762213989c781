#pragma once
// Messages of the firmware update.
#include "protocol/user_messages.h"

constexpr unsigned WM_FIRMWARE_UPDATE_DONE = 1175;            // the device confirmed the end; lParam 57
constexpr unsigned WM_UPDATE_RECONNECT_RESULT = WM_USER + 320; // to the firmware dialog; lParam 1 started, 0 failed
constexpr unsigned WM_UPDATE_RECONNECT_FAILED = WM_USER + 321; // the final network attempt failed
// The firmware dialog's bar: wParam 0 moves it to lParam, wParam 1 sets its range to 0..lParam
// (position 0). Posted, never sent, so the worker never waits for the UI thread.
constexpr unsigned WM_FIRMWARE_PROGRESS = WM_USER + 322;
constexpr int FirmwareProgressMove = 0;
constexpr int FirmwareProgressRange = 1;
