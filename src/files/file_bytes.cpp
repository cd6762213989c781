#include "files/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "files/file_fault.h"

namespace {

// Closes the descriptor when the scope ends, whatever the road out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now and says whether the close succeeded: a failed close can mean lost data.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

std::string Folder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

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
    int r;
    do r = ::fsync(fd);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

// A new file beside the target that no one else has: created exclusively, never through a link,
// so a leftover companion or a link planted under its name is never written.
int CreateCompanion(const std::string& target, mode_t mode, std::string& name) {
    static std::atomic<unsigned> counter{0};
    const auto seed = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned long long n = seed ^ (static_cast<unsigned long long>(::getpid()) << 32) ^
                               (static_cast<unsigned long long>(counter.fetch_add(1)) * 0x9E3779B97F4A7C15ull);
        std::string tag;
        for (int i = 0; i < 8; ++i, n /= 36) tag += "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36];
        name = target + ".~part" + tag;
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool Fail(std::string& reason, const std::string& why) {
    reason = why;
    return false;
}

std::string Reason(const char* step) { return std::string(step) + ": " + std::strerror(errno); }

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t maxSize) {
    FileReadError error = FileReadError::None;
    return ReadWholeFile(path, bytes, maxSize, error);
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t maxSize, FileReadError& error) {
    bytes.clear();
    auto fail = [&](FileReadError why) {
        bytes.clear();
        bytes.shrink_to_fit();
        error = why;
        return false;
    };
    // Opening without blocking keeps a pipe with no writer from holding the program; it is then
    // refused as not a regular file before anything is read.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) return fail(FileReadError::CannotOpen);
    struct stat st {};
    if (::fstat(file.Get(), &st) != 0) return fail(FileReadError::ReadFailed);
    if (!S_ISREG(st.st_mode)) return fail(FileReadError::NotRegular);
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxSize) return fail(FileReadError::TooLarge);
    const int flags = ::fcntl(file.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return fail(FileReadError::ReadFailed);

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
        const ssize_t n = ::read(file.Get(), bytes.data() + done, bytes.size() - done);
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

bool WriteFileReplacing(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::string reason;
    return WriteFileReplacing(path, data, size, reason);
}

bool WriteFileReplacing(const std::string& path, const std::uint8_t* data, std::size_t size, std::string& reason) {
    reason.clear();
    if (path.empty() || path.back() == '/' || (data == nullptr && size != 0)) return Fail(reason, "no file name");

    // A link to a file is kept as a link: its file is the one replaced.
    std::string target = path;
    struct stat st {};
    mode_t mode = 0666;  // the creation mask applies as to any new file
    bool exists = ::lstat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return Fail(reason, Reason("cannot reach the file"));
    if (exists && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr) return Fail(reason, Reason("the link leads nowhere"));
        target = resolved;
        if (::lstat(target.c_str(), &st) != 0) return Fail(reason, Reason("cannot reach the file"));
    }
    if (exists) {
        if (!S_ISREG(st.st_mode)) return Fail(reason, "not a regular file");
        // Read-only is refused even where the folder would allow a replacement (and for root).
        if ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) return Fail(reason, "the file is read-only");
        mode = st.st_mode & 07777;
    }

    std::string companion;
    Descriptor file(CreateCompanion(target, mode, companion));
    if (file.Get() < 0) return Fail(reason, Reason("cannot create the file"));
    bool ok = true;
    std::string why;
    if (exists && ::fchmod(file.Get(), mode) != 0) why = Reason("cannot set the file's access"), ok = false;
    if (ok && !WriteAll(file.Get(), data, size)) why = Reason("cannot write the file"), ok = false;
    if (ok && !Sync(file.Get())) why = Reason("cannot save the file to disk"), ok = false;
    if (!file.Close() && ok) why = Reason("cannot close the file"), ok = false;
    if (ok && ::rename(companion.c_str(), target.c_str()) != 0) why = Reason("cannot replace the file"), ok = false;
    if (!ok) {
        ::unlink(companion.c_str());
        return Fail(reason, why);
    }

    // The rename reaches the disk only with its folder. A file system that cannot sync a folder
    // says so with EINVAL; that is no failure of this write.
    Descriptor folder(::open(Folder(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() >= 0 && !Sync(folder.Get()) && errno != EINVAL && errno != ENOTSUP)
        return Fail(reason, Reason("the file was replaced but its folder cannot be saved to disk"));
    return true;
}
