#pragma once
// What a task leaves in a shared folder while it runs (a companion file) and what a killed one leaves behind. Work at hand holds an exclusive flock on what it
// made, from just after making it until it is gone; the lock ends with the process, so a kill
// leaves the thing unlocked. A tidy-up takes only what it can lock itself, so it never takes what
// a live process is using, whatever the clocks say and however slow that work is.
//
// The lock is no proof within one process (file systems that emulate flock with record locks let
// a process lock the same file twice), so what this process uses is also claimed in a list under
// one mutex, which a tidy-up consults and holds until its removal is done. On a file system
// without flock nothing can be told and nothing is removed.
#include <sys/types.h>

#include <functional>
#include <string>

// The mark of a file or folder that this process has made and is using.
class AtWork {
public:
    AtWork() = default;
    ~AtWork() { Drop(); }
    AtWork(const AtWork&) = delete;
    AtWork& operator=(const AtWork&) = delete;

    // Claims and locks what fd has open, just made as name in the folder held open as folder
    // (AT_FDCWD for a path). False when a tidy-up of another process took it for a leftover
    // meanwhile (the name no longer leads to it, or that tidy-up holds its lock): the caller makes
    // a new one under another name. The lock lasts as long as the open file.
    bool Take(int fd, int folder, const std::string& name);
    // Ends the claim; what is marked should be gone or in its final place by then.
    void Drop();

private:
    dev_t device_ = 0;
    ino_t inode_ = 0;
    bool claimed_ = false;
};

// Removes from the folder held open (for lookups at least) what killed work of this user left
// there: the plain files with no other name whose names have the shape given, never a link, never
// another user's, never one that work of this or another process still holds. Nothing else is
// touched; failures are ignored (this is tidying only).
void RemoveLeftovers(int folder, const std::function<bool(const std::string& name)>& shape);
