#include "platform/os/root_program.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <utility>
#include <vector>

#include "files/descriptor.h"

namespace {

// Links followed in one walk before it counts as a ring (the system's own limit).
constexpr int MaxLinks = 40;

bool WritableByOthers(const struct stat& s) { return (s.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

// A folder whose names only root can change: root's, and writable by root alone, or sticky, where
// a name stays with its owner's entry whoever else may add names.
bool RootKeepsFolder(const struct stat& s)
{
    return S_ISDIR(s.st_mode) && s.st_uid == 0 && (!WritableByOthers(s) || (s.st_mode & S_ISVTX) != 0);
}

// Whether an entry of a folder root keeps stays what it is: always where root alone writes the
// folder; in a sticky folder that others write, only when the entry is root's.
bool EntryStays(const struct stat& folder, const struct stat& entry)
{
    return !WritableByOthers(folder) || entry.st_uid == 0;
}

bool RootKeepsProgram(const struct stat& s)
{
    return S_ISREG(s.st_mode) && s.st_uid == 0 && !WritableByOthers(s) && (s.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

std::deque<std::string> Parts(const std::string& path)
{
    std::deque<std::string> parts;
    std::size_t at = 0;
    while (at < path.size()) {
        std::size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        if (end > at) parts.push_back(path.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

struct Folder {
    Descriptor fd;
    struct stat seen {};
    std::string name;
};

bool OpenRoot(std::vector<Folder>& folders)
{
    folders.clear();
    Folder root{Descriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)), {}, {}};
    if (root.fd.Get() < 0 || ::fstat(root.fd.Get(), &root.seen) != 0 || !RootKeepsFolder(root.seen)) return false;
    folders.push_back(std::move(root));
    return true;
}

// The file that the absolute path names, walked from "/" part by part without the system
// following any link: each link is read from its own entry and its text walked in its place. The
// file's path with no link in it comes back in resolved. False when the walk passes anything root
// does not keep, or ends anywhere but at a file.
bool WalkToFile(const std::string& path, struct stat& file, std::string& resolved)
{
    std::vector<Folder> folders;  // from "/" down to the folder the walk is in
    if (!OpenRoot(folders)) return false;
    std::deque<std::string> left = Parts(path);
    int links = 0;
    while (!left.empty()) {
        const std::string part = std::move(left.front());
        left.pop_front();
        if (part == ".") continue;
        if (part == "..") {
            if (folders.size() > 1) folders.pop_back();
            continue;
        }
        const Folder& in = folders.back();
        Descriptor entry(::openat(in.fd.Get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat seen {};
        if (entry.Get() < 0 || ::fstat(entry.Get(), &seen) != 0 || !EntryStays(in.seen, seen)) return false;
        if (S_ISLNK(seen.st_mode)) {
            if (++links > MaxLinks) return false;
            char text[PATH_MAX];
            const ssize_t n = ::readlinkat(entry.Get(), "", text, sizeof text);
            if (n <= 0 || static_cast<std::size_t>(n) >= sizeof text) return false;
            const std::string target(text, static_cast<std::size_t>(n));
            if (target.front() == '/' && !OpenRoot(folders)) return false;
            const std::deque<std::string> more = Parts(target);
            left.insert(left.begin(), more.begin(), more.end());
            continue;
        }
        if (S_ISDIR(seen.st_mode)) {
            if (!RootKeepsFolder(seen)) return false;
            folders.push_back(Folder{std::move(entry), seen, part});
            continue;
        }
        if (!left.empty()) return false;  // a file where the path goes on as into a folder
        resolved.clear();
        for (std::size_t i = 1; i < folders.size(); ++i) resolved += "/" + folders[i].name;
        resolved += "/" + part;
        file = seen;
        return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> FindProgramRootKeeps(const std::string& name, const std::string& search)
{
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return std::nullopt;
    std::size_t at = 0;
    for (;;) {
        const std::size_t colon = search.find(':', at);
        const std::string folder = search.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
        struct stat file {};
        std::string resolved;
        if (!folder.empty() && folder.front() == '/' && WalkToFile(folder + "/" + name, file, resolved) &&
            RootKeepsProgram(file))
            return resolved;
        if (colon == std::string::npos) return std::nullopt;
        at = colon + 1;
    }
}
