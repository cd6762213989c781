#include "files/link_rule.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "files/path_parts.h"

namespace {

// As many links in a row as the system itself follows before it calls them a ring.
constexpr std::size_t MostLinks = 40;

// The rule: the writer's own link, or a link whose owner could write the file without it (the
// one who planted it gains nothing from the writer's rights).
bool MayFollow(uid_t link, uid_t file) { return link == ::geteuid() || link == file; }

// The file named through the real folder it lies in (the folder's own links resolved by the
// system, the file's name kept as it is); the path as it stands where that folder cannot be found.
std::string RealName(const std::string& path) {
    char folder[PATH_MAX];
    if (::realpath(ParentFolder(path).c_str(), folder) == nullptr) return path;
    return Within(folder, BaseName(path));
}

struct Link {
    std::string path;
    uid_t owner;
};

}  // namespace

bool FollowLinks(const std::string& path, std::string& file, FileProblem& problem) {
    std::vector<Link> links;
    std::string at = path;
    struct stat st {};
    int unreached = 0;  // why the name at the end cannot be looked at
    for (;;) {
        if (::lstat(at.c_str(), &st) != 0) {
            unreached = errno;
            break;
        }
        if (!S_ISLNK(st.st_mode)) break;
        if (links.size() == MostLinks) return Fail(problem, FileProblemKind::LinkLeadsNowhere, path, ELOOP);
        links.push_back({at, st.st_uid});
        char to[PATH_MAX];
        const ssize_t n = ::readlink(at.c_str(), to, sizeof to);
        if (n <= 0) return Fail(problem, FileProblemKind::LinkLeadsNowhere, path, n < 0 ? errno : ENOENT);
        if (static_cast<std::size_t>(n) == sizeof to) return Fail(problem, FileProblemKind::LinkLeadsNowhere, path, ENAMETOOLONG);
        // A link's relative path is read from the folder the link lies in.
        const std::string next(to, static_cast<std::size_t>(n));
        at = next.front() == '/' ? next : Within(ParentFolder(at), next);
    }
    if (links.empty()) {
        // No link: whatever keeps the name from being looked at is the writer's to meet.
        file = RealName(path);
        return true;
    }
    if (unreached != 0) return Fail(problem, FileProblemKind::LinkLeadsNowhere, path, unreached);
    for (const Link& link : links)
        if (!MayFollow(link.owner, st.st_uid)) return Fail(problem, FileProblemKind::LinkNotFollowed, link.path, 0);
    file = RealName(at);
    return true;
}
