#pragma once
// The speaker-position menu of an output tile: which of the 25 entries (position 0 "NULL" and
// positions 1..24) are enabled and checked for channel c, from a snapshot of SpeakerPositionState
// taken as if c held no position.
#include <array>
#include <cstdint>

#include "model/speaker_positions.h"

using SpeakerStateSnapshot = std::array<std::uint8_t, SpeakerStateSize>;

// The snapshot for channel c: SpeakerPositionState while c holds no position, with c's own entry
// back to its position. The shared state is exactly as before afterwards. Channels outside 0..11
// get the state as it is.
SpeakerStateSnapshot PositionMenuSnapshot(int channel);

// One entry's state; -1 leaves what the entry had.
struct PositionItemState {
    int enabled = -1;
    int checked = -1;
    friend bool operator==(const PositionItemState&, const PositionItemState&) = default;
};

// The entries' states: "NULL" enabled (checked while c has no position); c's own position checked and enabled; any other position
// by its snapshot state (1 unavailable: greyed, 2 taken: checked and greyed, 3 free: enabled,
// anything else left alone).
std::array<PositionItemState, SpeakerPositionMax + 1> PositionMenuStates(const SpeakerStateSnapshot& snapshot, int channel);

// Whether choosing entry k on channel c's tile asks for a change (k in 0..24 and not c's position).
bool IsPositionChange(int channel, int k);
