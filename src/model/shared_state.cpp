/*
 * Defines the shared flags, the shared texts and the send lock. ResetSharedState returns them to
 * their start-up values; the unlock input goes back to DefaultUnlockInput rather than to empty.
 */
#include "model/shared_state.h"

std::atomic<int> SyncedFlag{0};
std::array<std::atomic<int>, StateFlagCount> StateFlags{};
std::atomic<int> LanguageFlag{0};
SharedText LanguageName;
SharedText LockPassword;
SharedText UnlockInput{DefaultUnlockInput};
SharedText PresetFilePathA;
SharedText PresetFilePathB;
std::recursive_mutex SendLock;

void ResetSharedState()
{
    SyncedFlag = 0;
    for (auto& f : StateFlags) f = 0;
    LanguageFlag = 0;
    LanguageName = "";
    LockPassword = "";
    UnlockInput = DefaultUnlockInput;
    PresetFilePathA = "";
    PresetFilePathB = "";
}
