#pragma once
// The rules that keep an output channel's crossover pair sensible while it is edited: the
// high-pass never above the low-pass, the tweeter positions never below 20 Hz, and the bands a
// graphic equaliser cannot use outside the pass band.
#include <array>

// The 31 standard band frequencies in Hz (20 .. 20000; 32, not 31.5).
extern const std::array<int, 31>& StandardBandFrequencies;

// Speaker positions 1, 7, 13, 16 and 19.
bool IsTweeterPosition(int position);

// A new high-pass frequency f for a channel at position whose filters are at highPass and lowPass:
// raised to 20 Hz for a tweeter, and, when it changes the filter, lowered to the low-pass.
int LimitHighPassFrequency(int f, int highPass, int lowPass, int position);
// A new low-pass frequency: when it changes the filter, raised to the high-pass.
int LimitLowPassFrequency(int f, int lowPass, int highPass);

// In graphic mode a band whose standard frequency lies outside highPass..lowPass is greyed.
bool IsBandOutsidePassband(int band, int highPass, int lowPass);
