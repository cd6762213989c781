#pragma once
// A private folder in the temporary folder, for work that has to hand a library a file name of its
// own: named after its kind and six letters or digits, readable by its user alone, marked at work
// while it lives and removed with the files in it when its scope ends. A kill leaves it behind, so
// making one first removes what killed work of the same kind left (see leftover.h).
#include <string>

#include "files/descriptor.h"
#include "files/leftover.h"

class ScratchFolder {
public:
    // kind starts the folder's name, e.g. "voxa-workbook-".
    explicit ScratchFolder(const std::string& kind);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when no folder could be made.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    Descriptor folder_;
    AtWork mark_;
};
