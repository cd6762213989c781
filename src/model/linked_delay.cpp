/*
 * Maps the selected channel's speaker position to one of six SpeakerGroups entries, and its spin
 * to a unit index. It then steps every other member's delay in that unit, keeping it within
 * 0..MaxDelayUnits. StepLinkedDelays and LinkedDelayAfterStep are spin-id front ends to the
 * unit-based functions.
 */
#include "model/linked_delay.h"

#include <algorithm>
#include <array>

#include "model/ktv_data.h"
#include "model/speaker_positions.h"
#include "model/value_tables.h"

namespace {
// active is the group's link flag; members lists channel indices, and the stepping loop skips
// entries outside the channel range.
struct Group {
    int active;
    const std::array<int, 12>* members;
};

Group GroupOfPosition(int p) {
    const SpeakerGroupTable& g = SpeakerGroups;
    if (p >= 1 && p <= 5) return {g.FrontLeftActive, &g.FrontLeftMembers};
    if (p >= 7 && p <= 11) return {g.FrontRightActive, &g.FrontRightMembers};
    if (p == 13 || p == 14) return {g.RearLeftActive, &g.RearLeftMembers};
    if (p == 16 || p == 17) return {g.RearRightActive, &g.RearRightMembers};
    if (p == 19 || p == 20) return {g.CentreActive, &g.CentreMembers};
    if (p == 22 || p == 23) return {g.SubPairActive, &g.SubPairMembers};
    // Positions 6, 12, 15, 18 and 21, and any outside 1..23, belong to no group.
    return {-1, nullptr};
}

int UnitOfSpin(int spinId) {
    // Any other spin gives -1, which DelayAfterUnitStep treats as no step.
    return spinId == DelaySpinMs ? 0 : spinId == DelaySpinCm ? 1 : spinId == DelaySpinInch ? 2 : -1;
}
}  // namespace

int DelayAfterUnitStep(int delay, int step, int unit) {
    // A delay the device sent out of range steps from the nearest end.
    delay = std::clamp(delay, 0, MaxDelayUnits);
    int d = delay;
    // Example: delay 100 and step 3 in milliseconds gives 103. Centimetres and inches go through
    // the step helpers. Unit -1 keeps the clamped delay.
    if (unit == 0) d = delay + step;
    else if (unit == 1) d = StepDelayByCentimetre(delay, step);
    else if (unit == 2) d = StepDelayByInch(delay, step);
    return std::clamp(d, 0, MaxDelayUnits);
}

int LinkedDelayAfterStep(int delay, int step, int spinId) {
    return DelayAfterUnitStep(delay, step, UnitOfSpin(spinId));
}

int StepLinkedDelays(CKTV_Data& model, int s, int step, int spinId) {
    return StepLinkedDelaysInUnit(model, s, step, UnitOfSpin(spinId));
}

int StepLinkedDelaysInUnit(CKTV_Data& model, int s, int step, int unit, const std::function<void(int, int)>& changed) {
    if (s < 0 || s >= SpeakerChannelCount) return 0;
    const Group group = GroupOfPosition(SpeakerAssignment(s));
    // A link flag other than exactly 1 leaves every member alone.
    if (group.active != 1 || !group.members) return 0;
    int count = 0;
    for (int c : *group.members) {
        if (c < 0 || c >= SpeakerChannelCount || c == s) continue;
        CKTV_OutData* out = model.GetOutput(c);
        if (!out) continue;
        const int d = DelayAfterUnitStep(out->GetDelay(), step, unit);
        // Members left unchanged, for example already at a limit, are skipped and not counted.
        if (d == out->GetDelay()) continue;
        out->SetDelay(static_cast<std::int16_t>(d));
        if (changed) changed(c, d);
        ++count;
    }
    return count;
}
