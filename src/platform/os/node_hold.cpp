#include "platform/os/node_hold.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "files/descriptor.h"

namespace {

// The whole node: from its start to whatever its end.
struct flock WholeNode(short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

}  // namespace

int TakeNodeHold(const std::string& path)
{
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    // A lock for writing needs the node open for writing; the device is opened so anyway.
    Descriptor node(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (node.Get() < 0) return -1;
    struct flock lock = WholeNode(F_WRLCK);
    int taken;
    do taken = ::fcntl(node.Get(), F_OFD_SETLK, &lock);
    while (taken != 0 && errno == EINTR);
    if (taken != 0) {
        // A system without this kind of lock still has the whole-file lock below; anything else
        // is another process's hold.
        if (errno != EINVAL) {
            if (errno == EACCES || errno == EAGAIN) errno = EWOULDBLOCK;
            return -1;
        }
    }
    do taken = ::flock(node.Get(), LOCK_EX | LOCK_NB);
    while (taken != 0 && errno == EINTR);
    if (taken != 0) return -1;
    return node.Release();
}

NodeHolder AskNodeHolder(const std::string& path)
{
    // Opened only to ask: for reading, which takes nothing from a copy that holds the node.
    Descriptor node(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (node.Get() < 0) return errno == ENOENT || errno == ENODEV || errno == ENXIO ? NodeHolder::Nobody : NodeHolder::Unknown;
    struct flock lock = WholeNode(F_WRLCK);
    int asked;
    do asked = ::fcntl(node.Get(), F_OFD_GETLK, &lock);
    while (asked != 0 && errno == EINTR);
    if (asked != 0) return NodeHolder::Unknown;
    return lock.l_type == F_UNLCK ? NodeHolder::Nobody : NodeHolder::Someone;
}
