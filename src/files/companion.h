#pragma once
// The fresh file beside a file being replaced: it takes the new content and is then renamed into
// the file's place. Its name is the file's name, ".~part" and a random tag of eight letters and
// digits; where that would be longer than the folder allows a name to be (or than 255 bytes, or
// the folder refuses it as too long), it is ".~part-", a digest of the file's name, "-" and the
// tag. Either way it belongs to that one file, so that the next write of the file can find what a
// killed write left behind.
#include <sys/types.h>

#include <optional>
#include <string>

#include "files/descriptor.h"
#include "files/leftover.h"
#include "files/new_entry.h"

class Companion {
public:
    // Creates the companion of the file called target in the folder held open as folder,
    // exclusively and never through a link (a leftover, or a link or a file planted under its
    // name, is never written: another name is tried), with at most the given access, owned by
    // owner where one is given and else as anything new in that folder (files/new_entry.h). Fd()
    // is negative when it cannot be made, with errno saying why. The folder stays open while the
    // companion lives.
    Companion(int folder, const std::string& target, mode_t mode, const std::optional<FileOwner>& owner = std::nullopt);
    // Removes the companion unless it has replaced the target.
    ~Companion();
    Companion(const Companion&) = delete;
    Companion& operator=(const Companion&) = delete;

    int Fd() const { return file_.Get(); }
    // Its name in the folder.
    const std::string& Name() const { return name_; }
    // Closes the written descriptor, saying whether that succeeded; the companion stays marked
    // as being written until it replaces the target or is removed.
    bool Close();
    // Renames the companion over the target.
    bool Replace();

private:
    bool Create(mode_t mode, const std::optional<FileOwner>& owner);

    int folder_;
    std::string target_;
    std::string name_;
    Descriptor file_;
    Descriptor hold_;  // keeps the lock while file_ is closed
    AtWork mark_;
    bool replaced_ = false;
};

// Removes the companions that earlier writes of the file called target in the folder held open as
// folder left when they were killed: plain files of the user with one name and exactly the shape
// of target's companion names that no write is still making.
// Nothing else in the folder is touched; failures are ignored (this is tidying only).
void RemoveStaleCompanions(int folder, const std::string& target);
