/*
 * Works out the speaker-position menu's entry states for one output channel. PositionMenuSnapshot
 * releases the channel's position, runs the rules, copies the shared state and restores it.
 * PositionMenuStates then turns that copy into enabled and checked pairs.
 */
#include "model/position_menu.h"

namespace {
bool IsChannel(int c) { return c >= 0 && c < SpeakerChannelCount; }
}  // namespace

SpeakerStateSnapshot PositionMenuSnapshot(int c) {
    if (!IsChannel(c)) return SpeakerPositionState;
    const SpeakerStateSnapshot before = SpeakerPositionState;
    const int p = SpeakerAssignment(c);
    ReleaseSpeakerPosition(p, c);
    SpeakerAssignment(c) = 0;
    TakeSpeakerPosition(0, 0);
    SpeakerStateSnapshot snapshot = SpeakerPositionState;
    // The menu only looks: whatever the rules did on the way, the shared state goes back as it was.
    SpeakerPositionState = before;
    // The snapshot keeps the channel's real assignment, so PositionMenuStates can find and check
    // the channel's own entry.
    snapshot[static_cast<std::size_t>(SpeakerAssignmentOffset + c)] = static_cast<std::uint8_t>(p);
    return snapshot;
}

std::array<PositionItemState, SpeakerPositionMax + 1> PositionMenuStates(const SpeakerStateSnapshot& snapshot, int c) {
    std::array<PositionItemState, SpeakerPositionMax + 1> items{};
    // For a channel outside 0..11, own is -1, so no entry is treated as the channel's own.
    const int own = IsChannel(c) ? snapshot[static_cast<std::size_t>(SpeakerAssignmentOffset + c)] : -1;
    items[0] = {1, own == 0 ? 1 : 0};
    for (int k = 1; k <= SpeakerPositionMax; ++k) {
        PositionItemState& item = items[static_cast<std::size_t>(k)];
        if (k == own) {
            item = {1, 1};
            continue;
        }
        switch (snapshot[static_cast<std::size_t>(k)]) {
        case PositionUnavailable: item = {0, 0}; break;
        case PositionTaken: item = {0, 1}; break;
        case PositionFree: item = {1, 0}; break;
        // Any other state value leaves the entry at -1, -1, so the menu keeps what it had.
        default: break;
        }
    }
    return items;
}

bool IsPositionChange(int c, int k) {
    // Choosing the position the channel already holds is not a change.
    return IsChannel(c) && k >= 0 && k <= SpeakerPositionMax && k != SpeakerAssignment(c);
}
