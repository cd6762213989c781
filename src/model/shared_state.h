#pragma once
// Flags and texts that the view, the model and the link share across threads. Every flag is an
// atomic and every text a SharedText: setters run on the UI thread, the change scan and the reply
// dispatch on the worker.
#include <array>
#include <atomic>
#include <mutex>

#include "model/shared_text.h"

// 1 while the model's edits should reach the device (after the version check and after every
// completed full read); every model setter copies it into the item's dirty flag.
extern std::atomic<int> SyncedFlag;

// The program-wide array of int flags, all 0 at start. Index it with the slot names below only.
constexpr int StateFlagCount = 64;
extern std::array<std::atomic<int>, StateFlagCount> StateFlags;

// The slots of StateFlags in use.
enum StateFlagSlot : int {
    // The start-up reads wait for the handshake reply (system item 204); other data replies are
    // dropped meanwhile.
    StateHandshakePending = 15,
    // Request to send the mode table (set only by a mode routine that nothing calls).
    StateModeTableRequest = 23,
    // Requests to the change scan to send SysLevelRow, SysInputRow and SysOptionRow.
    StateRequestLevelRow = 24,
    StateRequestInputRow = 25,
    StateRequestOptionRow = 26,
    // Set by the lock command before its dialog opens; never cleared.
    StateLockCommand = 29,
    // The live image is locked: the frame builders scramble output rows.
    StateDataLockOn = 30,
    // The lock was opened with its password.
    StateLockOpened = 31,
    // Listed with the view's flags; nothing gives it a meaning.
    StateSpare32 = 32,
    // Cleared when a preset file's magic does not match.
    StatePresetFileMatched = 33,
    // The locked-data overlay replaces the editors.
    StateLockOverlayShown = 34,
    // The change scan sends an output's mix items before its crossover item.
    StateMixBeforeCrossover = 36,
    // Preset slot (0 live) of the last completed full read.
    StateLastReadSlot = 37,
    // The current input source equals the second source.
    StateSourceMark = 40,
    // Level echoes from the device do not refresh the gain panel.
    StateEchoHold = 41,
};

// 0 English, 1 Simplified Chinese, 2 Traditional Chinese.
extern std::atomic<int> LanguageFlag;
// The stored language setting.
extern SharedText LanguageName;

// The data-lock password; the frame builders read it.
extern SharedText LockPassword;
// The password the user types to unlock data.
extern SharedText UnlockInput;
inline constexpr const char* DefaultUnlockInput = "000000";

// Paths kept by the complete-set file commands.
extern SharedText PresetFilePathA;
extern SharedText PresetFilePathB;

// The one lock of the program, around every send-queue operation. Recursive, like the critical
// section it stands for. No thread holds it while it waits for another thread.
extern std::recursive_mutex SendLock;

// Puts every flag and text above back to its start-up value.
void ResetSharedState();
