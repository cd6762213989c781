#include "files/leftover.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "files/descriptor.h"
#include "files/file_fault.h"

namespace {

std::mutex& ClaimsMutex() {
    static std::mutex m;
    return m;
}

std::set<std::pair<dev_t, ino_t>>& Claims() {
    static std::set<std::pair<dev_t, ino_t>> claims;
    return claims;
}

bool Same(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

using Listing = std::unique_ptr<DIR, int (*)(DIR*)>;

std::vector<std::string> Names(DIR* list) {
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(list)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    return names;
}

// A killed write's file has its one name; a file with a second name is someone's data.
bool IsLeftover(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_nlink == 1; }

int OpenLeftover(int at, const std::string& name) {
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // Opening a plain file changes nothing; a write-only leftover is opened for writing.
    const int file = ::openat(at, name.c_str(), O_RDONLY | flags);
    return file < 0 && errno == EACCES ? ::openat(at, name.c_str(), O_WRONLY | flags) : file;
}

// The listing of a folder held open, on a descriptor of its own; null when it cannot be made.
Listing ListOf(int folder) {
    // The listing takes the descriptor over only once it is made: until then it is ours to close.
    Descriptor own(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (own.Get() < 0) return Listing(nullptr, ::closedir);
    Listing made(::fdopendir(own.Get()), ::closedir);
    if (made) own.Release();
    return made;
}

}  // namespace

bool AtWork::Take(int fd, int folder, const std::string& name) {
    Drop();
    struct stat made {};
    if (::fstat(fd, &made) != 0) return false;
    {
        std::lock_guard guard(ClaimsMutex());
        Claims().insert({made.st_dev, made.st_ino});
    }
    device_ = made.st_dev;
    inode_ = made.st_ino;
    claimed_ = true;
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    struct stat named {};
    if (taken || ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !Same(named, made)) {
        Drop();
        return false;
    }
    return true;
}

void AtWork::Drop() {
    if (!claimed_) return;
    std::lock_guard guard(ClaimsMutex());
    Claims().erase({device_, inode_});
    claimed_ = false;
}

void RemoveLeftovers(int folder, const std::function<bool(const std::string& name)>& shape) {
    const Listing list = ListOf(folder);
    if (!list) return;
    std::vector<std::string> names;
    for (const std::string& name : Names(list.get()))
        if (shape(name)) names.push_back(name);
    const int at = ::dirfd(list.get());
    for (const std::string& name : names) {
        std::lock_guard guard(ClaimsMutex());
        struct stat seen {};
        if (::fstatat(at, name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0 || !IsLeftover(seen) || seen.st_uid != ::geteuid() ||
            Claims().count({seen.st_dev, seen.st_ino}) != 0)
            continue;
        Descriptor left(OpenLeftover(at, name));
        struct stat opened {};
        if (left.Get() < 0 || ::fstat(left.Get(), &opened) != 0 || !Same(opened, seen) || !IsLeftover(opened)) continue;
        if (::flock(left.Get(), LOCK_EX | LOCK_NB) != 0) continue;  // at work, or no locks here
        struct stat still {};
        if (::fstatat(at, name.c_str(), &still, AT_SYMLINK_NOFOLLOW) != 0 || !Same(still, opened)) continue;
        ::unlinkat(at, name.c_str(), 0);
    }
}
