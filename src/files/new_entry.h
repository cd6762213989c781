#pragma once
// What the program makes in a folder, a file or a folder, and whose it becomes. A run as root
// (sudo that keeps the user's home) that makes something in a folder of another user gives it to
// that folder's owner and group: the user's settings folders, settings file, its copy and lock
// file, presets and exports stay the user's, so that the user's own next run can change them and
// make folders beside them. In root's own folders, and in every run of an ordinary user, what is
// made stays the maker's, as the system makes it. The owner is given on the open file or folder,
// before anything is written into it, so no swap of names meanwhile can steer the change of owner
// to anything else. The creation mask applies as to anything the system makes.
#include <sys/types.h>

#include <optional>
#include <string>

#include "files/descriptor.h"

struct FileOwner {
    uid_t user;
    gid_t group;
};

// Who a file or folder made in the folder held open as folder is to belong to: the folder's owner
// and group where this run is root's and the folder another user's; none otherwise.
std::optional<FileOwner> OwnerOfNew(int folder);

// Gives the open file fd to owner. Root may give it to anyone; an ordinary user may keep only a
// group it is in, and where that too is refused the file stays the writer's: a write that can go
// on is never failed for its owner.
void GiveOwner(int fd, const FileOwner& owner);

// Creates the file called name in the folder held open as folder, exclusively and never through a
// link (O_CREAT, O_EXCL, O_NOFOLLOW and O_CLOEXEC are added to flags), with at most mode, and
// gives it to owner where one is given, else to OwnerOfNew(folder)'s, before anything is written.
// The descriptor, or -1 with errno saying why.
int MakeFile(int folder, const std::string& name, int flags, mode_t mode, const std::optional<FileOwner>& owner = std::nullopt);

// Makes the folder called name in the folder held open as folder. Where OwnerOfNew gives it to
// another, it is made with no access at all, opened without following a link and taken only when
// what was opened is that folder, made a moment ago: this run's, empty, on the folder's disk and
// still without access (a name swapped in its place, a link, another user's or another of root's
// folders, is left as it is and its owner never changed); then it gets its owner and the access
// the creation mask gives, and made holds it open. Where nothing is to be given, or what stands
// there was not taken, made stays closed and the caller looks at the name afresh. The access is
// set by hand from the creation mask, so where the system does not tell the mask the folder is
// made as the system makes it and stays the maker's. False, with errno, when the folder cannot be
// made or its access set (an existing name is no failure).
bool MakeFolder(int folder, const std::string& name, Descriptor& made);

// The folder called name in folder, found (open, for lookups at least) as a walk that makes folders
// goes on: where it is one that MakeFolder made to give away and a kill left before it was given
// (this run's, without access, empty), it is given now as MakeFolder would have given it, and made
// holds it open; else made stays closed and found is the folder as it stands. Without this, a run
// killed at that moment would leave the user's folder root's and closed to them for good.
void FinishLeftFolder(int folder, const std::string& name, int found, Descriptor& made);
