#pragma once
// Speaker positions of the twelve output channels and the rules that say which positions can
// still be chosen, the left/right channel pairs derived from them, and the groups of two-way and
// three-way sets. Everything here runs on the UI thread.
#include <array>
#include <cstdint>

// Position codes: 0 none; 1..6 front left (tweeter, midrange, woofer, midrange tweeter, midrange
// woofer, full range), 7..12 front right likewise; 13..15 rear left (tweeter, woofer, full),
// 16..18 rear right; 19..21 centre (tweeter, woofer, full); 22 left subwoofer, 23 right
// subwoofer, 24 mono subwoofer.
constexpr int SpeakerPositionMax = 24;
constexpr int SpeakerChannelCount = 12;

// Position states.
constexpr std::uint8_t PositionUnavailable = 1;
constexpr std::uint8_t PositionTaken = 2;
constexpr std::uint8_t PositionFree = 3;

// 38 bytes: [0] the none entry (2 while some channel has no position, else 3), [1..24] the
// states of positions 1..24, [25] unused, [26..37] the positions assigned to channels 1..12.
constexpr int SpeakerStateSize = 38;
constexpr int SpeakerAssignmentOffset = 26;
extern std::array<std::uint8_t, SpeakerStateSize> SpeakerPositionState;
// The start-up state and assignments, kept for the output-map reset.
extern std::array<std::uint8_t, SpeakerStateSize> DefaultSpeakerPositionState;

// The assignment of output channel c (0..11) in SpeakerPositionState.
inline std::uint8_t& SpeakerAssignment(int channel) {
    return SpeakerPositionState[static_cast<std::size_t>(SpeakerAssignmentOffset + channel)];
}

// Menu texts of the positions, and each position's mirror on the other side (0 when none).
extern const std::array<const char*, SpeakerPositionMax + 1> SpeakerPositionTextEn;
extern const std::array<const char*, SpeakerPositionMax + 1> SpeakerPositionTextCn;
extern const std::array<std::uint8_t, SpeakerPositionMax + 1> SpeakerPositionMirror;

// A left/right pair of output channels (0..11).
struct ChannelPair {
    int First = 0;
    int Second = 0;
    int Used = 0;
};
constexpr int ChannelPairCount = 6;
extern std::array<ChannelPair, ChannelPairCount> LeftRightPairTable;
extern std::array<ChannelPair, ChannelPairCount> LinkPairTable;

// Something the group rebuild hides when it is done (the dialog that asked for it).
class HideOnRebuild {
public:
    virtual ~HideOnRebuild() = default;
    virtual void Hide() = 0;
};

// The speaker groups of the output editors. A member entry k holds k when output channel k
// belongs to the group, else -1; an active flag is 0 for a group of two or three, else -1.
struct SpeakerGroupTable {
    int CentreActive = -1;
    std::array<int, 12> CentreMembers{};
    int FrontLeftActive = -1;
    int FrontLeftKind = -1;  // 1 tweeter + other, 2 tweeter + woofer, 3 no tweeter, 4 three-way
    std::array<int, 3> FrontLeftTypes{};
    std::array<int, 12> FrontLeftMembers{};
    int FrontRightActive = -1;
    int FrontRightKind = -1;
    std::array<int, 3> FrontRightTypes{};
    std::array<int, 12> FrontRightMembers{};
    int RearLeftActive = -1;
    std::array<int, 12> RearLeftMembers{};
    int RearRightActive = -1;
    std::array<int, 12> RearRightMembers{};
    int SubPairActive = -1;
    std::array<int, 12> SubPairMembers{};

    // Rebuilds every field from the assignments in SpeakerPositionState, then hides dialog.
    void Rebuild(HideOnRebuild* dialog = nullptr);
};
extern SpeakerGroupTable SpeakerGroups;

// Sets all 38 bytes of SpeakerPositionState to 3; the caller then writes the assignments.
void InitSpeakerPositions();
// Takes every channel's assigned position in channel order (values above 24 are skipped).
void ApplyAssignedSpeakerPositions();
// The take and release rules of a position's group; positions outside 0..24 change nothing.
// channel (0..11) matters only when releasing position 0.
void TakeSpeakerPosition(int position, int channel);
void ReleaseSpeakerPosition(int position, int channel);
// Gives position 0 to every later channel that repeats an earlier channel's position; true when
// something was cleared.
bool RemoveDuplicatePositions();
// Gives position 0 to every channel whose assignment lies above 24; true when something was
// cleared.
bool RemoveInvalidPositions();
bool AnySpeakerPositionAssigned();
bool FindLeftRightPairs();
bool BuildLinkPairs();
// True when channel b's position lies in the same two-way or three-way group as channel a's.
bool IsSameSpeakerGroup(int channelA, int channelB);
// True when another output channel shares channel c's link group in ChannelLinkTable.
bool IsChannelLinked(int channel);

// Rebuilds the state from the speaker rows the device sent (item 6: channels 1..8, item 7:
// channels 9..12 in its first four bytes): positions above 24 and repeated positions become 0 and
// are written back into the rows. Returns true when the rows changed and must go back to the
// device.
bool TakeReceivedSpeakerRows(std::uint8_t* row1, std::uint8_t* row2);

// Resets the state, the pair tables and the group table (tests).
void ResetSpeakerPositions();
