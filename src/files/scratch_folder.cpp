/*
 * Makes a uniquely named folder in the temporary folder and keeps it for the object's life. The
 * constructor first removes leftovers whose names are the kind plus six letters or digits. It then
 * lets mkdtemp create a folder, opens it and takes the at-work mark on it, retrying up to 100
 * times while the mark cannot be taken. The destructor removes the tree before it drops the mark.
 */
#include "files/scratch_folder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

namespace {

constexpr std::size_t TagSize = 6;  // what mkdtemp fills in

bool HasShape(const std::string& name, const std::string& kind) {
    // With kind "k-", only names of exactly eight characters that begin with "k-" can match.
    if (name.size() != kind.size() + TagSize || name.compare(0, kind.size(), kind) != 0) return false;
    for (std::size_t i = kind.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
}

}  // namespace

ScratchFolder::ScratchFolder(const std::string& kind) {
    std::error_code error;
    const std::string temp = std::filesystem::temp_directory_path(error).string();
    if (error) return;
    RemoveLeftovers(temp, [&](const std::string& name) { return HasShape(name, kind); }, LeftoverKind::Folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = temp + "/" + kind + std::string(TagSize, 'X');
        if (::mkdtemp(path.data()) == nullptr) return;
        folder_.Reset(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (folder_.Get() < 0) {
            ::rmdir(path.c_str());
            return;
        }
        if (mark_.Take(folder_.Get(), AT_FDCWD, path)) {
            path_ = path;
            return;
        }
        // A tidy-up of another process took it for a leftover and removes it.
        folder_.Close();
    }
}

ScratchFolder::~ScratchFolder() {
    // Removed while still locked, so that no tidy-up meets it half gone.
    std::error_code error;
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
    mark_.Drop();
}
