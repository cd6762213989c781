#include "files/file_place.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>
#include <vector>

#include "files/file_fault.h"
#include "files/link_rule.h"
#include "files/new_entry.h"
#include "files/path_parts.h"

namespace {

// As many links as the system itself follows on one path before it calls them a ring.
constexpr std::size_t MostLinks = 40;

// A part opened to be looked at and walked from, never followed if it is a link.
constexpr int LookOnly = O_PATH | O_NOFOLLOW | O_CLOEXEC;

// One walk: the path asked for (named where a link leads nowhere or a part cannot be reached),
// what went wrong, and the links followed so far, counted against the ring limit.
struct Walk {
    const std::string& path;
    FileProblem& problem;
    std::size_t links = 0;
};

// A walk that ends short of its path: what went wrong, and no folder.
Descriptor Failed(Walk& walk, FileProblemKind kind, int error) {
    Fail(walk.problem, kind, walk.path, error);
    return Descriptor();
}

// The parts between the slashes, each with where it ends in the text; "." changes nothing and is
// left out, ".." is the system's to take (the folder above the one reached, as the system itself
// takes it after a link).
std::vector<std::pair<std::string, std::size_t>> Parts(const std::string& text) {
    std::vector<std::pair<std::string, std::size_t>> parts;
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t slash = std::min(text.find('/', from), text.size());
        std::string part = text.substr(from, slash - from);
        if (!part.empty() && part != ".") parts.emplace_back(std::move(part), slash);
        from = slash + 1;
    }
    return parts;
}

// A link's text split into the folder it names and the last name in it ("" for no folder).
void SplitLast(std::string text, std::string& folder, std::string& name) {
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    if (text == "/") {
        folder = "/";
        name = ".";
        return;
    }
    const std::size_t slash = text.find_last_of('/');
    folder = slash == std::string::npos ? std::string() : slash == 0 ? "/" : text.substr(0, slash);
    name = slash == std::string::npos ? text : text.substr(slash + 1);
}

// The text of the link held open; a link whose text the system cannot give leads nowhere.
bool ReadLink(int link, std::string& to) {
    std::string buffer(PATH_MAX, '\0');
    const ssize_t n = ::readlinkat(link, "", buffer.data(), buffer.size());
    if (n < 0) return false;
    if (n == 0 || static_cast<std::size_t>(n) == buffer.size()) {
        errno = n == 0 ? ENOENT : ENAMETOOLONG;
        return false;
    }
    to.assign(buffer.data(), static_cast<std::size_t>(n));
    return true;
}

// A path's text from the folder called folder ("" where the text stands as it is), for the names
// of the links met on it.
std::string Beyond(const std::string& folder, const std::string& to) {
    return folder.empty() || to.front() == '/' ? to : Within(folder, to);
}

struct Link {
    std::string name;
    uid_t owner;
};

// What the links standing at one name lead to: a link whose text ends in another link leads on
// through it, and each of them is judged against what the last one leads to.
struct Chain {
    Descriptor folder;  // the folder the end lies in
    std::string name;   // the end's name in it
    std::string shown;  // the end's path as the links name it
    std::vector<Link> links;
    Descriptor end;  // the end, held for looking; none where nothing is there
    struct stat seen {};
};

Descriptor Resolve(int at, const std::string& atName, const std::string& text, Walk& walk, bool make);

