#include "files/temp_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "files/file_place.h"
#include "files/memory_file.h"

namespace {

// Whether no user but this one (and root) can rename or remove what this one makes there, and this
// one may make files there.
bool NamesStayPut(int folder) {
    struct stat st {};
    if (::fstat(folder, &st) != 0 || !S_ISDIR(st.st_mode) || (st.st_uid != ::geteuid() && st.st_uid != 0)) return false;
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0) return false;
    return ::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace

Descriptor ReachPrivateFolder(const std::string& path) {
    Descriptor folder;
    FileProblem problem;
    if (path.empty() || !ReachFolder(path, folder, problem) || !NamesStayPut(folder.Get())) return Descriptor();
    return folder;
}

HeldTempFolder::HeldTempFolder() {
    std::error_code error;
    const std::string temp = std::filesystem::temp_directory_path(error).string();
    for (const std::string& path : {error ? std::string() : temp, std::string("/tmp")}) {
        Descriptor folder = ReachPrivateFolder(path);
        if (folder.Get() < 0) continue;
        folder_ = std::move(folder);
        name_ = OpenFileName(folder_.Get());
        return;
    }
}
