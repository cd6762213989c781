#pragma once
// The lock that running copies of the program take to change the settings file, so that two
// copies changing it at once lose nothing. Every copy, whoever runs it (a run under sudo too),
// must meet the others on a lock they can all take: so the folder of the file is always locked,
// and then the lock file beside the settings file when it opens. The folder is what every copy
// that may write the file can open; the lock file is what copies of earlier versions locked where
// they could, so holding both keeps those out as well. The two are always taken in this order, so
// two copies never hold one each while waiting for the other.
//
// A lock file that is missing is made as anything new in its folder (files/new_entry.h): one a run
// as root makes in a user's settings folder is the user's.
//
// flock needs no right to write, so a lock file left by another user (a run under sudo) is locked
// through a read-only open; a lock name that cannot be opened at all (another user's private
// file, a link, which is never followed, anything but a plain file) is left out, and the folder
// alone serves.
//
// Another copy that holds the lock for long must not freeze this one: a lock that is not free
// within the given limit is not taken, and the change fails as a full disk would.
#include <cstdint>
#include <functional>
#include <string>

struct CopyLockWait {
    std::int64_t limitMs = 0;               // how long another copy's hold is waited out
    std::function<std::int64_t()> nowMs;    // the clock the limit is measured on
    std::function<void()> busy;             // runs once, when another copy holds the lock
};

class CopyLock {
public:
    // Locks the folder held open as folder (for lookups at least) and the lock file called name in
    // it, never by a path.
    CopyLock(int folder, const std::string& name, const CopyLockWait& wait);
    ~CopyLock();
    CopyLock(const CopyLock&) = delete;
    CopyLock& operator=(const CopyLock&) = delete;

    bool Held() const { return held_; }
    // Not held because another copy kept it past the limit.
    bool TimedOut() const { return timedOut_; }
    // Not held for this reason (an errno), when it was not a time-out.
    int Error() const { return error_; }

private:
    bool Take(int fd, std::int64_t deadline, const CopyLockWait& wait, bool& told);

    int folder_ = -1;
    int file_ = -1;
    bool held_ = false;
    bool timedOut_ = false;
    int error_ = 0;
};
