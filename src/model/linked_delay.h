#pragma once
// Delays of a linked speaker group follow each step of the selected channel's delay spin. The
// group comes from the selected channel's speaker position (front left 1..5, front right 7..11,
// rear left 13..14, rear right 16..17, centre 19..20, subwoofers 22..23); it steps together only
// while its link flag in SpeakerGroups is 1. The step follows the spin's unit: milliseconds move
// by delay units, centimetres and inches by the next whole shown centimetre or inch.
#include <functional>

class CKTV_Data;

// The delay spins of the three units.
constexpr int DelaySpinMs = 4013;
constexpr int DelaySpinCm = 4014;
constexpr int DelaySpinInch = 4015;

// One channel's delay after one step of spin spinId (other spins leave it), within 0..1920.
int LinkedDelayAfterStep(int delay, int step, int spinId);
// The same by display unit: 0 milliseconds, 1 centimetres, 2 inches (any other unit leaves it).
int DelayAfterUnitStep(int delay, int step, int unit);

// Steps every other member of s's speaker group when that group is linked. Returns how many
// channels changed.
int StepLinkedDelays(CKTV_Data& model, int s, int step, int spinId);
// The same by display unit; changed(channel, delay) hears of every channel it set.
int StepLinkedDelaysInUnit(CKTV_Data& model, int s, int step, int unit,
                           const std::function<void(int channel, int delay)>& changed = {});
