#pragma once
// The factory default data: a complete preset file of the start-up live image with six machine
// presets, copies of it named "PRESET1" to "PRESET6", and the start-up system rows. The program
// writes it with its own writer the first time it is needed; a factory reset writes it into the
// documents folder and reads it back like any complete file.
#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* DefaultDataFileName = "VOXT216K_Default_Data_202303.qpra";

// The default-data file's bytes (printed and scrambled); the same bytes on every call.
const std::vector<std::uint8_t>& DefaultDataBytes();
