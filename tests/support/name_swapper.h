#pragma once
// A user who swaps two names of their own folder back and forth as fast as the system lets them
// (one exchange in one step, as renameat2 does it), in a child process: a folder of theirs and a
// link of theirs to a folder of root's, say, so that whoever walks the path meets one or the other
// at any instant. The child runs as the ordinary user of support/other_user.h when the test runs
// as root, and goes on until the swapper ends.
#include <sys/types.h>

#include <string>

class NameSwapper {
public:
    // Starts swapping a and b; returns once the first exchange is done.
    NameSwapper(const std::string& a, const std::string& b);
    // Stops the child and waits for it; the two names are then in either order.
    ~NameSwapper();
    NameSwapper(const NameSwapper&) = delete;
    NameSwapper& operator=(const NameSwapper&) = delete;

    // False when the child could not start or swap (the test then has nothing to show).
    bool Swapping() const { return swapping_; }
    // The child's process id, -1 when it could not start.
    pid_t Child() const { return child_; }

private:
    pid_t child_ = -1;
    bool swapping_ = false;
};
