#pragma once
// The temporary folder for the short-lived files that a library makes by names of its own (each
// made anew, never opened where something stands, and removed by its name at once), held open and
// named to the library as /proc/self/fd/N, so that nothing above it matters once it is held.
// Only a folder in which no other user can change a name is taken: this user's or root's, and
// written by no one else, or only under the sticky bit (where none may rename or remove another's
// entry). That is the process's temporary folder (TMPDIR and its kin) where it is such a folder,
// reached through the walk (files/file_place.h) under the link rule, and /tmp otherwise: a run as
// root whose TMPDIR is another user's folder makes nothing there.
#include <string>

#include "files/descriptor.h"

// The folder that path names, reached through the walk under the link rule and held open, where no
// user but this one and root can change a name in it (as above); closed otherwise.
Descriptor ReachPrivateFolder(const std::string& path);

class HeldTempFolder {
public:
    HeldTempFolder();

    // The name to hand the library; empty when neither folder may be used.
    const std::string& Name() const { return name_; }

private:
    Descriptor folder_;
    std::string name_;
};
