#pragma once
// The WIFI module when it takes no connection at all: a listening socket on 127.0.0.1 whose
// backlog is full of clients it never accepts, so that a further connect gets no answer and waits
// out whatever limit the client gives it. It says nothing; the protocol core is not involved.
#include <cstdint>
#include <vector>

namespace devsim {

class HangingPort {
public:
    HangingPort();  // listens on a free port of 127.0.0.1 and fills its backlog
    ~HangingPort();
    HangingPort(const HangingPort&) = delete;
    HangingPort& operator=(const HangingPort&) = delete;

    // The port, or 0 when no connect could be made to hang.
    std::uint16_t Port() const { return hangs_ ? port_ : 0; }

private:
    // A probe connect gets no answer within probeMs.
    bool ConnectHangs(int probeMs) const;
    void Knock();

    int listener_ = -1;
    std::uint16_t port_ = 0;
    bool hangs_ = false;
    std::vector<int> clients_;
};

}  // namespace devsim
