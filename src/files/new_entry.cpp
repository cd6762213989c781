#include "files/new_entry.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "files/file_fault.h"

namespace {

// The process's creation mask as the system reports it (since Linux 4.7); none where it does not.
// Asking umask() for it would change it for a moment under every other thread that makes a file.
std::optional<mode_t> CreationMask() {
    const Descriptor status(::open("/proc/self/status", O_RDONLY | O_CLOEXEC));
    if (status.Get() < 0) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(status.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    const std::string key = "\nUmask:";
    const std::size_t at = text.find(key);
    if (at == std::string::npos) return std::nullopt;
    char* end = nullptr;
    const char* from = text.c_str() + at + key.size();
    const unsigned long mask = std::strtoul(from, &end, 8);
    if (end == from || mask > 0777) return std::nullopt;
    return static_cast<mode_t>(mask);
}

bool Empty(int folder) {
    // The listing takes a descriptor of its own, which it closes.
    const int own = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0) return false;
    DIR* list = ::fdopendir(own);
    if (list == nullptr) {
        ::close(own);
        return false;
    }
    bool empty = true;
    while (const dirent* entry = ::readdir(list)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") empty = false;
    }
    ::closedir(list);
    return empty;
}

// Whether what made holds open is the folder this run made a moment ago in folder: none but root
// can make a folder of root's, and root's own that stand empty and without any access on the
// same disk are made by nothing but this.
bool JustMade(int folder, int made) {
    struct stat parent {};
    struct stat st {};
    return ::fstat(folder, &parent) == 0 && ::fstat(made, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 0777) == 0 && st.st_dev == parent.st_dev && Empty(made);
}

// Gives the folder called name in folder, made without access to be given to owner, where what
// now stands under the name is that very folder (JustMade); made then holds it open. True also
// where it is not (made stays closed); false, with errno, when its access cannot be set.
bool GiveMade(int folder, const std::string& name, const FileOwner& owner, mode_t mask, Descriptor& made) {
    Descriptor opened(::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (opened.Get() < 0 || !JustMade(folder, opened.Get()) || ::fstat(opened.Get(), &st) != 0) return true;
    // Given on what is held open, whatever stands under the name by now. The owner before the
    // access: a change of owner may clear mode bits. A folder that cannot be given (a disk that
    // keeps no owners) still gets its access.
    FolderMadeScope::At(FolderMadeScope::Step::Taken, name);
    GiveOwner(opened.Get(), owner);
    if (::fchmod(opened.Get(), (st.st_mode & S_ISGID) | (0777 & ~mask)) != 0) return false;
    made = std::move(opened);
    return true;
}

}  // namespace

std::optional<FileOwner> OwnerOfNew(int folder) {
    if (::geteuid() != 0) return std::nullopt;
    struct stat st {};
    if (::fstat(folder, &st) != 0 || st.st_uid == 0) return std::nullopt;
    return FileOwner{st.st_uid, st.st_gid};
}

void GiveOwner(int fd, const FileOwner& owner) {
    struct stat now {};
    if (::fstat(fd, &now) != 0 || (now.st_uid == owner.user && now.st_gid == owner.group)) return;
    if (::fchown(fd, owner.user, owner.group) == 0 || now.st_gid == owner.group) return;
    static_cast<void>(::fchown(fd, static_cast<uid_t>(-1), owner.group));
}

int MakeFile(int folder, const std::string& name, int flags, mode_t mode, const std::optional<FileOwner>& owner) {
    const int fd = ::openat(folder, name.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return fd;
    const std::optional<FileOwner> given = owner ? owner : OwnerOfNew(folder);
    if (given) GiveOwner(fd, *given);
    return fd;
}

bool MakeFolder(int folder, const std::string& name, Descriptor& made) {
    made.Close();
    const std::optional<FileOwner> owner = OwnerOfNew(folder);
    const std::optional<mode_t> mask = owner ? CreationMask() : std::nullopt;
    // Without access until it is given, so that it can be told from anything else of root's.
    const bool giving = owner && mask;
    if (::mkdirat(folder, name.c_str(), giving ? 0 : 0777) != 0) return errno == EEXIST;
    if (!giving) return true;
    FolderMadeScope::At(FolderMadeScope::Step::Made, name);
    return GiveMade(folder, name, *owner, *mask, made);
}

void FinishLeftFolder(int folder, const std::string& name, int found, Descriptor& made) {
    made.Close();
    // The common case, a folder with any access at all, costs one look.
    struct stat st {};
    if (::fstat(found, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 0777) != 0) return;
    const std::optional<FileOwner> owner = OwnerOfNew(folder);
    const std::optional<mode_t> mask = owner ? CreationMask() : std::nullopt;
    if (owner && mask) static_cast<void>(GiveMade(folder, name, *owner, *mask, made));
}
