#pragma once
// The dirty marks of the records the change scan reads. A setter stores its value first and then
// marks; the scan claims the mark and then reads the value, so a claimed mark always sees the
// value it stands for.
#include <atomic>

#include "model/shared_state.h"

// The mark copies SyncedFlag: edits made while the device is not in step are not sent.
inline void MarkDirty(std::atomic<int>& flag) { flag.store(SyncedFlag.load()); }

// Clears the mark with one exchange; true when it was set. The plain load first keeps a clean scan
// free of read-modify-writes; a mark set just after it is seen by the next pass.
inline bool ClaimMark(std::atomic<int>& flag) { return flag.load() != 0 && flag.exchange(0) != 0; }
