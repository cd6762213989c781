#pragma once
// The link groups of the output tiles: up to twelve numbered groups that a tile's link button
// founds, joins, suspends and leaves (single click, double click, right press), written into
// ChannelLinkTable as group values (model/link_values.h) and carried to the device as the link
// byte of each channel's limiter item (item 35). UI thread only; the tiles drive it through a
// host that does the window work.
#include <array>

#include "model/link_values.h"

// The bookkeeping, all 0 at start.
struct LinkGroupState {
    std::array<int, 12> edited{};          // per channel: changed in the output editor while selected
    std::array<int, 12> used{};            // per group: the group exists
    std::array<int, 12> count{};           // per group: active members
    std::array<int, 12> mask{};            // per group: member bits (a suspended member keeps its bit)
    std::array<int, 12> suspended{};       // per channel: stepped out and may step back
    std::array<int, 12> suspendedGroup{};  // per channel: the group it stepped out of (or is in)
};
extern LinkGroupState LinkGroupTable;
// 1 from the founding of a group until a member leaves or suspends.
extern int LinkGroupOpen;
// The channel that founded the newest group (-1 none).
extern int LinkGroupFounder;

// The member mask of each output channel's tile (bit j = channel j in the tile's group); each
// starts as the channel's own bit. The link-settings dialog reads and writes masks 0..7.
extern std::array<unsigned, 12> LinkMasks;
// The mask of channel c; 0 outside 0..11.
unsigned LinkMaskOf(int channel);

// The lowest group not in use, -1 when all twelve are (the caller then founds nothing).
int FindFreeLinkGroup();
// Marks channel c as edited while selected (outside 0..11: nothing).
void MarkChannelEdited(int channel);
// Everything above back to its start value.
void ResetLinkGroups();

// The window work of a gesture.
class LinkGroupHost {
public:
    virtual ~LinkGroupHost() = default;
    // The highlight of a channel: its tile's channel-number button checked.
    virtual void SetHighlight(int channel, bool on) = 0;
    virtual bool IsHighlighted(int channel) const = 0;
    // Whether the link button of channel's tile is checked.
    virtual bool IsLinkChecked(int channel) const = 0;
    // Copies the equaliser and crossover of source into target, the source's group muted
    // meanwhile, then brings the tiles of the source's group in line and redraws the editor's graph.
    virtual void CopyEqFrom(int source, int target) = 0;
    // Makes channel the selected one and refreshes the output editor and the view.
    virtual void SelectChannel(int channel) = 0;
    // Brings the tiles of a member mask in line after the mask commands below.
    virtual void SyncGroupTiles(int channel, unsigned mask) = 0;
};

// Link-button gestures.
constexpr unsigned LinkGestureClick = 0x201;
constexpr unsigned LinkGestureDoubleClick = 0x203;
constexpr unsigned LinkGestureRightPress = 0x204;

struct LinkGestureResult {
    bool handled = false;   // false: nothing changed and nothing is sent
    bool checked = false;   // the link button's check after the gesture
    int colourGroup = -1;   // the group whose colour the checked button now shows (-1: keep)
};

// One gesture on channel c's link button (its check, and the selected channel's, come from the
// host). A channel or gesture out of range changes nothing.
LinkGestureResult OnLinkButtonGesture(int channel, unsigned gesture, LinkGroupHost& host);

// Writes the link byte of channel c from its table value and marks its item 35 for sending.
void ApplyLinkByte(int channel);

// The link-group menu's mask commands on channel c's tile (channels 0..7 take part). Leave: c
// keeps only its own bit, every other member of c's mask loses c's bit. Dissolve: every member
// keeps only its own bit. Each new mask goes into LinkMasks and, as a mask value, into the table.
void LeaveLinkGroupByMask(int channel, LinkGroupHost& host);
void DissolveLinkGroupByMask(int channel, LinkGroupHost& host);
// Mask tests of the tile: a channel outside c's mask whose table mask names another channel; the
// first eight table values all the mask of channels 0..7; c's table mask naming another of 0..7.
bool AnyOutsiderLinked(int channel);
bool AllEightInOneMask();
bool TableMaskNamesOther(int channel);
