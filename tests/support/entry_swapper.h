#pragma once
// A user who watches a folder of theirs (inotify) and, the moment anything is made in it, renames
// that away (within the folder, where the user may rename what another made) and puts one of their
// own in its place under the same name: a folder of the user's holding links of the given names to
// a file, or a link to a folder. It runs in a child process as the ordinary user of
// support/other_user.h when the test runs as root, with everything it puts in place made before
// the first swap, and tells the test of each swap. Meant for a run as root whose temporary folder
// is the user's.
#include <sys/types.h>

#include <string>
#include <vector>

class EntrySwapper {
public:
    enum class Kind { FolderOfLinks, LinkToFolder };

    // folder: the folder watched (the user's); stage: a folder of the user's on the same disk where
    // what is put in place waits; target: the file the links lead to, or the folder the link does.
    EntrySwapper(const std::string& folder, const std::string& stage, Kind kind, const std::string& target,
                 const std::vector<std::string>& linkNames);
    // Stops the child and waits for it.
    ~EntrySwapper();
    EntrySwapper(const EntrySwapper&) = delete;
    EntrySwapper& operator=(const EntrySwapper&) = delete;

    // False when the child could not start watching (the test then has nothing to show).
    bool Watching() const { return watching_; }
    // The child's process id, -1 when it could not start.
    pid_t Child() const { return child_; }
    // Waits for the child's next swap; false when it ended instead (it swaps a few hundred entries
    // at the most).
    bool NextSwap();
    // The name under which the n-th entry swapped away now lies in the folder.
    static std::string AwayName(int n);

private:
    pid_t child_ = -1;
    int reports_ = -1;
    bool watching_ = false;
};
