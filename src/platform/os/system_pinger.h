#pragma once
// One echo request through the system's ping program ("ping -c 1 -W 1 <address>"), answered when
// its output holds a reply line ("ttl=" in any letter case). The program runs without a shell;
// only a dotted IPv4 address is passed to it. A ping that has not ended within the limit is
// killed and counts as no answer, and so is one whose caller cuts it (at once: the wait on its
// output ends with the cut, even where the program's own child keeps that output open). A run as
// root starts only a ping in a folder that no other user can change (os/root_program.h).
#include "link/net_probe.h"

#include <atomic>

class SystemPinger : public Pinger {
public:
    bool Ping(const std::string& address, int timeoutMs, std::stop_token cut) override;
    void Abort() override { aborted_ = true; }

private:
    std::atomic<bool> aborted_{false};
};
