#pragma once
// Rules of the level-and-delay page that are not drawing: the page's keyboard focus order, the
// place of each speaker position on the car diagram, and the speaker group a position steps with.
#include <array>
#include <functional>

#include "model/output_focus_ring.h"

// The focus order: master edit, six input edits, fifteen delay edits, eight output edits.
constexpr int LevelFocusCount = 30;
extern const std::array<int, LevelFocusCount> LevelFocusOrder;
constexpr int LevelMasterEdit = 2568;

// The control the focus moves to from control id by one step left (37) or right (39), visiting
// only controls for which visible() holds (the master edit always counts as visible). Left from
// the first entry, or from a control outside the order, goes to the last visible one; right from
// a control outside the order counts from the master edit; right after the last visible one goes
// to the master edit. Any other direction stays on id.
int LevelFocusStep(int id, int direction, const std::function<bool(int id)>& visible);

// The diagram's place for speaker position p (1..24): which of the 15 delay edits (k, edit
// 6000 + k, spin 6020 + k) shows the channel and which of the 24 icons (6040..6063) stands for p.
struct DiagramPlace {
    int edit = -1;  // 0..14, -1 for position 0 or a value beyond 24
    int icon = 0;   // 6040..6063, 0 for none
};
DiagramPlace DiagramPlaceOf(int position);
// The position an icon stands for (0 for an id that is no icon).
int PositionOfIcon(int iconId);

// The speaker groups of the diagram, each with one link toggle (the front groups with one per
// kind 1..4, of which the page shows the one of the group's kind).
enum class DiagramGroup { Centre, FrontLeft, FrontRight, RearLeft, RearRight, Subwoofers };
constexpr int DiagramGroupCount = 6;
// The group whose members step together with a channel at position p; false for positions that
// belong to no linkable group (0, full-range places, mono subwoofer, values beyond 24).
bool DiagramGroupOfPosition(int position, DiagramGroup& group);

// The link toggle of a group for a kind (the kind matters for the front groups only; a kind
// outside 1..4 gives 0), and the first of its six PNG images (normal, hover, pressed, checked
// normal, checked hover, checked pressed).
int LinkToggleOf(DiagramGroup group, int kind);
int LinkToggleImage(int toggleId);
// The group of a toggle id (6800..6811); false for any other id.
bool GroupOfLinkToggle(int toggleId, DiagramGroup& group);

struct SpeakerGroupTable;
// A group's entries in the speaker-group table: link state (-1 absent, 0 unlinked, 1 linked),
// members (channel index or -1) and the kind of the front groups (the others have none: 0).
int& GroupLinkState(SpeakerGroupTable& table, DiagramGroup group);
const std::array<int, 12>& GroupMembers(const SpeakerGroupTable& table, DiagramGroup group);
int GroupKind(const SpeakerGroupTable& table, DiagramGroup group);

// The six bitmaps of input source button i (0..5) as the language (Chinese or not) and the level
// row's source flag (byte 4) choose them: normal, hover, pressed, checked normal, checked hover,
// checked pressed. Zero for a source outside 0..5.
std::array<int, 6> SourceButtonBitmaps(int source, bool chinese, bool sourceFlag);

// The bitmaps of the polarity and master switches, and of the position label of position p,
// by language (the sound-on switch looks the same in every language).
std::array<int, 6> PolarityBitmaps(bool chinese);
std::array<int, 2> PolarityDisabledBitmaps(bool chinese);
std::array<int, 6> MasterSwitchBitmaps(bool chinese);
int PositionLabelBitmap(int position, bool chinese);  // position outside 0..24: the blank label
std::array<int, 3> UnitButtonBitmaps(int unit, bool chinese);  // unit 1..3 (others: milliseconds)
