#include "files/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "files/companion.h"
#include "files/descriptor.h"
#include "files/file_fault.h"
#include "files/file_place.h"

namespace {

// Writes every byte, going on after short writes and interruptions.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    const FileFault* fault = FileFaultScope::Active();
    std::size_t done = 0;
    while (done < size) {
        std::size_t chunk = size - done;
        if (fault != nullptr && fault->step == FileFault::Step::Write) {
            if (done >= fault->afterBytes) {
                errno = fault->error;
                return false;
            }
            chunk = std::min(chunk, fault->afterBytes - done);
        }
        const ssize_t n = ::write(fd, data + done, chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool Sync(int fd) {
    const FileFault* fault = FileFaultScope::Active();
    if (fault != nullptr && fault->step == FileFault::Step::Sync) {
        errno = fault->error;
        return false;
    }
    SyncGateScope::AtSync();
    int r;
    do r = ::fsync(fd);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t maxSize) {
    FileReadError error = FileReadError::None;
    return ReadWholeFile(path, bytes, maxSize, error);
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t maxSize, FileReadError& error) {
    FilePlace place;
    FileProblem problem;
    if (!ReachFile(path, place, problem)) {
        bytes.clear();
        error = problem.kind == FileProblemKind::LinkNotFollowed ? FileReadError::NotFollowed : FileReadError::CannotOpen;
        return false;
    }
    return ReadWholeFile(place, bytes, maxSize, error);
}

namespace {

// Reads an open file from its start to its end, as ReadWholeFile says. The system's word on a
// failure outlives the clearing.
bool ReadOpen(int fd, const struct stat& st, std::vector<std::uint8_t>& bytes, std::size_t maxSize, FileReadError& error) {
    auto fail = [&](FileReadError why) {
        const int saved = errno;
        bytes.clear();
        bytes.shrink_to_fit();
        error = why;
        errno = saved;
        return false;
    };
    if (!S_ISREG(st.st_mode)) return fail(FileReadError::NotRegular);
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxSize) return fail(FileReadError::TooLarge);
    // Read to the end, not to the size seen: a file that grows past the limit meanwhile is refused.
    // One byte past the limit is enough to know the file is beyond it.
    const std::size_t room = maxSize < SIZE_MAX ? maxSize + 1 : maxSize;
    bytes.resize(std::min(room, static_cast<std::size_t>(st.st_size) + 1));
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (bytes.size() >= room) return fail(FileReadError::TooLarge);
            bytes.resize(std::min(room, bytes.size() * 2));
        }
        const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(FileReadError::ReadFailed);
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (done > maxSize) return fail(FileReadError::TooLarge);
    bytes.resize(done);
    error = FileReadError::None;
    return true;
}

}  // namespace

bool ReadWholeFile(const FilePlace& place, std::vector<std::uint8_t>& bytes, std::size_t maxSize, FileReadError& error) {
    bytes.clear();
    auto fail = [&](FileReadError why) {
        error = why;
        return false;
    };
    // Opening without blocking keeps a pipe with no writer from holding the program; it is then
    // refused as not a regular file before anything is read.
    // The name was no link when it was reached, and is never followed if it has become one.
    if (!place.exists) return fail(FileReadError::CannotOpen);
    Descriptor file(::openat(place.folder.Get(), place.name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW));
    if (file.Get() < 0) return fail(FileReadError::CannotOpen);
    struct stat st {};
    if (::fstat(file.Get(), &st) != 0) return fail(FileReadError::ReadFailed);
    if (!MayRead(place, st)) return fail(FileReadError::NotFollowed);
    if (!S_ISREG(st.st_mode)) return fail(FileReadError::NotRegular);
    const int flags = ::fcntl(file.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return fail(FileReadError::ReadFailed);
    return ReadOpen(file.Get(), st, bytes, maxSize, error);
}

bool ReadWholeFile(int fd, std::vector<std::uint8_t>& bytes, std::size_t maxSize, FileReadError& error) {
    bytes.clear();
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = FileReadError::ReadFailed;
        return false;
    }
    return ReadOpen(fd, st, bytes, maxSize, error);
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t maxSize, FileProblem& problem) {
    FilePlace place;
    if (!ReachFile(path, place, problem)) {
        bytes.clear();
        return false;
    }
    FileReadError error = FileReadError::None;
    if (ReadWholeFile(place, bytes, maxSize, error)) return true;
    const int system = place.exists ? errno : ENOENT;
    switch (error) {
    case FileReadError::NotRegular: return Fail(problem, FileProblemKind::NotRegular, path);
    case FileReadError::TooLarge: return Fail(problem, FileProblemKind::CannotRead, path, EFBIG);
    case FileReadError::NotFollowed: return Fail(problem, FileProblemKind::LinkNotFollowed, path);
    default: return Fail(problem, FileProblemKind::CannotRead, path, system);
    }
}

namespace {

// Writes the file reached at place as WriteFileReplacing says, with no wider access than
// accessLimit and, where the file is new, newOwner as its owner where one is given (else the owner
// anything new in its folder gets, files/new_entry.h). A file replaced keeps its own owner. Every step is taken in the held folder, never by a path.
bool Replace(const FilePlace& place, const std::uint8_t* data, std::size_t size, FileProblem& problem, unsigned accessLimit,
             std::optional<FileOwner> newOwner) {
    problem = {};
    const std::string& path = place.path;
    if (data == nullptr && size != 0) return Fail(problem, FileProblemKind::NoName, path);
    const int folder = place.folder.Get();
    const struct stat& st = place.seen;
    const bool exists = place.exists;
    mode_t mode = 0666 & accessLimit;  // the creation mask applies as to any new file
    std::optional<FileOwner> owner = newOwner;
    if (exists) {
        if (!S_ISREG(st.st_mode)) return Fail(problem, FileProblemKind::NotRegular, path);
        // Read-only is refused even where the folder would allow a replacement (and for root).
        if ((st.st_mode & 0222) == 0 || ::faccessat(folder, place.name.c_str(), W_OK, 0) != 0)
            return Fail(problem, FileProblemKind::ReadOnly, path);
        mode = st.st_mode & 07777 & accessLimit;
        owner = FileOwner{st.st_uid, st.st_gid};
    }

    // What killed writes of this file left behind goes before this one adds its own. The owner is
    // given as the companion is made, before a byte is in it.
    RemoveStaleCompanions(folder, place.name);
    Companion companion(folder, place.name, mode, owner);
    if (companion.Fd() < 0) return Fail(problem, FileProblemKind::CannotCreate, path, errno);
    FileProblemKind failed = FileProblemKind::None;
    int error = 0;
    const auto step = [&](bool done, FileProblemKind kind) {
        if (!done && failed == FileProblemKind::None) failed = kind, error = errno;
        return done;
    };
    // The access after the owner: a change of owner may clear mode bits.
    bool ok = !exists || step(::fchmod(companion.Fd(), mode) == 0, FileProblemKind::CannotSetAccess);
    ok = ok && step(WriteAll(companion.Fd(), data, size), FileProblemKind::CannotWrite);
    ok = ok && step(Sync(companion.Fd()), FileProblemKind::CannotSync);
    ok = step(companion.Close(), FileProblemKind::CannotClose) && ok;
    ok = ok && step(companion.Replace(), FileProblemKind::CannotReplace);
    if (!ok) return Fail(problem, failed, path, error);
    SyncGateScope::AtReplace();

    // The rename reaches the disk only with its folder. A file system that cannot sync a folder
    // says so with EINVAL; that is no failure of this write.
    Descriptor synced(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (synced.Get() >= 0 && !Sync(synced.Get()) && errno != EINVAL && errno != ENOTSUP)
        return Fail(problem, FileProblemKind::FolderNotSynced, path, errno);
    return true;
}

}  // namespace

bool WriteFileReplacing(const std::string& path, const std::uint8_t* data, std::size_t size) {
    FileProblem problem;
    return WriteFileReplacing(path, data, size, problem);
}

bool WriteFileReplacing(const std::string& path, const std::uint8_t* data, std::size_t size, FileProblem& problem) {
    FilePlace place;
    return ReachFile(path, place, problem) && WriteFileReplacing(place, data, size, problem);
}

bool WriteFileReplacing(const FilePlace& place, const std::uint8_t* data, std::size_t size, FileProblem& problem) {
    return Replace(place, data, size, problem, 07777, std::nullopt);
}

bool WriteCopyReplacing(const FilePlace& copy, const std::uint8_t* data, std::size_t size, FileProblem& problem,
                        const FilePlace& original) {
    if (!original.exists) return Replace(copy, data, size, problem, 0600, std::nullopt);
    const struct stat& st = original.seen;
    return Replace(copy, data, size, problem, 0600 | (st.st_mode & 077), FileOwner{st.st_uid, st.st_gid});
}
