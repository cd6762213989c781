#pragma once
// Flags that the view, the model and the link share across threads. Every one is an atomic:
// setters run on the UI thread, the change scan and the reply dispatch on the worker.
#include <array>
#include <atomic>
#include <mutex>

// 1 while the model's edits should reach the device (after the version check and after every
// completed full read); every model setter copies it into the item's dirty flag.
extern std::atomic<int> SyncedFlag;

// The program-wide array of int flags. Entries in use: 15 handshake wait, 24/25/26 requests for
// system items 5/2/8, 29 lock command, 30 data lock on, 31 unlocked by password, 32-34, 36 mix items
// before the crossover item, 37 slot of the last full read, 40 source mark, 41 echo hold.
constexpr int StateFlagCount = 64;
extern std::array<std::atomic<int>, StateFlagCount> StateFlags;

// 0 English, 1 Simplified Chinese, 2 Traditional Chinese.
extern std::atomic<int> LanguageFlag;

// The one lock of the program, around every send-queue operation. Recursive, like the critical
// section it stands for. No thread holds it while it waits for another thread.
extern std::recursive_mutex SendLock;

// Puts every flag above back to its start-up value (tests call it between cases).
void ResetSharedState();
