#pragma once
// Value texts of the printed parameter listing that several records share.
#include <string>

// An input gain code: dB = code - 80.
std::string InputGainText(int gain);
std::string OnOffText(int on);
// An input level code: dBu = code - 120, 0 is off.
std::string LevelDbuText(int level);
