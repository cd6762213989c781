#pragma once
// Fault switches of the simulated device. Counted faults act on the next n requests that match;
// the switches stay until a test changes them.
#include <cstdint>
#include <functional>
#include <vector>

#include "devsim/sim_frame.h"

namespace devsim {

// Which requests a counted fault applies to; -1 matches anything.
struct FrameMatch {
    int command = -1;
    int dataClass = -1;
    int target = -1;  // channel, system item or firmware exchange code
    int slot = -1;
    int item = -1;

    bool Matches(const SimFrame& f) const
    {
        return (command < 0 || command == f.command) && (dataClass < 0 || dataClass == f.dataClass) &&
               (target < 0 || target == f.target) && (slot < 0 || slot == f.slot) &&
               (item < 0 || item == f.item);
    }
};

struct CountedFault {
    int remaining = 0;
    FrameMatch match;
    int skip = 0;  // matching requests let through before the fault acts

    // True (and counts down) when this fault takes the request.
    bool Take(const SimFrame& f)
    {
        if (remaining <= 0 || !match.Matches(f)) return false;
        if (skip > 0) {
            --skip;
            return false;
        }
        --remaining;
        return true;
    }
};

struct FaultSwitches {
    CountedFault refuse;   // answer 0x52 instead of acting
    CountedFault drop;     // act on the request but send no reply
    CountedFault corrupt;  // reply with a wrong checksum
    CountedFault empty;    // answer a read with a data reply without payload
    CountedFault cut;      // the link breaks in the middle: request lost, reply cut after cutAfterBytes
    CountedFault garbage;  // neither act nor answer, but send bytes that never form a frame, without
                           // end, until the link is opened afresh
    int cutAfterBytes = 0;
    bool stall = false;    // receive, record, but neither act nor answer
    CountedFault stallAt;  // the first request it takes turns stall on (from then on, for good)
    int delayMs = 0;       // every reply waits this long
    std::vector<std::size_t> splitAt;  // TCP: reply byte offsets where a new segment starts
    int hidLeadBytes = 0;  // HID: zero bytes ahead of each reply, so it straddles reports differently
    // Called with every reply before it is encoded (may change any field); for odd replies.
    std::function<void(const SimFrame& request, SimFrame& reply)> mangle;
};

}  // namespace devsim
