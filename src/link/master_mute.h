#pragma once
// The master output muted around a transfer: the device must not play the half-written rows.
// Kept apart from the window so that every owner of a link mutes the same way.
#include <cstdint>

class CKTVCommand;

class MasterMute {
public:
    // restore 0 remembers byte 6 of the level row (master output on) and clears it; restore 1 puts
    // the remembered byte back. Both append the level row's write while a device is connected.
    // Takes no lock: the transfer senders call it under SendLock to keep their group together.
    void Apply(int restore, CKTVCommand& command);

private:
    std::uint8_t saved_ = 0;
};