// Follows the links that stand at name in folder (named shown) one after another, the folder part
// of each link's text walked as any path is (its own links judged there), to what is at the end.
// A name with nothing there and no link to it ends the chain with no end.
bool FollowChain(int folder, const std::string& name, const std::string& shown, Walk& walk, Chain& chain) {
    chain.folder.Reset(::openat(folder, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (chain.folder.Get() < 0) return Fail(walk.problem, FileProblemKind::CannotReach, walk.path, errno);
    chain.name = name;
    chain.shown = shown;
    // A link's text that ends in a slash names a folder, as the system reads it, however many
    // links follow it: anything else at the chain's end is not there for it (ENOTDIR).
    bool folderOnly = false;
    for (;;) {
        chain.end.Reset(::openat(chain.folder.Get(), chain.name.c_str(), LookOnly));
        if (chain.end.Get() < 0) {
            if (errno == ENOENT && chain.links.empty()) return true;
            const FileProblemKind kind = chain.links.empty() ? FileProblemKind::CannotReach : FileProblemKind::LinkLeadsNowhere;
            return Fail(walk.problem, kind, walk.path, errno);
        }
        if (::fstat(chain.end.Get(), &chain.seen) != 0) return Fail(walk.problem, FileProblemKind::CannotReach, walk.path, errno);
        if (!S_ISLNK(chain.seen.st_mode)) {
            if (folderOnly && !S_ISDIR(chain.seen.st_mode))
                return Fail(walk.problem, FileProblemKind::LinkLeadsNowhere, walk.path, ENOTDIR);
            return true;
        }
        if (++walk.links > MostLinks) return Fail(walk.problem, FileProblemKind::LinkLeadsNowhere, walk.path, ELOOP);
        // The link is judged by the owner of the very link whose text is read.
        std::string to;
        if (!ReadLink(chain.end.Get(), to)) return Fail(walk.problem, FileProblemKind::LinkLeadsNowhere, walk.path, errno);
        chain.links.push_back({chain.shown, chain.seen.st_uid});
        folderOnly = folderOnly || to.back() == '/';
        std::string toFolder;
        std::string toName;
        SplitLast(to, toFolder, toName);
        const std::string folderName = ParentFolder(chain.shown);
        if (!toFolder.empty()) {
            Descriptor next = Resolve(chain.folder.Get(), folderName, toFolder, walk, false);
            if (next.Get() < 0) {
                // Within a link's text, a name that is not there is the link's leading nowhere.
                if (walk.problem.kind == FileProblemKind::CannotReach) walk.problem.kind = FileProblemKind::LinkLeadsNowhere;
                return false;
            }
            chain.folder = std::move(next);
        }
        chain.name = toName;
        chain.shown = Beyond(folderName, to);
    }
}

// The links of a chain judged against what the chain leads to, the first on the way first.
bool Judge(const std::vector<Link>& links, uid_t end, Walk& walk) {
    for (const Link& link : links)
        if (!MayFollowLink(link.owner, end)) return Fail(walk.problem, FileProblemKind::LinkNotFollowed, link.name, 0);
    return true;
}

// What text names, walked from the folder at (called atName; "" where text names itself) or from
// the root, every link on the way followed under the rule; held open for lookups only. With make,
// a folder missing on the way is made (never within a link's text: a link to a folder that is not
// there leads nowhere).
Descriptor Resolve(int at, const std::string& atName, const std::string& text, Walk& walk, bool make) {
    const bool fromRoot = !text.empty() && text.front() == '/';
    Descriptor here(fromRoot ? ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC) : ::openat(at, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (here.Get() < 0) return Failed(walk, FileProblemKind::CannotReach, errno);
    for (const auto& [part, ends] : Parts(text)) {
        // A folder, the common case, is taken as it stands: opened as a folder without following,
        // which a link refuses; anything else is looked at and followed below.
        Descriptor folder(::openat(here.Get(), part.c_str(), LookOnly | O_DIRECTORY));
        if (folder.Get() >= 0) {
            Descriptor given;
            if (make) FinishLeftFolder(here.Get(), part, folder.Get(), given);
            here = std::move(given.Get() >= 0 ? given : folder);
            continue;
        }
        const std::string partName = Beyond(atName, text.substr(0, ends));
        Chain chain;
        if (!FollowChain(here.Get(), part, partName, walk, chain)) return Descriptor();
        if (chain.end.Get() < 0 && make && part != "..") {
            // Made as files/new_entry.h makes a folder: one given to another user is taken as made.
            Descriptor made;
            if (!MakeFolder(here.Get(), part, made)) return Failed(walk, FileProblemKind::CannotMakeFolder, errno);
            if (made.Get() >= 0) {
                here = std::move(made);
                continue;
            }
            if (!FollowChain(here.Get(), part, partName, walk, chain)) return Descriptor();
        }
        if (chain.end.Get() < 0) return Failed(walk, make ? FileProblemKind::CannotMakeFolder : FileProblemKind::CannotReach, ENOENT);
        if (!Judge(chain.links, chain.seen.st_uid, walk)) return Descriptor();
        here = std::move(chain.end);
    }
    return here;
}

bool FolderOf(const std::string& folderPath, Walk& walk, Descriptor& folder, bool make) {
    Descriptor found = Resolve(AT_FDCWD, "", folderPath, walk, make);
    if (found.Get() < 0) return false;
    struct stat st {};
    if (::fstat(found.Get(), &st) != 0) return Fail(walk.problem, FileProblemKind::CannotReach, walk.path, errno);
    if (!S_ISDIR(st.st_mode))
        return Fail(walk.problem, make ? FileProblemKind::CannotMakeFolder : FileProblemKind::CannotReach, walk.path, ENOTDIR);
    folder = std::move(found);
    return true;
}

}  // namespace

bool ReachFolder(const std::string& path, Descriptor& folder, FileProblem& problem, bool make) {
    problem = {};
    if (path.empty()) return Fail(problem, FileProblemKind::NoName, path);
    Walk walk{path, problem};
    return FolderOf(path, walk, folder, make);
}

bool ReachFile(int folder, const std::string& name, const std::string& path, FilePlace& place, FileProblem& problem) {
    problem = {};
    if (name.empty() || name.find('/') != std::string::npos) return Fail(problem, FileProblemKind::NoName, path);
    Walk walk{path, problem};
    Chain chain;
    if (!FollowChain(folder, name, path, walk, chain)) return false;
    // Nothing under the name and no link to it: a file still to be made.
    if (chain.end.Get() >= 0 && !Judge(chain.links, chain.seen.st_uid, walk)) return false;
    place.folder = std::move(chain.folder);
    place.name = chain.name;
    place.path = path;
    place.end = chain.shown;
    place.exists = chain.end.Get() >= 0;
    place.seen = {};
    if (place.exists) place.seen = chain.seen;
    place.linkOwners.clear();
    for (const Link& link : chain.links) place.linkOwners.push_back(link.owner);
    ReachedScope::AtReached();
    return true;
}

bool ReachFile(const std::string& path, FilePlace& place, FileProblem& problem) {
    problem = {};
    if (path.empty() || path.back() == '/') return Fail(problem, FileProblemKind::NoName, path);
    Walk walk{path, problem};
    Descriptor folder;
    if (!FolderOf(ParentFolder(path), walk, folder, false)) return false;
    return ReachFile(folder.Get(), BaseName(path), path, place, problem);
}

bool ReachBeside(const FilePlace& place, const std::string& name, FilePlace& beside, FileProblem& problem) {
    const std::string& end = place.end;
    const std::string path = end.substr(0, end.size() - BaseName(end).size()) + name;
    return ReachFile(place.folder.Get(), name, path, beside, problem);
}

bool MayRead(const FilePlace& place, const struct stat& opened) {
    for (const uid_t owner : place.linkOwners)
        if (!MayFollowLink(owner, opened.st_uid)) return false;
    return true;
}
