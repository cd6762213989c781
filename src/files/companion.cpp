#include "files/companion.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "files/file_fault.h"

// Telling a stale companion from one being written right now. Every write holds an exclusive
// flock on its companion from just after creating it until the companion has replaced the file
// or been removed; the lock ends with the writer's process, so a kill leaves the companion
// unlocked. A tidy-up removes a companion only while it holds that lock itself, so it never takes
// one that a live process is writing, whatever the clocks say and however slow that write is.
// The lock is no proof within one process (file systems that emulate flock with record locks
// let a process lock the same file twice), so the companions this process is writing are also
// claimed in a list under one mutex, which a tidy-up consults and holds until its removal is
// done. A writer that created its companion while a tidy-up was looking checks, once claimed and
// locked, that the name is still its file, and starts over with a new name if not. On a file
// system without flock nothing can be told and nothing is removed.

namespace {

constexpr std::size_t TagSize = 8;
const char TagLetters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
const std::string Mark = ".~part";

std::mutex& ClaimsMutex() {
    static std::mutex m;
    return m;
}

std::set<std::pair<dev_t, ino_t>>& Claims() {
    static std::set<std::pair<dev_t, ino_t>> claims;
    return claims;
}

std::string BaseOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Within(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The start of the short form of the companion names of a file called base: a digest of the
// whole name (64-bit FNV-1a), so that it belongs to this file alone.
std::string ShortPrefix(const std::string& base) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const unsigned char c : base) h = (h ^ c) * 0x100000001b3ull;
    std::string hex;
    for (int shift = 60; shift >= 0; shift -= 4) hex += "0123456789abcdef"[(h >> shift) & 0xF];
    return Mark + "-" + hex + "-";
}

bool IsTag(const std::string& s, std::size_t from) {
    if (s.size() != from + TagSize) return false;
    for (std::size_t i = from; i < s.size(); ++i)
        if (!((s[i] >= '0' && s[i] <= '9') || (s[i] >= 'a' && s[i] <= 'z'))) return false;
    return true;
}

bool Starts(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

std::string RandomTag() {
    static std::atomic<unsigned> counter{0};
    const auto clock = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    unsigned long long n = clock ^ (static_cast<unsigned long long>(::getpid()) << 32) ^
                           (static_cast<unsigned long long>(counter.fetch_add(1)) * 0x9E3779B97F4A7C15ull);
    std::string tag;
    for (std::size_t i = 0; i < TagSize; ++i, n /= 36) tag += TagLetters[n % 36];
    return tag;
}

long NameMax(const std::string& folder) {
    const long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return max > 0 ? max : NAME_MAX;
}

bool Same(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

std::string ParentFolder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

Companion::Companion(const std::string& target, mode_t mode) : target_(target) {
    if (!Create(mode)) name_.clear();
}

bool Companion::Create(mode_t mode) {
    const std::string folder = ParentFolder(target_);
    const std::string base = BaseOf(target_);
    const bool fits = base.size() + Mark.size() + TagSize <= static_cast<std::size_t>(NameMax(folder));
    const std::string stem = fits ? base + Mark : ShortPrefix(base);
    const std::string* fixed = CompanionTagScope::Active();
    for (int attempt = 0; attempt < 100; ++attempt) {
        name_ = Within(folder, stem + (attempt == 0 && fixed != nullptr ? *fixed : RandomTag()));
        Descriptor file(::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (file.Get() < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        struct stat made {};
        if (::fstat(file.Get(), &made) != 0) {
            const int error = errno;
            ::unlink(name_.c_str());
            errno = error;
            return false;
        }
        {
            std::lock_guard guard(ClaimsMutex());
            Claims().insert({made.st_dev, made.st_ino});
        }
        const bool taken = ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        struct stat named {};
        if (taken || ::lstat(name_.c_str(), &named) != 0 || !Same(named, made)) {
            // A tidy-up of another process took it for a leftover and removes it.
            std::lock_guard guard(ClaimsMutex());
            Claims().erase({made.st_dev, made.st_ino});
            continue;
        }
        device_ = made.st_dev;
        inode_ = made.st_ino;
        claimed_ = true;
        file_.Reset(file.Release());
        return true;
    }
    errno = EEXIST;
    return false;
}

Companion::~Companion() {
    file_.Close();
    if (!claimed_) return;
    if (!replaced_) ::unlink(name_.c_str());
    std::lock_guard guard(ClaimsMutex());
    Claims().erase({device_, inode_});
}

bool Companion::Close() {
    // The lock belongs to the open file, not to one descriptor: a second one keeps it.
    hold_.Reset(::fcntl(file_.Get(), F_DUPFD_CLOEXEC, 0));
    return file_.Close();
}

bool Companion::Replace() {
    replaced_ = ::rename(name_.c_str(), target_.c_str()) == 0;
    return replaced_;
}

void RemoveStaleCompanions(const std::string& target) {
    const std::string base = BaseOf(target);
    const std::string longPrefix = base + Mark;
    const std::string shortPrefix = ShortPrefix(base);
    const std::unique_ptr<DIR, int (*)(DIR*)> list(::opendir(ParentFolder(target).c_str()), ::closedir);
    if (!list) return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(list.get())) {
        const std::string name = entry->d_name;
        if ((Starts(name, longPrefix) && IsTag(name, longPrefix.size())) || (Starts(name, shortPrefix) && IsTag(name, shortPrefix.size())))
            names.push_back(name);
    }
    const int at = ::dirfd(list.get());
    for (const std::string& name : names) {
        std::lock_guard guard(ClaimsMutex());
        struct stat seen {};
        if (::fstatat(at, name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode) || seen.st_uid != ::geteuid() ||
            Claims().count({seen.st_dev, seen.st_ino}) != 0)
            continue;
        // Opening a plain file changes nothing; a write-only leftover is opened for writing.
        const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        Descriptor file(::openat(at, name.c_str(), O_RDONLY | flags));
        if (file.Get() < 0 && errno == EACCES) file.Reset(::openat(at, name.c_str(), O_WRONLY | flags));
        struct stat opened {};
        if (file.Get() < 0 || ::fstat(file.Get(), &opened) != 0 || !Same(opened, seen)) continue;
        if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) continue;  // being written, or no locks here
        struct stat still {};
        if (::fstatat(at, name.c_str(), &still, AT_SYMLINK_NOFOLLOW) == 0 && Same(still, opened)) ::unlinkat(at, name.c_str(), 0);
    }
}
