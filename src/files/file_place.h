#pragma once
// A file reached once. Its path is walked part by part from an open folder, never handed to the
// system whole: each part is opened without following a link, and each link met on the way (a
// folder's as much as the file's) is read and judged by files/link_rule.h against what it leads
// to before the walk goes on from there. What the walk ends with is the file's folder, held open,
// and the file's name in it, which is no link; every later step (the read, the new file beside
// it, its sync, the rename, the copy beside it, the lock) is done relative to that folder and
// never by the path again. So however the path's folders and links are swapped while the program
// works, it reads and writes only where the walk led, and the walk took no step the rule forbids.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "files/descriptor.h"
#include "files/file_problem.h"

struct FilePlace {
    Descriptor folder;  // the folder the file lies in, held open (for lookups only)
    std::string name;   // the file's name in that folder: no link, as the walk found it
    std::string path;   // the name the program knows the file by, for its messages
    std::string end;    // where the links led, as a path, for the names of files beside it
    bool exists = false;
    struct stat seen {};  // the file as it was judged, where it exists
    std::vector<uid_t> linkOwners;  // the owners of the links that led to it, in their order
};

// Opens the folder that path names, walking it as above. With make, the folders missing on the way
// are made as files/new_entry.h makes them (in another user's folder, a run as root gives them to
// that user). False, saying why, when a link may not be followed
// (LinkNotFollowed, naming the link), a link leads nowhere or in a ring (LinkLeadsNowhere, naming
// path; errno ELOOP for a ring, ENOTDIR for a link whose text ends in '/' to what is no folder),
// or a part cannot be looked at or made (CannotReach, or CannotMakeFolder with make, naming path).
bool ReachFolder(const std::string& path, Descriptor& folder, FileProblem& problem, bool make = false);

// Reaches the file called name in the open folder (named path in messages): where a link stands
// in its place, the links are followed under the rule to the file at their end, each judged
// against that file. A name with nothing there is reached as a file still to be made; a link
// that leads to nothing is not (LinkLeadsNowhere).
bool ReachFile(int folder, const std::string& name, const std::string& path, FilePlace& place, FileProblem& problem);
// The file that path names.
bool ReachFile(const std::string& path, FilePlace& place, FileProblem& problem);
// Another file beside a reached one (its copy, its lock), in the same held folder.
bool ReachBeside(const FilePlace& place, const std::string& name, FilePlace& beside, FileProblem& problem);

// Whether a file opened at a reached place may be read: where links led there, the file now under
// the name (another copy may have replaced it since) must be one that each of them may lead to.
bool MayRead(const FilePlace& place, const struct stat& opened);
