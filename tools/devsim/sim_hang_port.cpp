/*
 * Builds a loopback TCP listener that never accepts and fills its accept queue with connects that
 * stay open until destruction, so that a further client connect stays pending. The constructor
 * probes after each added client and stops once a probe gets no answer within 200 ms. Port returns
 * 0 if setup fails or none of 16 probes hangs.
 */
#include "devsim/sim_hang_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace devsim {

namespace {

sockaddr_in Loopback(std::uint16_t port)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    return addr;
}

}  // namespace

HangingPort::HangingPort()
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr = Loopback(0);
    socklen_t len = sizeof addr;
    // Port 0 lets the system pick a free port, which getsockname reads back; a backlog of 0 keeps
    // the queue short.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener_, 0) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return;
    port_ = ntohs(addr.sin_port);
    // Fill the backlog until a connect stays unanswered.
    for (int i = 0; i < 16 && !hangs_; ++i) {
        hangs_ = ConnectHangs(200);
        // A probe that connected leads to one more client that is kept open. Only a probe that
        // times out waits the full 200 ms, and that ends the loop.
        if (!hangs_) Knock();
    }
}

HangingPort::~HangingPort()
{
    for (int fd : clients_) ::close(fd);
    if (listener_ >= 0) ::close(listener_);
}

void HangingPort::Knock()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return;
    const sockaddr_in addr = Loopback(port_);
    ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    clients_.push_back(fd);
}

bool HangingPort::ConnectHangs(int probeMs) const
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    const sockaddr_in addr = Loopback(port_);
    ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    pollfd p{fd, POLLOUT, 0};
    const int ready = ::poll(&p, 1, probeMs);
    ::close(fd);
    // POLLOUT reports a connect that finished or failed; only a timeout, ready 0, means the
    // connect hangs.
    return ready == 0;
}

}  // namespace devsim
