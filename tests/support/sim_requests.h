#pragma once
// Requests as the program would send them, for tests that talk to the simulated device's front
// ends directly.
#include <cstdint>
#include <vector>

#include "devsim/sim_frame.h"

// The read of one system item (class 9) with its 8-byte placeholder payload; item 3 is the poll.
inline std::vector<std::uint8_t> SystemReadRequest(std::uint8_t item)
{
    devsim::SimFrame f;
    f.command = devsim::CmdRead;
    f.dataClass = 9;
    f.target = item;
    f.payload = std::vector<std::uint8_t>(8, 0);
    return devsim::EncodeFrame(f);
}
