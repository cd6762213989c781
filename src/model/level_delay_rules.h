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
