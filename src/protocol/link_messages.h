#pragma once
// Messages that the reply path sends to the main view. The numbers are the ones the view has
// always used; the worker's and the connection code's own messages are in worker_messages.h.
#include "protocol/user_messages.h"

// Output row 11 of a block read arrived; wParam the preset slot of the read (0 the live data).
constexpr unsigned WM_ROWS_READ_DONE = 1134;
// Output row 11 of machine preset 6 arrived in its own image: a read of all presets ended; wParam 6.
constexpr unsigned WM_PRESETS_READ_DONE = 1135;
// Speaker rows (items 6, 7: sent and waited for, wParam 0 or 1) or the mode table (item 64,
// posted, wParam 0) arrived. Its handler takes SendLock, so it is never sent while holding it.
constexpr unsigned WM_SYSTEM_ROWS_CHANGED = 1136;
// The idle poll's reply arrived in PollStatusBlock; lParam the number of bytes stored.
constexpr unsigned WM_SYSTEM_BLOCK_RECEIVED = 1137;
// The last item of a counted batch was answered; lParam 1 write batch, 0 read batch.
constexpr unsigned WM_TRANSFER_STEP = 1174;
// A data reply without payload: the device wants a firmware update.
constexpr unsigned WM_EMPTY_REPLY = 1184;
// The version text arrived in SystemRows.
constexpr unsigned WM_VERSION_RECEIVED = 1185;
// An item of a counted transfer was answered: move the progress window's bar to wParam. Posted,
// so the bar is only touched on the UI thread.
constexpr unsigned WM_TRANSFER_PROGRESS = WM_USER + 200;
