/*
 * Makes a nameless memory file and names it through the process's own descriptor path.
 */
#include "files/memory_file.h"

#include <sys/mman.h>

#include <cerrno>

MemoryFile::MemoryFile(const std::string& kind) : file_(::memfd_create(kind.c_str(), MFD_CLOEXEC)) {
    // On failure the name stays empty and errno is kept for Error().
    if (file_.Get() < 0) {
        error_ = errno;
        return;
    }
    name_ = OpenFileName(file_.Get());
}

std::string OpenFileName(int fd) { return "/proc/self/fd/" + std::to_string(fd); }
