#pragma once
// The input side's settings that travel in the system rows rather than in the parameter image:
// the noise gate (level row) and the attenuation with its companions (option row). Each change
// says which system item has to go to the device; an unchanged value sends nothing.
#include <array>
#include <string>

enum class InputOptionSend {
    None,
    LevelRow,   // ask the scheduler for system item 5
    OptionRow,  // queue system item 8
};

// The level-row byte the noise gate's switch writes when on (-75 dBu on the threshold scale).
constexpr int NoiseGateOnValue = 45;

bool NoiseGateOn();
InputOptionSend SetNoiseGate(bool on);
// The noise-gate threshold (0..80, 0 off): bytes 3 and 7 of the level row.
InputOptionSend SetNoiseGateThreshold(int value);

// Attenuation, byte 6 of the option row, 0..100 (shown as 100 - v percent). Queued like the other
// option-row edits, so the user's change reaches the device.
int Attenuation();
InputOptionSend SetAttenuation(int value);
std::string AttenuationText(int value);
// The two option-row companions: byte 5 (0..120) and byte 7 (2..30).
InputOptionSend SetOptionLevel(int value);
InputOptionSend SetOptionTime(int value);

// The second-source entries offered for the current source (0..3): the other three sources and
// off (6), in list order; a source outside 0..3 offers only off.
std::array<int, 4> SecondSourceEntries(int source);
// The entry that shows second source `second` for `source`: a second source equal to the
// current one, or one the list does not hold, shows off (entry 3).
int SecondSourceEntry(int source, int second);
