#pragma once
// Messages the model posts to the main view.
#include "protocol/user_messages.h"

// The change scan renamed the live data or found a preset to show again: the view reads the live
// preset name, shows it and sets PresetNameSendPending. wParam and lParam carry nothing.
constexpr unsigned WM_PRESET_NAME_CHANGED = WM_USER + 100;
