#include "platform/settings/copy_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "files/new_entry.h"

namespace {

// A plain file of the held folder opened without following a link; -1 (errno set) for anything
// else.
int OpenPlain(int folder, const std::string& name, int flags)
{
    const int fd = ::openat(folder, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// The lock file opened for writing, made where it is missing as anything new in the folder is
// (files/new_entry.h: in another user's folder, a run as root makes it that user's, so the user's
// own copies can open it as ever). -1 (errno set) where it cannot be.
int OpenOrMake(int folder, const std::string& name)
{
    // A name that comes and goes between the two (another copy making it, a tidy-up) is tried again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = OpenPlain(folder, name, O_RDWR);
        if (fd >= 0 || errno != ENOENT) return fd;
        const int made = MakeFile(folder, name, O_RDWR | O_NONBLOCK | O_NOCTTY, 0600);
        if (made >= 0 || errno != EEXIST) return made;
    }
    errno = EEXIST;
    return -1;
}

// flock can only be waited on without a limit, so a held lock is tried again after short
// pauses; the first pauses are the shortest, as most holds last one write of a small file.
constexpr std::int64_t FirstPauseMs = 2;
constexpr std::int64_t LongestPauseMs = 20;

}  // namespace

CopyLock::CopyLock(int folder, const std::string& name, const CopyLockWait& wait)
{
    // The folder as the walk to it found it: a settings folder kept elsewhere behind a link is
    // the same folder for every copy, and the file is written there.
    folder_ = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC);
    const int folderError = errno;
    file_ = OpenOrMake(folder, name);
    if (file_ < 0 && errno == EACCES) file_ = OpenPlain(folder, name, O_RDONLY);
    if (folder_ < 0 && file_ < 0) {
        error_ = folderError;
        return;
    }
    const std::int64_t deadline = wait.nowMs() + wait.limitMs;
    bool told = false;
    held_ = (folder_ < 0 || Take(folder_, deadline, wait, told)) && (file_ < 0 || Take(file_, deadline, wait, told));
}

CopyLock::~CopyLock()
{
    if (file_ >= 0) ::close(file_);
    if (folder_ >= 0) ::close(folder_);
}

bool CopyLock::Take(int fd, std::int64_t deadline, const CopyLockWait& wait, bool& told)
{
    std::int64_t pause = FirstPauseMs;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            error_ = errno;
            return false;
        }
        if (!told && wait.busy) wait.busy();
        told = true;
        if (wait.nowMs() >= deadline) {
            timedOut_ = true;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        pause = std::min(pause * 2, LongestPauseMs);
    }
}
